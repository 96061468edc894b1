#pragma once
// CarMover — a volume by the line that lets a crossing's road vehicles go: they wait switched off from
// start-up until the player's locomotive enters the volume. A vehicle destroyed meanwhile is passed over; a
// later entry (by a second mover of the same road) lets the survivors go again, which changes nothing.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class CarMover : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Object>> cars;  // scene: the road vehicles it releases

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};
