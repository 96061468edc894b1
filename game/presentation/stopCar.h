#pragma once
// stopCar — a volume at the end of a road: a road vehicle (its body's collider tagged "car") that enters it is
// removed, the whole vehicle (the tagged object's parent) with it.
#include "engine/core/Behaviour.h"

class stopCar : public engine::Behaviour {
public:
    void onTriggerEnter(engine::Collider& other) override;
};
