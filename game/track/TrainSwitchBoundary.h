#pragma once
// Oxbrin::Track::TrainSwitchBoundary — the trigger volume around a switch. From the moment the leading end of
// the player's train enters it until its trailing end has left, the turning control is locked
// (TrainSwitch::_switcherOn false). In the journey's sense the locomotive leads: its entry counts a switch
// passed ("TRACK_CHANGES") and hides the arrows 1.5 s later, and the last coach's exit unlocks. Against the
// journey's sense the last coach leads and nothing is counted.
//
// The train moves in the journey's sense when the drive block of the tagged cart's piece points Forward on a
// forward journey, or Backward on a reverse one. Any other "REVERSE_JOURNEY" value makes the zone inert.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace Oxbrin::Track {

class TrainSwitchBoundary : public engine::Behaviour {
public:
    static constexpr float kHideDelay = 1.5f;  // s from the locomotive's entry to hiding the arrows

    // --- found at start-up ---
    engine::Ref<engine::Image> _leftImage;
    engine::Ref<engine::Image> _rightImage;
    engine::Ref<engine::Object> _trackChangeMsg;

    // Hides both arrows and the track-change message and stops the arrows' pulses.
    void HideTurnImages();

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

}  // namespace Oxbrin::Track
