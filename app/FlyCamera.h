#pragma once
// The free camera of `railcab --fly`: a camera of its own in the persistent scene, drawn over the scene's
// cameras, that starts where the scene's main camera is, looking level the way it looks. W/A/S/D move, Q/E go
// down and up, Shift is faster; hold the right mouse button (or drag a finger) to look around. It takes its
// keys from the key map, so W/S no longer move the throttle (the arrow keys still do).
#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"

class FlyCamera : public engine::Behaviour {
public:
    float speed = 40;        // u/s; Shift multiplies it by 6
    float lookSpeed = 0.15f;  // degrees per pixel

    // Makes the fly camera in the runtime's persistent scene and takes W/A/S/D/Q/E from every binding.
    static FlyCamera* create(engine::Runtime& runtime);

    void update() override;

private:
    void takeStartPose();
    bool placed_ = false;
    float yaw_ = 0, pitch_ = 0;  // degrees
};
