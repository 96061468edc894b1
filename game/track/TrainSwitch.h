#pragma once
// Oxbrin::Track::TrainSwitch — the one switch operator of the driving scene, on the object "TrainSwitch". Each
// frame it reads the turning control: beyond 0.7 it links the right branch to the approach piece of the last
// switch approach the locomotive entered, below 0.3 the left one; in between nothing changes. The approaches
// (DefinedSwitchTrack) hand it their pieces and enable turning; the switch zones (TrainSwitchBoundary) lock
// the choice while the train is on the switch.
//
// Only the approach piece's link is set (its next piece on a forward journey, its previous piece on a reverse
// one); the branch's back link is left as the scene has it.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
}

namespace Oxbrin::Track {

class Track;

class TrainSwitch : public engine::Behaviour {
public:
    static constexpr float kRightThreshold = 0.7f;  // turning control values beyond which a branch is taken
    static constexpr float kLeftThreshold = 0.3f;
    static constexpr float kRestValue = 0.5f;

    engine::Ref<Track> _track;       // the approach piece of the last switch approach entered
    engine::Ref<Track> _rightTrack;  // its branches
    engine::Ref<Track> _leftTrack;
    engine::Ref<engine::Slider> _MyTurningSlider;  // scene: the turning control

    // Shared by all switches; both reset when a TrainSwitch starts (at every scene start).
    static inline bool _switcherOn = true;   // false while a train is on a switch: the choice is locked
    static inline bool _buttonOn = false;    // true once the locomotive has entered a switch approach

    void TrainRightSwitch();
    void TrainLefttSwitch();
    // Puts the turning control back to rest (for scene controls).
    void DefaultPosition();

    void start() override;
    void update() override;

private:
    void apply(Track* branch);
};

}  // namespace Oxbrin::Track
