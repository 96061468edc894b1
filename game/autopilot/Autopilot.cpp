/*
 * Drives the train through the cab's own controls and judges when the run has ended. start looks
 * up the scene's components; update then judges the run, gets the pantograph up, presses forward
 * once and, at intervals, calls drive. drive gathers speed, limit and the markers ahead, has
 * DrivePlan::decide turn them into a command and hands that to act, which works horn, brake and
 * throttle. ready() must hold before drive, since the driving methods use _cab and its first cart
 * unchecked.
 */
#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/CoinManager.h"
#include "game/driving/SpeedController.h"
#include "game/level/GameController.h"
#include "game/level/LevelComplete.h"
#include "game/level/LevelFail.h"
#include "game/level/LevelTimer.h"
#include "game/level/MidStationWait.h"
#include "game/level/SceneLookup.h"
#include "game/presentation/SoundManager.h"
#include "game/rules/SpeedLimitDefined.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"

using autopilot::Outcome;
using Oxbrin::Track::Track;

namespace {

// The whole number a HUD text starts with ("120 km/h" → 120), if it starts with one.
bool leadingNumber(const engine::Text* text, int& out) {
    // from_chars skips no leading spaces, so " 120" fails as empty text does; on failure out keeps
    // the caller's value.
    if (!text) return false;
    const std::string& s = text->text;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr != s.data();
}

std::string markerName(const autopilot::Marker& m) {
    using autopilot::MarkerKind;
    switch (m.kind) {
        case MarkerKind::LimitSign: return "sign " + std::to_string(m.limit);
        case MarkerKind::Signal: return m.red ? "red signal" : "clear signal";
        case MarkerKind::Platform: return "platform";
        case MarkerKind::Destination: return "destination";
        case MarkerKind::Block: return "buffer stop";
        case MarkerKind::Crossing: return "road crossing";
    }
    return "marker";
}

}  // namespace

void Autopilot::start() {
    _cab = SceneLookup::component<::SpeedController>(scene(), "Speed Controller", "Autopilot");
    _level = SceneLookup::component<GameController>(scene(), "GameController", "Autopilot");
    _timer = SceneLookup::component<LevelTimer>(scene(), "Level Time and XP", "Autopilot");
    // The limit text and the sound are optional: without the text shownLimit uses the rule's
    // current limit, and without the sound holdHorn does nothing.
    if (engine::Object* limit = scene().findWithTag("speed_limit_value")) _limitText = limit->getComponent<engine::Text>();
    if (engine::Object* sound = scene().find("Sound Manager All Sources")) _sound = sound->getComponent<SoundManager>();
    route_.collect(scene());
    // Baseline from which report() works out the coins earned in this run.
    coinsAtStart_ = CoinManager::coin;
}

bool Autopilot::ready() const {
    return _cab && _cab->_engineRigidbody && _cab->_mySpeedSlider && !_cab->_selectedTrainCart.empty() &&
           _cab->_selectedTrainCart.front();
}

void Autopilot::update() {
    const float dt = engine::Time::deltaTime();
    if (dt <= 0 || !ready() || outcome_ != Outcome::Running) return;
    if (!stopsCounted_) countStops();
    judge();
    if (outcome_ != Outcome::Running) {
        // drive is not called after the run has ended, so a horn still held must be let go here.
        holdHorn(false);
        return;
    }
    if (!cabShown()) {
        raisePantograph();
        return;
    }
    if (!forwardPressed_) {
        _cab->ForwardButton();
        forwardPressed_ = true;
    }
    // A driver looks and acts a few times a second, not at every frame of a fast screen.
    sinceDecision_ += dt;
    if (sinceDecision_ < kDecisionInterval) return;
    // Passes the time really gathered, not kDecisionInterval: with frames of 0.04 s a decision
    // comes at the third, with 0.12 s.
    drive(sinceDecision_);
    sinceDecision_ = 0;
}

// ---- the run's end ----

void Autopilot::judge() {
    // The order settles ties: a run with both flags set counts as completed. For the time limit,
    // 300 s allotted ends the run at 600 s on the level clock.
    if (LevelComplete::_levelCompleted)
        outcome_ = Outcome::Completed;
    else if (LevelFail::_levelFailed)
        outcome_ = Outcome::Crashed;
    else if (_timer && _timer->_Notime >= (_timer->_tempTime > 0 ? 2 * _timer->_tempTime : kNoAllottedTime))
        outcome_ = Outcome::TimedOut;
    if (outcome_ != Outcome::Running) endedAt_ = engine::Time::time();
}

bool Autopilot::finished() const {
    return outcome_ != Outcome::Running && engine::Time::time() - endedAt_ >= kEndPause;
}

void Autopilot::countStops() {
    stopsCounted_ = true;
    // Collected once, so the total stays fixed while platforms switch off during the run.
    for (auto* platform : scene().findComponents<MidStationWait>()) platforms_.emplace_back(&platform->object());
}

AutopilotReport Autopilot::report() const {
    AutopilotReport r;
    r.outcome = outcome_;
    if (_timer) {
        r.clock = _timer->_Notime;
        r.allotted = _timer->_tempTime;
    }
    r.xp = LevelTimer::earningXP;
    r.coins = CoinManager::coin - coinsAtStart_;
    r.balance = CoinManager::coin;
    if (outcome_ == Outcome::Crashed && _level) {
        // The AI train takes precedence when both are recorded; with neither, the report's hit
        // stays empty.
        const engine::Object* hit = _level->_hittedAITrain ? _level->_hittedAITrain.get() : _level->_hittedObj.get();
        if (hit) r.hit = hit->name();
    }
    // A platform whose reference has become empty still counts here, but not among the stops made.
    r.stops = int(platforms_.size());
    // A platform switches itself off once its stop is made.
    r.stopsMade = int(std::count_if(platforms_.begin(), platforms_.end(),
                                    [](const auto& p) { return p && !p->activeInHierarchy(); }));
    return r;
}

// ---- the cab ----

bool Autopilot::cabShown() const {
    // The HUD's cab panel stays at scale 0 until the pantograph is up.
    return !_level || !_level->_gamePlayPanel || _level->_gamePlayPanel->localScale().x > 0;
}

void Autopilot::raisePantograph() {
    // Tried on each update while the cab is hidden, so a button that appears later is still
    // pressed.
    if (!_level || !_level->_pantoButton || !_level->_pantoButton->activeInHierarchy()) return;
    if (auto* button = _level->_pantoButton->getComponent<engine::Button>()) button->click();
}

void Autopilot::holdBrake(bool on) {
    // Compares with the cab's own _BreakON, not a private copy, so repeated commands press nothing
    // twice and a change made elsewhere is still corrected.
    if (on && !_cab->_BreakON) _cab->PowerBreakbuttonDown();
    if (!on && _cab->_BreakON) _cab->PowerBreakbuttonUp();
}

void Autopilot::holdHorn(bool on) {
    // The horn's state is kept in hornHeld_, so each press is followed by one release before the
    // next press.
    if (!_sound || on == hornHeld_) return;
    hornHeld_ = on;
    if (on)
        _sound->HornPressedON();
    else
        _sound->HornPressedOFF();
}

void Autopilot::act(const autopilot::DriveCommand& command) {
    holdHorn(command.horn);
    holdBrake(command.brake);
    // While braking, the lever stays where it was.
    if (command.brake) return;
    engine::Slider& throttle = *_cab->_mySpeedSlider;
    // The cab locks the lever while the train changes direction.
    if (!throttle.enabled()) return;
    // Rounds down to a whole step, so 13.8 asks for 13.5 rather than 14; the slider's range is
    // applied last.
    const float want = std::clamp(std::floor(command.speed / kThrottleStep) * kThrottleStep, throttle.minValue,
                                  throttle.maxValue);
    // Changes under one step are ignored, except a request for 0, which must still close a lever
    // standing at 0.3.
    if (std::abs(throttle.value() - want) >= kThrottleStep || (want == 0 && throttle.value() > 0))
        throttle.setValue(want);
}

// ---- reading ----

int Autopilot::shownLimit() const {
    int limit = 0;
    // An unreadable text or a limit of 0 falls back to the rule's own value.
    return leadingNumber(_limitText.get(), limit) && limit > 0 ? limit : SpeedLimitDefined::_currentSpeedLimit;
}

float Autopilot::shownSpeed() const {
    int kmh = 0;
    // One u/s shows as 3 km/h, so a reading of 120 gives 40 u/s; without a readable number the
    // body's speed is used.
    return leadingNumber(_cab->_speed.get(), kmh) ? kmh / 3.0f : _cab->_engineRigidbody->speed();
}

float Autopilot::frontReach() const {
    const engine::Object& engine = _cab->_engineRigidbody->object();
    const auto* box = engine.getComponent<engine::BoxCollider>();
    if (!box) return 10;
    const float scale = std::abs(engine.lossyScale().z);
    // The centre's offset is added whichever way it points, so the reach is not underestimated:
    // size 20, centre -2 and scale 1 give 12.
    return (0.5f * box->size().z + std::abs(box->center().z)) * scale;
}

int Autopilot::travelDirection() const {
    const Track* piece = _cab->_selectedTrainCart.front()->CurrentTrack();
    using Direction = Track::SpeedAndForce::ActDirection;
    // A piece without acceleration data counts as forward.
    return piece && piece->acceleration && piece->acceleration->direction == Direction::Backward ? -1 : 1;
}

void Autopilot::drive(float dt) {
    const engine::Rigidbody& body = *_cab->_engineRigidbody;
    const float v = body.speed();
    // Sampled before act changes the controls, so the meter gets the brake state that goes with
    // the elapsed dt.
    meter_.sample(_cab->_BreakON, v, dt);
    Track* piece = _cab->_selectedTrainCart.front()->CurrentTrack();
    if (!piece) {
        holdBrake(true);  // off the rails: nothing to read, nothing to steer
        return;
    }
    autopilot::DriveState state;
    state.speed = v;
    state.shownSpeed = shownSpeed();
    state.limit = shownLimit();
    // Planning below the estimate leaves a margin: 0.5 plans with 0.4, while 2.5 would give 2.0
    // and is capped at 1.5.
    state.deceleration = std::min(kHighestPlanned, kPlannedShare * meter_.estimate());
    state.frontReach = frontReach();
    // The gap between decisions delays a response too, so a dt of 0.1 makes 0.4 s.
    state.reaction = kReaction + dt;
    state.braking = _cab->_BreakON;
    state.ignoreRedSignals = ignoreRedSignals;
    // Far enough to stop from this speed, with room to spare.
    const float horizon = std::max(kMinHorizon, 1.5f * v * v / (2 * state.deceleration));
    // At 40 u/s with 0.4 planned, the horizon is 1.5 * 1600 / 0.8 = 3000 u; at 15 u/s the formula
    // gives about 422, so kMinHorizon applies.
    const auto ahead = route_.look(*piece, travelDirection(), body.object().position(), horizon);
    autopilot::DriveCommand command = autopilot::DrivePlan::decide(ahead, state);
    // A brake test soon after moving off, as drivers make one: until the brake has been measured the planning
    // rests on a cautious guess.
    if (meter_.windows() == 0 && v >= kBrakeTestSpeed) brakeTest_ = true;
    // Comes after the line that starts the test, and ends it once a measurement exists or the
    // train is too slow to give one.
    if (meter_.windows() > 0 || v < autopilot::BrakingMeter::kMinSpeed) brakeTest_ = false;
    // The test can only add braking; it never releases a brake the plan asks for.
    if (brakeTest_) command.brake = true;
    act(command);
    logNow(ahead, state, command);
}

void Autopilot::logNow(const std::vector<autopilot::Marker>& ahead, const autopilot::DriveState& state,
                       const autopilot::DriveCommand& command) {
    // nextLog_ starts at 0, so the first decision logs at once.
    if (engine::Time::time() < nextLog_) return;
    nextLog_ = engine::Time::time() + kLogInterval;
    std::string line = "Autopilot: " + std::to_string(std::lround(state.speed * 3)) + " km/h (shown " +
                       std::to_string(std::lround(state.shownSpeed * 3)) + ", limit " + std::to_string(state.limit) +
                       "), asks " + std::to_string(std::lround(command.speed * 3)) + " km/h" +
                       (command.brake ? ", braking" : "") + ", planned braking " + std::to_string(state.deceleration);
    if (!ahead.empty()) {
        const autopilot::Marker& m = ahead.front();
        line += "; next " + markerName(m) + " at " + std::to_string(std::lround(m.begin)) + " u";
    }
    engine::Log::debug(line);
}
