#pragma once
// Oxbrin::Track::TouchSwitch — a tap or click on this object's collider swings its switcher to the next
// target (TrackSwitcher::Switch). Presses that land on the on-screen controls are theirs, not the switch's.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Oxbrin::Track {

class TrackSwitcher;

class TouchSwitch : public engine::Behaviour {
public:
    engine::Ref<TrackSwitcher> switcher;  // scene

    static constexpr float kReach = 2000;  // u a tap reaches into the scene

    void update() override;

private:
    bool pressedHere() const;
};

}  // namespace Oxbrin::Track
