#pragma once
// TurntableSpin — turns its object about +Y at a steady rate, so the garage's turntable shows the model on it
// from every side.
#include "engine/core/Behaviour.h"

class TurntableSpin : public engine::Behaviour {
public:
    float degreesPerSecond = 12;

    void update() override;
};
