#pragma once
// BezierMover — a walker that goes round a closed loop of waypoints (an AIWayPoints) at a steady pace, along cubic
// Bézier curves through the waypoints, facing the way it goes. A walker with a PeopleAnimationController is made a
// walking character.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class AIWayPoints;

class BezierMover : public engine::Behaviour {
public:
    engine::Ref<engine::Object> waypointscontainer;  // scene: the object carrying the loop
    float tangentLengths = 1;                        // scene: u of the curves' handles at each waypoint
    float speed = 1;                                 // scene: u/s
    // Position on the loop: the whole part indexes the waypoint just passed, the fraction is the way to the next.
    // Grows without bound.
    float time = 0;

    engine::Ref<AIWayPoints> _loop;  // found at start-up on the container

    void start() override;
    void update() override;

    // The loop's point at parameter t; the walker's own position when the loop has no waypoints.
    engine::Vec3 Plot(float t) const;
    // Moves the walker `speed` × `dt` u along the loop and turns it the way it goes.
    void Move(float dt);
};
