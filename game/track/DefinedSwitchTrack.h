#pragma once
// Oxbrin::Track::DefinedSwitchTrack — the trigger volume on the line before a switch. When the player's
// locomotive (tag "player_engine") enters it, it hands its approach piece and the two branches to the scene's
// TrainSwitch, enables turning and shows the arrow of the branch the route takes (`_turnSide` contains "right"
// or "left"); on journey 1 it also shows the track-change message. Leaving the volume changes nothing.
//
// The arrows sit beside the HUD's signal icon: 191.5 canvas units from the middle while the icon is shown,
// 69 while it is hidden.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiTypes.h"

namespace engine {
class Image;
}

namespace Oxbrin::Track {

class Track;
class TrainSwitch;

class DefinedSwitchTrack : public engine::Behaviour {
public:
    static constexpr float kArrowBesideSignal = 191.5f;  // canvas units from the middle, signal icon shown
    static constexpr float kArrowAlone = 69.0f;           // signal icon hidden

    // --- scene ---
    engine::Ref<Track> _currentTrack;  // the approach piece
    engine::Ref<Track> _leftTrack;
    engine::Ref<Track> _rightTrack;
    std::string _turnSide;  // "right" or "left": the branch the route takes

    // --- found at start-up ---
    engine::Ref<TrainSwitch> _TrainSwitch;
    engine::Ref<engine::Image> _leftImage;
    engine::Ref<engine::Image> _rightImage;
    engine::Vec2 _vecRightImage{0};  // the arrows' local positions (canvas units)
    engine::Vec2 _vecLeftImage{0};
    engine::Ref<engine::Image> _SignalBaseImage;
    engine::Ref<engine::Object> _trackChangeMsg;

    // Hides both arrows, and on journey 1 the message (for scene controls).
    void HideTurnImages();
    void LeftImageReposition();
    void RightImageReposition();

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    float arrowDistance() const;
};

}  // namespace Oxbrin::Track
