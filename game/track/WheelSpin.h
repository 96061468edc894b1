#pragma once
// Oxbrin::Track::WheelSpin — turns a wheel object under a cart at the rate its cart rolls along the track:
// one turn per 2π × wheelRadius rolled, backwards when the cart rolls backwards, still off the track.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Oxbrin::Track {

class TrackCart;

class WheelSpin : public engine::Behaviour {
public:
    float wheelRadius = 0.2f;   // u
    engine::Ref<TrackCart> cart;  // the nearest cart on this object or its ancestors, taken at start-up

    // Degrees a wheel of `radius` turns while rolling `speed` u/s for `seconds`.
    static float turnDegrees(float speed, float seconds, float radius);

    void start() override;
    void update() override;
};

}  // namespace Oxbrin::Track
