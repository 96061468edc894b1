#pragma once
// Oxbrin::Track::SpeedControl — on-screen sliders that drive one cart (the first in the scene) along one of
// several courses (chains of pieces). Moving a course's slider zeroes the others and puts the cart on that
// course if it is elsewhere; while the slider stands above the pieces' target speed, the course's pieces are
// ramped up to it at 1 u/s per second with a small drive force. The emergency stop (TrainPowerBreaks) halts the
// cart where it is and zeroes every slider.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
}

namespace Oxbrin::Track {

class Track;
class TrackCart;

class SpeedControl : public engine::Behaviour {
public:
    struct Course {
        engine::Ref<engine::Slider> speedSlider;  // u/s the course is driven at
        float lastSliderValue = 0;
        engine::Ref<Track> track;  // its first piece
    };

    static constexpr float kRampRate = 1.0f;     // u/s per second
    static constexpr float kDriveForce = 5.0f;   // of the ramped pieces' drive
    static constexpr float kStopForce = 50.0f;   // of the emergency stop's brakes

    float t = 0;  // scratch
    std::vector<Course> courses;  // scene
    engine::Ref<TrackCart> cart;  // the first cart in the scene, taken at start-up

    // The course from `track`: it and each next piece in turn, up to a piece without one or back to a piece
    // already listed.
    static std::vector<Track*> GetPieces(Track* track);
    void WipeSliders();
    // The emergency stop.
    void TrainPowerBreaks();

    void start() override;
    void update() override;

private:
    void putCartOn(Track* first);
};

}  // namespace Oxbrin::Track
