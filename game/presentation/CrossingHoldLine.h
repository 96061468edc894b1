#pragma once
// CrossingHoldLine — a volume on the road before a crossing's barrier. A road vehicle inside it while the road
// is shut is held: it stops driving and brakes (TrafficVehicle's inSector and isBreakFront); once the barrier is
// fully up again, or the vehicle is out of the volume, it drives on. Hold lines queue: one further back holds
// only while the one ahead of it (nearer the barrier) has a vehicle in it, so the first car goes up to the
// barrier and the next waits behind it.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class CrossingBarrier;

class CrossingHoldLine : public engine::Behaviour {
public:
    engine::Ref<CrossingBarrier> _barrier;  // scene: the crossing it belongs to
    engine::Ref<CrossingHoldLine> _ahead;   // scene: the hold line nearer the barrier; none for the first

    int _vehicles = 0;  // road vehicles inside the volume now

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    bool holds() const;
};
