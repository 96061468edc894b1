/*
 * Drags only change the angles; lateUpdate then places the camera from them. The subscription
 * lasts from onEnable to onDisable, and must end there because the listener holds `this`.
 */
#include "game/presentation/OrbitCamera.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/presentation/InputManager.h"

void OrbitCamera::onEnable() {
    subscription_ = InputManager::subscribe([this](float x, float y) { drag(x, y); });
}

void OrbitCamera::onDisable() {
    InputManager::unsubscribe(subscription_);
    subscription_ = 0;
}

void OrbitCamera::drag(float x, float y) {
    yaw += x * dragSpeed;
    pitch = std::clamp(pitch - y * dragSpeed, minPitch, maxPitch);
    dragged_ = true;
}

void OrbitCamera::lateUpdate() {
    // Looked up again each frame until found, so a target that appears late still works.
    if (!target_) target_ = scene().findWithTag(targetTag);
    if (!target_) return;
    if (!dragged_) yaw += idleSpin * engine::Time::deltaTime();
    dragged_ = false;
    const engine::Object& t = *target_;
    const engine::Quat around = engine::math::euler(pitch, t.eulerAngles().y + yaw, 0);
    // With both angles at 0 the offset is 30 u straight behind the target.
    object().setPosition(t.position() + around * engine::Vec3(0, 0, -distance));
    object().lookAt(t.position());
}
