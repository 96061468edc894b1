#pragma once
// Oxbrin::Track::ReverseForce — a push zone: each frame `thingToReverse` is nearer than `triggerDistance` to
// this object, `force` is added to it as a continuous force (once per frame, not per physics step).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

namespace Oxbrin::Track {

class ReverseForce : public engine::Behaviour {
public:
    // --- scene ---
    engine::Ref<engine::Rigidbody> thingToReverse;
    float triggerDistance = 0;  // u
    engine::Vec3 force{0};      // N, world

    void update() override;
};

}  // namespace Oxbrin::Track
