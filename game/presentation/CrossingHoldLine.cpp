/*
 * Counts the vehicles in the volume and, while each one stays, rewrites its two hold flags from
 * the barrier and the line ahead. Leaving clears them.
 */
#include "game/presentation/CrossingHoldLine.h"

#include "engine/physics/Collider.h"
#include "game/presentation/CrossingBarrier.h"
#include "game/presentation/TrafficVehicle.h"

namespace {

TrafficVehicle* vehicle(engine::Collider& other) {
    return other.object().compareTag("car") ? other.object().getComponentInParent<TrafficVehicle>() : nullptr;
}

void hold(TrafficVehicle& v, bool held) {
    v.inSector = held;
    v.isBreakFront = held;
}

}  // namespace

bool CrossingHoldLine::holds() const {
    if (!_barrier || !_barrier->shut()) return false;
    // With no line ahead, a shut barrier is enough to hold.
    return !_ahead || _ahead->_vehicles > 0;
}

void CrossingHoldLine::onTriggerEnter(engine::Collider& other) {
    if (vehicle(other)) ++_vehicles;
}

void CrossingHoldLine::onTriggerStay(engine::Collider& other) {
    // Writing false as well as true releases a waiting vehicle without it having to leave.
    if (TrafficVehicle* v = vehicle(other)) hold(*v, holds());
}

void CrossingHoldLine::onTriggerExit(engine::Collider& other) {
    TrafficVehicle* v = vehicle(other);
    if (!v) return;
    if (_vehicles > 0) --_vehicles;
    hold(*v, false);
}
