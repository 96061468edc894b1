#pragma once
// TrafficVehicleBoundary — a trigger volume at the end of a traffic vehicle's run: a vehicle tagged "traffic"
// entering it is stopped and sent back to its start pose (ResetPositionTraffic), from where it runs again.
#include "engine/core/Behaviour.h"

class TrafficVehicleBoundary : public engine::Behaviour {
public:
    void onTriggerEnter(engine::Collider& other) override;
};
