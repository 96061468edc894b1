#pragma once
// InputManager — turns a one-finger drag on the 3D view (the mouse counts as a finger while its left button is
// held) into movement events for the look-around and orbit cameras. Each frame, while no UI element is
// selected and exactly one finger touches, it raises `MouseMoved` with the finger's movement since the last
// frame times the frame time. Pressing a button or the throttle selects it, so dragging a control never turns
// the view.
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"

class InputManager : public engine::Behaviour {
public:
    using Listener = std::function<void(float x, float y)>;

    float _xMovement = 0;  // px × s, the last horizontal movement
    float _yMovement = 0;  // px × s, the last vertical movement (up is positive)

    void update() override;

    // The class-wide event. `subscribe` returns an id for `unsubscribe`; listeners are called in the order
    // they subscribed. A listener may unsubscribe itself or others while the event is raised.
    static int subscribe(Listener listener);
    static void unsubscribe(int id);
    static void raiseMouseMoved(float x, float y);
    static std::size_t listenerCount();

private:
    struct Entry {
        int id;
        Listener listener;
    };
    static std::vector<Entry>& listeners();
};
