/*
 * Eases one value, _raised, between 0 (down) and 1 (up), and derives every arm's angle from it.
 * The trigger callbacks only set `closed`; update then moves the arms and switches the lamps.
 */
#include "game/presentation/CrossingBarrier.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

void CrossingBarrier::start() {
    closed = false;
    _raised = 1;
    down_.clear();
    // An empty arm still gets an entry, so down_ and _arms keep matching indices.
    for (const auto& arm : _arms) down_.push_back(arm ? arm->localRotation() : engine::Quat(1, 0, 0, 0));
    pose();
    flash();
}

void CrossingBarrier::update() {
    // An open crossing with its arms up and its lamps dark has nothing to move.
    const float step = _swingSeconds > 0 ? engine::Time::deltaTime() / _swingSeconds : 1;
    const float was = _raised;
    // With a 3 s swing, a 0.03 s frame moves _raised by 0.01; a swing of 0 completes in one frame.
    _raised = std::clamp(_raised + (closed ? -step : step), 0.0f, 1.0f);
    if (_raised != was) pose();
    if (closed) flashClock_ += engine::Time::deltaTime();
    // lampsLit_ allows one more call after reopening, which turns the lamps off.
    if (closed || lampsLit_) flash();
}

void CrossingBarrier::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("player_engine")) return;
    closed = true;
    flashClock_ = 0;
}

void CrossingBarrier::onTriggerExit(engine::Collider& other) {
    if (other.object().compareTag("player_engine")) closed = false;
}

void CrossingBarrier::pose() const {
    const float angle = glm::radians(_raiseDegrees * _raised);
    for (size_t i = 0; i < _arms.size() && i < down_.size(); ++i)
        if (_arms[i]) _arms[i]->setLocalRotation(down_[i] * glm::angleAxis(angle, engine::Vec3(0, 0, 1)));
}

void CrossingBarrier::flash() {
    lampsLit_ = closed;
    // At 0.5 s per half, a clock of 0.7 s falls in the second half, so odd lamps glow.
    const bool firstHalf = _flashSeconds <= 0 || std::fmod(flashClock_, 2 * _flashSeconds) < _flashSeconds;
    for (size_t i = 0; i < _lamps.size(); ++i)
        if (_lamps[i]) _lamps[i]->setActive(closed && (i % 2 == 0) == firstHalf);
}
