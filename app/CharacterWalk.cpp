/*
 * Keeps heading and tilt as its own angles, writes them to the object and the camera, then walks
 * the controller along the heading just set.
 */
#include "app/CharacterWalk.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"

using engine::Input;

void CharacterWalk::start() {
    controller_ = object().getComponent<engine::CharacterController>();
    camera_ = object().getComponentInChildren<engine::Camera>();
    yaw_ = object().eulerAngles().y;
}

void CharacterWalk::update() {
    yaw_ += lookSpeed * Input::getAxis("Mouse X");
    object().setEulerAngles({0, yaw_, 0});
    if (camera_) {
        pitch_ = std::clamp(pitch_ - lookSpeed * Input::getAxis("Mouse Y"), -89.f, 89.f);
        camera_->object().setLocalEulerAngles({pitch_, 0, 0});
    }
    if (!controller_) return;
    engine::Vec3 walk(Input::getAxis("Horizontal"), 0, Input::getAxis("Vertical"));
    // Only longer input is scaled down: full W and D give (1, 0, 1), length 1.41, which would walk
    // 41% faster; half a stick stays half speed.
    if (glm::length(walk) > 1) walk = glm::normalize(walk);
    const float dt = engine::Time::deltaTime();
    controller_->move(object().rotation() * walk * speed * dt, dt);
}
