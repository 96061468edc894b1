#pragma once
// CameraController — the look-around camera in the cab. A one-finger drag (InputManager's MouseMoved) adds to
// the drag speeds; while the finger stays down the speeds decay every frame and the yaw follows them, held
// inside [_minValue, _maxValue] while "CAMERA_BOUND" is 1. The view is pure yaw.
//
// Yaws and limits are in degrees as the journey sees them: 0 is north for a forward journey, 180 south for a
// reverse one, the headings the journeys start on. A camera in a cab turns with the cab through the curves:
// its yaw is kept relative to its parent as if the parent faced the journey's heading, so the limits always
// mean "left and right of straight ahead". A camera without a parent turns in world axes.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class CameraController : public engine::Behaviour {
public:
    // --- scene ---
    engine::Ref<engine::Object> _target;  // looked at after each turn when set
    float _lerpRate = 0.1f;               // share of the drag speed lost per frame (at 60 fps)

    // --- running state ---
    engine::Vec3 _bounds{0};   // degrees: the Euler angles being built (only y survives)
    float _minValue = -9;      // degrees, yaw limits
    float _maxValue = 27;
    int _selected_engine = 0;  // locomotive slot used by SetBoundsValue
    float _xRotation = 0;      // degrees per frame, horizontal drag speed
    float _yYRotation = 0;     // degrees per frame, vertical drag speed

    void start() override;
    void update() override;
    void onDestroy() override;

    // The MouseMoved listener: adds to the drag speeds.
    void Rotate(float x, float y);
    // Yaw limits by the locomotive of the level ("QUICK_PLAY" picks the key of its slot).
    void SetBoundsValue();

private:
    float journeyYaw() const;  // degrees, the heading the limits are made for
    void apply();
    void setLimits(float min, float max) {
        _minValue = min;
        _maxValue = max;
    }
    int subscription_ = 0;
};
