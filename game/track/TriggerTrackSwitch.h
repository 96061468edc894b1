#pragma once
// Oxbrin::Track::TriggerTrackSwitch — a one-shot relink. The first frame `triggerCart` is on `triggerTrack`,
// `switched` is cut from its previous piece and turned about onto the start of `switchedTo`, the two joined
// start to start (carts cross such a join by turning their sense about); then the behaviour disables itself.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Oxbrin::Track {

class Track;
class TrackCart;

class TriggerTrackSwitch : public engine::Behaviour {
public:
    // --- scene ---
    engine::Ref<TrackCart> triggerCart;
    engine::Ref<Track> triggerTrack;
    engine::Ref<Track> switched;
    engine::Ref<Track> switchedTo;

    void update() override;
};

}  // namespace Oxbrin::Track
