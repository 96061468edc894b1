#pragma once
// Oxbrin::Track::CartFreezer — keeps a set of carts frozen (kinematic bodies) from start-up until `unlockCar`
// reaches the piece `unlockPoint`; then it lets them go and disables itself.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Oxbrin::Track {

class Track;
class TrackCart;

class CartFreezer : public engine::Behaviour {
public:
    // --- scene ---
    std::vector<engine::Ref<TrackCart>> cartsToFreeze;
    engine::Ref<TrackCart> unlockCar;
    engine::Ref<Track> unlockPoint;

    void start() override;
    void update() override;

private:
    void freeze(bool frozen);
};

}  // namespace Oxbrin::Track
