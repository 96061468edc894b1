/*
 * Joins two pieces start to start once a given cart is on a given piece. The old neighbour is cut
 * first, while PrevTrack() still returns it.
 */
#include "game/track/TriggerTrackSwitch.h"

#include "game/track/Track.h"
#include "game/track/TrackCart.h"

namespace Oxbrin::Track {

void TriggerTrackSwitch::update() {
    if (!triggerCart || !triggerTrack || !switched || !switchedTo) return;
    if (triggerCart->CurrentTrack() != triggerTrack.get()) return;
    if (Track* before = switched->PrevTrack()) before->SetNextTrack(nullptr);
    switched->SetTrackAbsoluteStart(switchedTo->TrackAbsoluteStart().AboutFaced());
    switched->SetPrevTrack(switchedTo.get());
    switchedTo->SetPrevTrack(switched.get());
    setEnabled(false);
}

}  // namespace Oxbrin::Track
