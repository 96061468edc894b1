/*
 * Swings one end of a track piece to a chosen target and joins it there. Switch() records the
 * starting pose and time and raises the switching flag; fixedUpdate() then blends the end towards
 * the target step by step and lowers the flag once the piece has snapped on.
 */
#include "game/track/TrackSwitcher.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/track/Track.h"

namespace Oxbrin::Track {

void TrackSwitcher::awake() { track = object().getComponent<Track>(); }

Track* TrackSwitcher::target() const {
    return desiredPosition >= 0 && desiredPosition < int(positions.size()) ? positions[size_t(desiredPosition)].get()
                                                                          : nullptr;
}

void TrackSwitcher::Switch() {
    if (positions.empty()) return;
    Switch((desiredPosition + 1) % int(positions.size()));
}

void TrackSwitcher::Switch(int index) {
    if (!track || index < 0 || index >= int(positions.size())) {
        engine::Log::warning("Track switcher " + object().name() + ": no position " + std::to_string(index));
        return;
    }
    // Read from the piece itself, so a Switch during a swing starts from the pose reached so far.
    lastPosition = endSwitching() ? track->TrackAbsoluteEnd() : track->TrackAbsoluteStart();
    desiredPosition = index;
    switchStartTime = float(engine::Time::fixedTime());
    switching = true;
    for (const engine::Ref<Track>& p : positions) {
        if (!p) continue;
        if (endSwitching()) p->SetPrevTrack(nullptr);
        else p->SetNextTrack(nullptr);
    }
}

void TrackSwitcher::fixedUpdate() {
    Track* to = target();
    if (!switching || !track || !to) return;
    if (switchSpeed != 0) {
        // With switchSpeed 2 and a start at 10 s, a fixed time of 10.5 s gives 0.25. The check
        // above keeps zero out of the division.
        const float progress = (float(engine::Time::fixedTime()) - switchStartTime) / switchSpeed;
        if (progress < 1) {
            if (endSwitching()) track->SetTrackAbsoluteEnd(SimpleTransform::Lerp(lastPosition, to->TrackAbsoluteStart(), progress));
            else track->SetTrackAbsoluteStart(SimpleTransform::Lerp(lastPosition, to->TrackAbsoluteEnd(), progress));
            return;
        }
    }
    track->SnapTogether(to, true, endSwitching());
    switching = false;
}

}  // namespace Oxbrin::Track
