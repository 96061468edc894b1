/*
 * Turns held-brake samples into an estimate by timing windows of speed loss; releasing the brake
 * or slowing below kMinSpeed discards the unfinished window.
 */
#include "game/autopilot/BrakingMeter.h"

#include <algorithm>

namespace autopilot {

void BrakingMeter::sample(bool braking, float speed, float dt) {
    if (!braking || speed < kMinSpeed) {
        open_ = false;
        return;
    }
    if (!open_) {
        open_ = true;
        startSpeed_ = speed;
        elapsed_ = 0;
        return;
    }
    elapsed_ += dt;
    if (elapsed_ < kWindow) return;
    const float measured = (startSpeed_ - speed) / elapsed_;
    if (measured > 0) {
        // The first window replaces the cautious guess; later ones refine it.
        estimate_ = windows_ == 0 ? measured : estimate_ + kWeight * (measured - estimate_);
        estimate_ = std::clamp(estimate_, kLowest, kHighest);
        ++windows_;
    }
    startSpeed_ = speed;
    elapsed_ = 0;
}

}  // namespace autopilot
