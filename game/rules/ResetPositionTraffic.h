#pragma once
// ResetPositionTraffic — on a traffic vehicle that rides a track cart: remembers, at start-up, where the vehicle
// stood and on which piece, so that a boundary volume (TrafficVehicleBoundary) can send it back there.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Oxbrin::Track {
class Track;
}

class ResetPositionTraffic : public engine::Behaviour {
public:
    // --- set at start-up ---
    engine::Vec3 vecPos{0};                      // u, world position
    engine::Quat rot{1, 0, 0, 0};                // world rotation
    engine::Ref<Oxbrin::Track::Track> currTrack;  // the cart's piece

    void start() override;

    // The vehicle moves again from its start pose on its start piece.
    void ResetMyposition();
};
