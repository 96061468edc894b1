#pragma once
// SliderValue — a throttle for a single cart (test tracks and showcases): the slider's value is the target
// speed in u/s that every piece under `_AllPlayerTracks` ramps towards. Wire the slider's value-changed event
// to OnValueChanged.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
}
namespace Oxbrin::Track {
class Track;
class TrackCart;
}  // namespace Oxbrin::Track

class SliderValue : public engine::Behaviour {
public:
    static constexpr float kSliderMax = 50;     // u/s
    static constexpr float kRiseRate = 15;      // u/s per second
    static constexpr float kFallRate = 0.8f;    // u/s per second
    static constexpr float kDamping = -0.8f;    // × velocity, force on the cart while slowing

    // --- scene ---
    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::Object> _AllPlayerTracks;  // holds the track pieces
    engine::Ref<Oxbrin::Track::TrackCart> _myCart;

    float _lastValue = 0;  // u/s, at the last value-changed event
    std::vector<engine::Ref<Oxbrin::Track::Track>> _allTrack;
    int ON = 0;  // 0 slowing, 1 speeding up

    void start() override;
    void fixedUpdate() override;

    void OnValueChanged();
    void Restart();

private:
    void setTargetSpeed(float speed);  // u/s, on every piece
};
