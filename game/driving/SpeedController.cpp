/*
 * Drives the player train by writing a target speed, a brake force and a direction to the pieces
 * of the selected route, and shows the resulting speed in the cab. start() picks the locomotive's
 * table and collects the train and the route; the slider and the buttons then only choose a mode
 * in ON: 0 slowing, 1 speeding up, 2 braking, 3 changing direction. fixedUpdate() carries the mode
 * out in small steps and leaves the measured speed in EngineMagnitude, from which lateUpdate()
 * moves the speedometer and the limit warning. What touches the pieces or the slider needs ready()
 * to hold first.
 */
#include "game/driving/SpeedController.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "game/data/JourneyCatalogue.h"
#include "game/data/PrefKeys.h"
#include "game/rules/SpeedLimitDefined.h"
#include "game/presentation/SoundManager.h"
#include "game/track/TrackCart.h"

using Oxbrin::Track::Track;
using Oxbrin::Track::TrackCart;

namespace {

const engine::Color kWarning{1, 0, 0, 1};
const engine::Color kNormal{1, 1, 1, 1};

// km/h shown for a speed in km/h: whole numbers, nothing below zero.
std::string speedText(float shown) {
    // Rounded to the nearest number: 79.6 reads "80 km/h" and 0.3 reads "0 km/h".
    if (shown > 0) return std::to_string(std::lround(shown)) + " km/h";
    return "0 km/h";
}

}  // namespace

// ---- start-up ----

void SpeedController::start() {
    // A value other than 0 and 1 applies no table and collects no train; the route is collected in
    // any case.
    const int quickPlay = Pref::get(Keys::QUICK_PLAY);
    if (quickPlay == 0) MaximumSpeedAccordingToTrainSelection();
    if (quickPlay == 1) MaximumSpeedQuickPlayTrainSelection();
    if (quickPlay == 0 || quickPlay == 1) collectTrain();
    collectRoute();

    _valueSlider = _mySpeedSlider ? _mySpeedSlider->value() : 0;
    // 5 matches no case of the switches, so target and speedometer stand still until the slider or
    // a button picks a mode.
    ON = 5;
    _BreakON = false;
    // The first cart's body stands for the whole train when its speed is measured.
    _engineRigidbody = _selectedTrainCart.empty() || !_selectedTrainCart.front()
                           ? nullptr
                           : _selectedTrainCart.front()->object().getComponent<engine::Rigidbody>();
    showDirection(true);
    _speedCheckPointCount = 0;
    if (_speedLimitText) _speedLimitTween = _speedLimitText->object().getComponent<engine::Tween>();
    if (_speed) _speedTween = _speed->object().getComponent<engine::Tween>();

    // Without a train, a route and a throttle there is nothing to drive; say so once and stay idle.
    if (!ready()) {
        engine::Log::warning(
            "Speed Controller: no player train, train carts, route pieces or throttle; the cab is idle");
        // Buttons and slider events can still call in while the component is disabled, which is
        // why those handlers test ready() themselves.
        setEnabled(false);
    }
}

void SpeedController::collectTrain() {
    _selectedTrain = scene().findWithTag("player_train");
    _selectedTrainCart.clear();
    _trackCartRigidbody.clear();
    if (!_selectedTrain) return;
    for (TrackCart* cart : _selectedTrain->getComponentsInChildren<TrackCart>()) _selectedTrainCart.emplace_back(cart);
    // Bodies named "TrackCartGuide" stay out of the list, so neither the damping nor the kinematic
    // switches reach them.
    for (auto* body : _selectedTrain->getComponentsInChildren<engine::Rigidbody>())
        if (body->object().name() != "TrackCartGuide") _trackCartRigidbody.emplace_back(body);
}

bool SpeedController::collectRoute() {
    _selectedJourneyTracks.clear();
    const int journey = Pref::get(Keys::SELECTED_JOURNEY);
    // A journey below 1 gives index -1, which turns into the largest size_t and fails the bounds
    // test below, so no route is selected. Journey 9 gives 0, the first entry of the table, just
    // as journey 1 does.
    std::size_t index = std::size_t(JourneyCatalogue::routeIndex(journey));
    _selectedTrackRoute = index < _allJourneyTrackObject.size() ? _allJourneyTrackObject[index].get() : nullptr;
    if (!_selectedTrackRoute) return false;
    // With a value other than 0 and 1 the pieces keep the direction they already have.
    const int reverse = Pref::get(Keys::REVERSE_JOURNEY);
    for (Track* piece : _selectedTrackRoute->getComponentsInChildren<Track>()) {
        piece->acceleration->maxForce = 5;
        if (reverse == 0) piece->acceleration->direction = ActDirection::Forward;
        if (reverse == 1) piece->acceleration->direction = ActDirection::Backward;
        _selectedJourneyTracks.emplace_back(piece);
    }
    return !_selectedJourneyTracks.empty();
}

bool SpeedController::ready() const {
    return !_selectedJourneyTracks.empty() && _selectedJourneyTracks.front() && _engineRigidbody && _mySpeedSlider;
}

// ---- locomotive tables ----

void SpeedController::applyTable(float sliderMax, float topSpeed) {
    if (_mySpeedSlider) _mySpeedSlider->setMaxValue(sliderMax);
    _maxSpeedLimitSelectedTrain = topSpeed;
    // Speedometer km/h per slider unit: 150 / 50 = 3, 155 / 50 = 3.1, 165 / 55 = 3.
    divederInterval = topSpeed / sliderMax;
    _speedIncreaseRate = 0.5f;
    _speedDecreaseRate = 1.0f;
    _breakDecreaseRate = 2.0f;
    _ReverseDecreaseRate = 1.0f;
}

void SpeedController::MaximumSpeedAccordingToTrainSelection() {
    const int slot = Pref::get(Keys::DEFAULT_SELECT_TRAIN_ENGINE);
    // A slot outside 1..16 leaves the slider range and the rates as they were.
    if (slot == 1 || slot == 2) applyTable(50, 150);
    if (slot >= 3 && slot <= 16) applyTable(55, 165);
}

void SpeedController::MaximumSpeedQuickPlayTrainSelection() {
    const int slot = Pref::get(Keys::SELECTED_TRAIN);
    if (slot == 1) applyTable(50, 150);
    if (slot == 2) applyTable(50, 155);
    if (slot >= 3 && slot <= 8) applyTable(55, 165);
}

// ---- the pieces ----

Track::SpeedAndForce& SpeedController::drive() const { return *_selectedJourneyTracks.front()->acceleration; }
// The setters below write one value to all pieces, so drive() and brakes() read the first piece as
// the state of the whole route. Both dereference it, hence ready() must hold.
Track::SpeedAndForce& SpeedController::brakes() const { return *_selectedJourneyTracks.front()->brakes; }

void SpeedController::setTargetSpeed(float speed) {
    for (const auto& piece : _selectedJourneyTracks)
        if (piece) piece->acceleration->targetSpeed = speed;
}

void SpeedController::setBrakeForce(float force) {
    for (const auto& piece : _selectedJourneyTracks)
        if (piece) piece->brakes->maxForce = force;
}

void SpeedController::setDirection(ActDirection direction) {
    for (const auto& piece : _selectedJourneyTracks)
        if (piece) piece->acceleration->direction = direction;
}

// The force follows the velocity, so a negative factor slows a body, and ever more gently as it
// loses speed.
void SpeedController::damp(float factor) {
    for (const auto& body : _trackCartRigidbody)
        if (body) body->addForce(factor * body->velocity());
}

void SpeedController::DecreaseVelocity() { damp(kDampCoast); }
void SpeedController::PowerBreakDecreaseVelocity() { damp(kDampBrake); }

// ---- slider event ----

void SpeedController::OnValueChanged() {
    if (!ready()) return;
    const float v = _mySpeedSlider->value();
    // A lowered slider that is still above the target does not change the mode: with the target at
    // 10, a move from 40 to 30 goes on speeding up, now towards 30.
    if (_lastValueSlider > v) {
        if (drive().targetSpeed >= v) ON = 0;
    } else {
        ON = 1;
        // Speeding up never lowers the brake force in fixedUpdate(), so the brakes must be let go
        // here or they would hold against the drive.
        if (brakes().maxForce > 0) setBrakeForce(0);
        // The brake leaves the target a step below zero. Ramping up from there, a train standing on a grade
        // rolls back before the drive takes, and a drive that pushes forward does not push a cart running
        // backwards: the train would never move off. So the throttle starts from a standstill.
        if (drive().targetSpeed < 0) setTargetSpeed(0);
    }
    _lastValueSlider = v;
}

// ---- physics step ----

bool SpeedController::lowerTarget(float v, float rate, float dt) {
    // Returns true once the target is at or below the slider; until then it takes one step down
    // and returns false. The last step may overshoot: with the slider at 0, target 0.01, rate 1
    // and dt 0.02 it ends at -0.01. Modes 0 and 2 wait for that negative target before they brake.
    const float target = drive().targetSpeed;
    if (v >= target) return true;
    if (target > 0) setTargetSpeed(target - dt * rate);
    return false;
}

void SpeedController::fixedUpdate() {
    if (!ready()) return;
    const float dt = engine::Time::deltaTime();
    const float v = _mySpeedSlider->value();
    const float m = _engineRigidbody->speed();
    _valueSlider = v;
    EngineMagnitude = m;
    auto buildBrakes = [&] {
        if (brakes().maxForce < kBrakeFull) setBrakeForce(brakes().maxForce + dt * kBrakeBuildRate);
    };
    // A target below zero would make even a standing train count as too fast, so a speed of 0 is
    // left out.
    auto fasterThanTarget = [&] { return m > drive().targetSpeed && m != 0; };

    switch (ON) {
        case 1:
            if (drive().targetSpeed < v && v > 0) setTargetSpeed(drive().targetSpeed + dt * _speedIncreaseRate);
            break;
        case 0:
            // Brakes build up only with the slider at the bottom: at 20 the target settles just
            // under 20 and the train merely coasts down to it.
            if (lowerTarget(v, _speedDecreaseRate, dt) && drive().targetSpeed < 0) buildBrakes();
            if (fasterThanTarget()) DecreaseVelocity();
            // Also frees a slider locked by a direction change that a brake press cut short, since
            // releasing the brake leads to this mode and not back to 3.
            if (brakes().maxForce > 8) enableSlider(true);
            break;
        case 2:
            if (!_BreakON) break;
            if (lowerTarget(v, _breakDecreaseRate, dt) && drive().targetSpeed < 0) buildBrakes();
            if (fasterThanTarget()) PowerBreakDecreaseVelocity();
            break;
        case 3:
            // Zero included: a direction change must always end with the brakes on.
            if (lowerTarget(v, _ReverseDecreaseRate, dt) && drive().targetSpeed <= 0) {
                // ManullyZeroAllTrack() sets the target to exactly 0, and lowerTarget() takes no
                // step from there, so a test for a negative target would never pass.
                buildBrakes();
                if (brakes().maxForce > 7) enableSlider(true);
            }
            if (fasterThanTarget()) PowerBreakDecreaseVelocity();
            break;
        default:
            break;
    }
    adjustRates(m);
}

void SpeedController::adjustRates(float m) {
    // Speeds above 60 and up to 454 keep both rates as last set. At 60 or less only the increase
    // rate is written, so the 0.5 from applyTable() gives way to 0.8 in the first step of a
    // standing train.
    if (m <= 60) {
        _speedIncreaseRate = 0.8f;
    } else if (m > 454 && m <= 604) {
        _speedIncreaseRate = 0.8f;
        _speedDecreaseRate = 2.0f;
    } else if (m > 604) {
        _speedIncreaseRate = 2.5f;
        _speedDecreaseRate = 3.0f;
    }
}

// ---- after the frame ----

void SpeedController::lateUpdate() {
    // The speedometer goes first because the warning compares the value it has just moved.
    updateSpeedometer(engine::Time::deltaTime());
    updateLimitWarning();
}

void SpeedController::updateSpeedometer(float dt) {
    _tempMagnitude = 3 * EngineMagnitude;
    // The shown speed creeps towards the measured one at the pace of the target's ramp: with 3
    // km/h per slider unit and a rate of 0.8 it rises 2.4 km/h a second. Each mode moves it one
    // way only, up in mode 1 and down in 0, 2 and 3.
    const float rising = dt * divederInterval;
    switch (ON) {
        case 1:
            if (_tempMagnitude > _storeMagnitude) _storeMagnitude += rising * _speedIncreaseRate;
            break;
        case 0:
            if (_tempMagnitude < _storeMagnitude) _storeMagnitude -= rising * _speedDecreaseRate;
            break;
        case 2:
            if (_tempMagnitude < _storeMagnitude) _storeMagnitude -= rising * _breakDecreaseRate;
            break;
        case 3:
            if (_tempMagnitude < _storeMagnitude) _storeMagnitude -= rising * _ReverseDecreaseRate;
            break;
        default:
            break;
    }
    if (_speed) _speed->setText(speedText(_storeMagnitude));
}

void SpeedController::updateLimitWarning() {
    const int shown = int(_storeMagnitude);  // truncated: 80.9 is not over 80
    const bool over = shown > SpeedLimitDefined::_currentSpeedLimit;
    for (const auto& tween : {_speedLimitTween, _speedTween}) {
        if (!tween) continue;
        if (over)
            tween->play();
        else
            tween->pause();
    }
    for (const auto& text : {_speedLimitText, _speed})
        if (text) text->color = over ? kWarning : kNormal;
    // Only a 0 becomes 1, so many frames over the limit count once; start() sets it back to 0.
    if (over && SpeedLimitDefined::_previousSpeedLimit != SpeedLimitDefined::_currentSpeedLimit &&
        _speedCheckPointCount == 0)
        _speedCheckPointCount = 1;
}

// ---- brake ----

void SpeedController::PowerBreakbuttonDown() {
    if (_BreakON || !ready()) return;
    // The slider goes to 0 before the mode is set: if that move reaches OnValueChanged(), the
    // handler may pick a mode of its own, and brake mode has to win.
    _mySpeedSlider->setValue(0);
    ON = 2;
    SoundManager::_playScratch = true;
    _BreakON = true;
    if (_breakImage) _breakImage->sprite = _breakOnImg;
}

void SpeedController::PowerBreakbuttonUp() {
    if (!_BreakON) return;
    // Letting go of the button does not release the brakes. Their force stays until
    // OnValueChanged() sees the throttle raised.
    ON = 0;
    SoundManager::_playScratch = false;
    if (_breakImage) _breakImage->sprite = _breakOffImg;
    _BreakON = false;
}

// ---- direction ----

std::optional<SpeedController::ActDirection> SpeedController::journeyDirection(bool forward) {
    const int reverse = Pref::get(Keys::REVERSE_JOURNEY);
    if (reverse != 0 && reverse != 1) return std::nullopt;
    // Journey direction and button combine: forward on a reverse journey (1) gives Backward, and
    // reverse on that journey gives Forward.
    const bool alongPieces = (reverse == 0) == forward;
    return alongPieces ? ActDirection::Forward : ActDirection::Backward;
}

void SpeedController::showDirection(bool forwardLit) {
    if (_forwardImage) _forwardImage->sprite = forwardLit ? _fwdON : _fwdOFF;
    if (_reverseImage) _reverseImage->sprite = forwardLit ? _fwdOFF : _fwdON;
}

void SpeedController::enableSlider(bool on) { _mySpeedSlider->setEnabled(on); }

void SpeedController::changeDirection(ActDirection to) {
    setDirection(to);
    _mySpeedSlider->setValue(0);
    ON = 3;
    // An enabled slider is locked here, and fixedUpdate() unlocks it once the brake force passes
    // 7, so the throttle waits for the brakes.
    enableSlider(!_mySpeedSlider->enabled());
}

void SpeedController::ForwardButton() {
    // The lamps follow the press even when the direction cannot or need not change.
    showDirection(true);
    auto forward = journeyDirection(true), backward = journeyDirection(false);
    // Both directions come from the same key, so testing one covers the other.
    if (!forward || !ready()) return;
    if (drive().direction == *backward) changeDirection(*forward);
}

void SpeedController::ReverseButton() {
    showDirection(false);
    auto forward = journeyDirection(true), backward = journeyDirection(false);
    if (!forward || !ready()) return;
    // Acts only while the pieces run the journey's forward way; a repeated press changes nothing.
    if (drive().direction == *forward) changeDirection(*backward);
}

// ---- level controller and fail triggers ----

void SpeedController::Menu() { engine::Runtime::current().loadScene(0); }

void SpeedController::ManullyZeroAllTrack() {
    if (!ready()) return;
    // With the target already at 0, the direction change below skips the ramp down and starts
    // building the brakes at once.
    setTargetSpeed(0);
    ReverseButton();
    // The string names the method below, so the two must be renamed together.
    invoke("CallInvokeReverse", 1);
}

void SpeedController::CallInvokeReverse() { OnValueChangedCrash(); }

void SpeedController::OnValueChangedCrash() {
    if (!ready()) return;
    engine::AudioListener::setPause(false);
    _mySpeedSlider->setValue(kCrashRestartSpeed);
    // If the slider has already reported the new value itself, this second pass sees an equal one,
    // which counts as a raise and leaves ON at 1.
    OnValueChanged();
}

// Kinematic bodies ignore forces, so neither drive nor damping moves the carts until
// AllRigidbodyKinameticFalse() runs.
void SpeedController::AllRigidbodyKinameticTrue() {
    for (const auto& body : _trackCartRigidbody)
        if (body) body->setKinematic(true);
}

void SpeedController::AllRigidbodyKinameticFalse() {
    for (const auto& body : _trackCartRigidbody)
        if (body) body->setKinematic(false);
}
