#pragma once
// SelectedEngineWithChoice — prepares a train that the scene already holds: switches on its locomotive
// (child 4 of the object tagged "player_train") and puts every active cart on the start piece. Works at
// wake-up.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Oxbrin::Track {
class Track;
class TrackCart;
}  // namespace Oxbrin::Track

class SelectedEngineWithChoice : public engine::Behaviour {
public:
    static constexpr int kLocomotiveChild = 4;

    engine::Ref<Oxbrin::Track::Track> _currTrack;                   // scene: the start piece
    std::vector<engine::Ref<Oxbrin::Track::TrackCart>> _allTrackcart;  // the train's active carts, at wake-up

    void awake() override;
};
