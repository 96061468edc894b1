#pragma once
// RedSignalPoint — a trigger on the approach to a signal: the player's locomotive entering it lights the HUD's
// signal frame and red lamp, so the driver knows to stop at the signal ahead, unless the crossing train has
// already cleared the line (AITrainStartPoint::_RedSignalFine false) and the signal shows green. It fires once.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

class RedSignalPoint : public engine::Behaviour {
public:
    // --- found at start-up, by tag ---
    engine::Ref<engine::Image> _Signal, _redLight, _greenLight;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};
