/*
 * Binds five crowd behaviours and their members to string names in the type registry. Each chain
 * starts with the type's name and adds one member pointer per field.
 */
#include "game/presentation/CrowdRegistry.h"

#include "engine/core/Serialization.h"
#include "engine/render/Animator.h"
#include "game/presentation/AIWayPoints.h"
#include "game/presentation/BezierMover.h"
#include "game/presentation/PeopleAnimStart.h"
#include "game/presentation/PeopleAnimStop.h"
#include "game/presentation/PeopleAnimationController.h"

void registerCrowdTypes(engine::TypeRegistry& registry) {
    // `once` is also registered for PeopleAnimStop and PeopleAnimationController, but start sets
    // it to true in all three, so a value given before then does not last.
    registry.type<PeopleAnimStart>("PeopleAnimStart")
        .field("stationPeople", &PeopleAnimStart::stationPeople)
        .field("once", &PeopleAnimStart::once);
    registry.type<PeopleAnimStop>("PeopleAnimStop")
        .field("stationPeople", &PeopleAnimStop::stationPeople)
        .field("main", &PeopleAnimStop::main)
        .field("once", &PeopleAnimStop::once);
    // start also replaces thisAnimator with the animator it looks up on its own object, whatever
    // was assigned earlier; charState is left as set.
    registry.type<PeopleAnimationController>("PeopleAnimationController")
        .field("thisAnimator", &PeopleAnimationController::thisAnimator)
        .field("charState", &PeopleAnimationController::charState)
        .field("once", &PeopleAnimationController::once);
    registry.type<AIWayPoints>("AIWayPoints")
        .field("waypoints", &AIWayPoints::waypoints)
        .field("check", &AIWayPoints::check);
    registry.type<BezierMover>("BezierMover")
        .field("waypointscontainer", &BezierMover::waypointscontainer)
        .field("tangentLengths", &BezierMover::tangentLengths)
        .field("speed", &BezierMover::speed)
        .field("time", &BezierMover::time);
}
