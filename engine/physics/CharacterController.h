#pragma once
// engine::CharacterController — moves its object the way a walking figure moves: stopped short of the
// colliders ahead (sliding along them), standing on the ground beneath, stepping onto ledges up to
// `stepOffset`, falling under gravity where there is no ground. It feels its way with ray casts against the
// active scene's colliders (triggers excepted) and has neither a collider nor a body of its own, so nothing
// pushes it. The object's origin is the figure's feet.
//
// Call move() once a frame (or step) with the walk wanted for that time; gravity is added inside.
#include "engine/core/Behaviour.h"

namespace engine {

class CharacterController : public Behaviour {
public:
    float radius = 0.4f;      // u, kept clear of walls
    float height = 1.8f;      // u, feet to head
    float stepOffset = 0.35f; // u, the highest ledge walked onto

    // Walks by the horizontal part of `motion` (u) and falls or stands as the ground below says; `seconds` is
    // the time the move took (for falling).
    void move(const Vec3& motion, float seconds);
    bool isGrounded() const { return grounded_; }

private:
    Vec3 walk(const Vec3& position, Vec3 horizontal) const;
    float fallSpeed_ = 0;  // u/s, downwards
    bool grounded_ = false;
};

}  // namespace engine
