/*
 * Ramps one target speed over a group of track pieces, following a slider. The slider event picks
 * the direction of the ramp, and the physics step moves the target and slows the cart. The first
 * piece is read as the reference for all of them, so start must have filled the list first.
 */
#include "game/driving/SliderValue.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"

using Oxbrin::Track::Track;

void SliderValue::start() {
    if (_slider) _slider->setMaxValue(kSliderMax);
    ON = 0;
    _allTrack.clear();
    if (!_AllPlayerTracks) return;
    for (Track* piece : _AllPlayerTracks->getComponentsInChildren<Track>()) {
        piece->acceleration->maxForce = 5;
        _allTrack.emplace_back(piece);
    }
}

void SliderValue::setTargetSpeed(float speed) {
    for (const auto& piece : _allTrack)
        if (piece) piece->acceleration->targetSpeed = speed;
}

void SliderValue::fixedUpdate() {
    if (_allTrack.empty() || !_allTrack.front() || !_slider) return;
    const float dt = engine::Time::deltaTime();
    const float v = _slider->value();
    const float target = _allTrack.front()->acceleration->targetSpeed;
    // A step of 0.02 s adds 0.3 u/s. The ramp stops once the target reaches v, so it can end less
    // than one step above it.
    if (ON == 1 && target < v && v > 0) setTargetSpeed(target + dt * kRiseRate);
    if (ON == 0 && v < target && target > 0) {
        setTargetSpeed(target - dt * kFallRate);
        auto* body = _myCart ? _myCart->object().getComponent<engine::Rigidbody>() : nullptr;
        if (body) body->addForce(kDamping * body->velocity());
    }
}

void SliderValue::OnValueChanged() {
    if (!_slider) return;
    const float v = _slider->value();
    // An event with an unchanged value keeps the current mode.
    if (_lastValue > v) {
        ON = 0;
        engine::Log::info("slider down");
    } else if (v > _lastValue) {
        ON = 1;
        engine::Log::info("slider up");
    }
    _lastValue = v;
}

void SliderValue::Restart() { engine::Runtime::current().loadScene(0); }
