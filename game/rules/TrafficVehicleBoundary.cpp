/*
 * Makes the attached body kinematic first, then asks the ResetPositionTraffic found through the
 * parents to reset; whichever is absent is skipped.
 */
#include "game/rules/TrafficVehicleBoundary.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/rules/ResetPositionTraffic.h"

void TrafficVehicleBoundary::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("traffic")) return;
    if (engine::Rigidbody* body = other.attachedRigidbody()) body->setKinematic(true);
    if (auto* reset = other.object().getComponentInParent<ResetPositionTraffic>()) reset->ResetMyposition();
}
