/*
 * Turns finger drags into the yaw of a camera, whether it rides under a parent or stands free.
 * Rotate, called through the InputManager subscription made in start, adds to two drag speeds;
 * update later decays them, moves the stored yaw and lets apply write the object's angles. The
 * stored yaw stays in the journey's frame, so start adds journeyYaw to a parented camera's local
 * yaw and apply takes it off again.
 */
#include "game/presentation/CameraController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/data/PrefKeys.h"
#include "game/presentation/CameraMath.h"
#include "game/presentation/InputManager.h"

namespace {

// Into (-180, 180].
float signedAngle(float degrees) {
    // fmod keeps the sign of its input, so both ends need a correction: 350 becomes -10 and -190
    // becomes 170.
    float a = std::fmod(degrees, 360.f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

}  // namespace

float CameraController::journeyYaw() const { return Pref::get(Keys::REVERSE_JOURNEY) == 1 ? 180.f : 0.f; }

void CameraController::start() {
    subscription_ = InputManager::subscribe([this](float x, float y) { Rotate(x, y); });
    if (object().parent()) {
        _bounds = {0, journeyYaw() + signedAngle(object().localEulerAngles().y), 0};
    } else {
        _bounds = object().eulerAngles();
    }
    const int reverse = Pref::get(Keys::REVERSE_JOURNEY);
    if (reverse == 0) setLimits(-9, 27);
    else if (reverse == 1) setLimits(171, 207);
}

void CameraController::onDestroy() {
    // The subscribed lambda captures this, so it must not outlive the object.
    if (subscription_) InputManager::unsubscribe(subscription_);
    subscription_ = 0;
}

void CameraController::Rotate(float x, float y) {
    _xRotation += x;
    _yYRotation += y;
}

void CameraController::update() {
    // Without exactly one finger down the speeds neither decay nor turn the view.
    if (engine::Input::touchCount() != 1) return;
    const float keep = 1 - camera_math::perFrameFactor(_lerpRate, engine::Time::deltaTime());
    _xRotation *= keep;
    _yYRotation *= keep;
    _bounds.x += _yYRotation;
    _bounds.y += _xRotation;
    if (Pref::get(Keys::CAMERA_BOUND) == 1) _bounds.y = std::clamp(_bounds.y, _minValue, _maxValue);
    _bounds.x = 0;
    _bounds.z = 0;
    apply();
    if (_target) object().lookAt(_target->position());
}

void CameraController::apply() {
    // On a reverse journey a stored yaw of 171 becomes a local yaw of -9.
    if (object().parent()) object().setLocalEulerAngles({0, _bounds.y - journeyYaw(), 0});
    else object().setEulerAngles(_bounds);
}

void CameraController::SetBoundsValue() {
    const int quick = Pref::get(Keys::QUICK_PLAY);
    if (quick == 1) _selected_engine = Pref::get(Keys::SELECTED_TRAIN);
    else if (quick == 0) _selected_engine = Pref::get(Keys::DEFAULT_SELECT_ENGINE);
    else return;
    const int s = _selected_engine;
    // The tables for the two ways a level starts differ by one slot.
    const int shift = quick == 1 ? 1 : 0;
    // With quick at 1, slots 3 to 5 take the first limits, 2 the second and 1 the third; at 0 each
    // slot is one lower. Other slots keep the current limits.
    if (s >= 2 + shift && s <= 4 + shift) setLimits(-16.2f, 27.1f);
    else if (s == 1 + shift) setLimits(-30.4f, 39.7f);
    else if (s == 0 + shift) setLimits(-25.6f, 36.9f);
}
