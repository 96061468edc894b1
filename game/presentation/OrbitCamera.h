#pragma once
// OrbitCamera — the orbit camera object of the camera rig: it circles the player's locomotive slowly, and a
// one-finger drag (InputManager's MouseMoved) swings it round and up or down. It turns with the train, so the
// view keeps its side of the train through the curves.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class OrbitCamera : public engine::Behaviour {
public:
    std::string targetTag = "engine_top_target";
    float distance = 30;    // u from the target
    float yaw = -35;        // degrees, about the target, from straight behind it
    float pitch = 14;       // degrees above the target's level
    float minPitch = 3, maxPitch = 70;
    float dragSpeed = 20;   // degrees per unit of MouseMoved (pixels × seconds)
    float idleSpin = 4;     // degrees per second while nobody drags

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    void drag(float x, float y);
    engine::Ref<engine::Object> target_;
    int subscription_ = 0;
    bool dragged_ = false;  // this frame
};
