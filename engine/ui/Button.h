#pragma once
// engine::Button — a pressable widget. A press raises onPointerDown; the release raises onPointerUp and then,
// if the pointer is still over the button, onClick. A button held down therefore gets down, then up.
// `action` names a KeyMap button ("Brake", "Horn" ...) whose key or pad button presses this button too,
// with the same events, while the button is shown and interactive.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    std::vector<EventBinding> onClick;
    std::vector<EventBinding> onPointerDown;
    std::vector<EventBinding> onPointerUp;
    std::string action;  // KeyMap button name; empty = none

    // C++ listeners, called after the bindings.
    void addClickListener(std::function<void()> fn) { clickListeners_.push_back(std::move(fn)); }

    // Raises onClick at once, as a tap would (scripted drivers, tests). Does nothing unless interactive.
    void click();

    void pointerDown(Vec2 position, const UiRect& screenRect) override;
    void pointerUp(Vec2 position, bool inside, bool cancelled) override;

private:
    std::vector<std::function<void()>> clickListeners_;
};

}  // namespace engine
