#pragma once
// Oxbrin::Track::CartPositionLog — writes where a cart is to the log every `interval` seconds (scaled time):
// a plain trace for headless runs of track scenes.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Oxbrin::Track {

class TrackCart;

class CartPositionLog : public engine::Behaviour {
public:
    engine::Ref<TrackCart> cart;  // the cart on this object when none is set
    float interval = 1;           // s

    // "Cart <name> at (x, y, z) on <piece>, <speed> u/s"
    void LogPosition();

    void start() override;
};

}  // namespace Oxbrin::Track
