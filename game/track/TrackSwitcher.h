#pragma once
// Oxbrin::Track::TrackSwitcher — a piece whose free end (or start) swings between several target pieces.
// Switch(index) unlinks the targets and moves the swinging end from where it is to the chosen target over
// `switchSpeed` seconds of physics time, then snaps it on and links both ways (Track::SnapTogether). A cart on
// the piece rides it as it swings.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/track/SimpleTransform.h"

namespace Oxbrin::Track {

class Track;

class TrackSwitcher : public engine::Behaviour {
public:
    enum class SwitchSide { SwitchStart = 0, SwitchEnd = 1 };

    // --- scene ---
    std::vector<engine::Ref<Track>> positions;  // the target pieces
    float switchSpeed = 1.0f;                   // s a swing takes; 0 snaps at the next physics step
    SwitchSide switchSide = SwitchSide::SwitchEnd;  // which end of this piece moves

    // --- state ---
    engine::Ref<Track> track;  // the piece on this object, taken at wake-up
    bool switching = false;
    int desiredPosition = 0;       // index into positions
    SimpleTransform lastPosition;  // world pose of the moving end when the swing began
    float switchStartTime = 0;     // s, physics clock

    bool endSwitching() const { return switchSide == SwitchSide::SwitchEnd; }
    // Starts a swing to positions[index]; an index outside the list is ignored.
    void Switch(int index);
    // Swings to the next target in the list, round to the first.
    void Switch();

    void awake() override;
    void fixedUpdate() override;

private:
    Track* target() const;
};

}  // namespace Oxbrin::Track
