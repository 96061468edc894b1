#pragma once
// Keeps its object (a camera) behind and above the player's locomotive, looking along the train, so a journey
// can be driven and watched from the first frame. It follows softly, so the view does not shake with the cars.
#include <string>

#include "engine/core/Behaviour.h"

class ChaseCamera : public engine::Behaviour {
public:
    std::string targetTag = "player_engine";  // the object followed, found by tag
    engine::Vec3 offset{-5, 7, -26};          // u, where the camera sits in the target's frame
    engine::Vec3 lookAt{0, 2, 24};            // u, the point looked at, in the target's frame
    float smoothing = 3;                      // 1/s; 0 sticks to the target without easing

    void lateUpdate() override;

private:
    engine::Ref<engine::Object> target_;
    bool placed_ = false;  // the first frame jumps straight to the target
};
