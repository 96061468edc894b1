#pragma once
// CharacterWalk — a first-person walker for trying scenes on foot: the named axes "Horizontal" and "Vertical"
// (A/D, W/S, the left stick) walk the character's CharacterController, the pointer's motion ("Mouse X",
// "Mouse Y") turns the character and tilts its camera (the first camera below it).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class CharacterController;
class Camera;
}  // namespace engine

class CharacterWalk : public engine::Behaviour {
public:
    float speed = 4;       // u/s
    float lookSpeed = 10;  // degrees per unit of pointer movement

    void start() override;
    void update() override;

private:
    engine::Ref<engine::CharacterController> controller_;
    engine::Ref<engine::Camera> camera_;
    float yaw_ = 0, pitch_ = 0;  // degrees
};
