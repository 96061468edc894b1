#pragma once
// Autopilot — a driver for the player's train that uses only what a player has: the throttle slider, the brake
// button and the direction buttons of the cab (through the operations the HUD binds to them), the pantograph
// button, and what can be read: the limit and the speedometer on the HUD, the signs, signals and platforms
// standing on the line ahead (RouteAhead). It keeps every limit with braking curves planned from the braking it
// measures (BrakingMeter, DrivePlan; a brake test after moving off gives the first figure), waits at red signals until they clear, stands at each station until the
// passengers are on board, sounds the horn through road crossings and comes to rest in the destination.
//
// It also judges the run: completed, crashed (a crash or a missed stop), or timed out when the level clock
// reaches twice the allotted time (kNoAllottedTime s on a journey without one). Once the run has ended it
// leaves the controls alone; `finished` turns true kEndPause s later, so the end panel has come up.
//
// `railcab --autodrive` adds one to the driving scene; tests and benchmarks use it the same way.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/autopilot/AutopilotTypes.h"
#include "game/autopilot/BrakingMeter.h"
#include "game/autopilot/DrivePlan.h"
#include "game/autopilot/RouteAhead.h"

namespace engine {
class Rigidbody;
class Text;
}  // namespace engine
namespace Oxbrin::Track {
class TrackCart;
}
class GameController;
class LevelTimer;
class SoundManager;
class SpeedController;

// What the autopilot reports of a run.
struct AutopilotReport {
    autopilot::Outcome outcome = autopilot::Outcome::Running;
    float clock = 0;     // s, the level clock
    float allotted = 0;  // s allotted to the journey (0: none)
    float xp = 0;        // XP earned in the level
    int coins = 0;       // coins earned in the level
    int balance = 0;     // coins held now
    int stopsMade = 0;   // station stops completed
    int stops = 0;       // station stops of the journey
    std::string hit;     // after a crash: the AI train's car or the block that was hit, as the level recorded it
};

class Autopilot : public engine::Behaviour {
public:
    static constexpr float kStartingDeceleration = 0.5f;  // u/s², assumed until the brake has been measured
    static constexpr float kBrakeTestSpeed = 15;          // u/s at which the brake is tried once, to measure it
    static constexpr float kPlannedShare = 0.8f;          // of the measured braking, planned with
    static constexpr float kHighestPlanned = 1.5f;        // u/s²: the speedometer falls no faster when braking
    static constexpr float kMinHorizon = 600;             // u looked ahead at least
    static constexpr float kReaction = 0.3f;              // s a driver takes, besides the time between decisions
    static constexpr float kDecisionInterval = 0.1f;      // s between looks at the route and moves of the controls
    static constexpr float kThrottleStep = 0.5f;          // u/s: smaller changes leave the lever where it is
    static constexpr float kNoAllottedTime = 1800;        // s: the run's end on a journey without allotted time
    static constexpr float kEndPause = 2.5f;              // s from the run's end to `finished`
    static constexpr float kLogInterval = 5;              // s between debug lines

    // --- scene ---
    bool ignoreRedSignals = false;  // drive through red signals as if they were clear (to show what happens)

    // --- found at start-up ---
    engine::Ref<::SpeedController> _cab;       // "Speed Controller"
    engine::Ref<GameController> _level;        // "GameController"
    engine::Ref<LevelTimer> _timer;            // "Level Time and XP"
    engine::Ref<engine::Text> _limitText;      // tagged "speed_limit_value"
    engine::Ref<SoundManager> _sound;          // "Sound Manager All Sources": the horn button's operations

    void start() override;
    void update() override;

    // The run so far, or as it ended.
    AutopilotReport report() const;
    // The run has ended and its end panel has had time to come up.
    bool finished() const;
    // false when the scene has nothing to drive (no cab, train or route); the autopilot then does nothing.
    bool ready() const;

private:
    void judge();
    bool cabShown() const;
    void raisePantograph();
    void drive(float dt);
    void act(const autopilot::DriveCommand& command);
    void holdBrake(bool on);
    void holdHorn(bool on);
    int shownLimit() const;          // km/h, from the HUD
    float shownSpeed() const;        // u/s, from the speedometer
    float frontReach() const;        // u from the locomotive's centre to its front
    int travelDirection() const;     // along the locomotive's piece: +1 or -1
    void countStops();
    // A debug line every kLogInterval s: speeds, limit, what is asked for and the next marker.
    void logNow(const std::vector<autopilot::Marker>& ahead, const autopilot::DriveState& state,
                const autopilot::DriveCommand& command);

    autopilot::RouteAhead route_;
    autopilot::BrakingMeter meter_{kStartingDeceleration};
    autopilot::Outcome outcome_ = autopilot::Outcome::Running;
    double endedAt_ = 0;             // s, game time the run ended
    double nextLog_ = 0;             // s, game time of the next debug line
    int coinsAtStart_ = 0;
    bool forwardPressed_ = false;
    bool hornHeld_ = false;
    float sinceDecision_ = 0;        // s since the last decision
    bool brakeTest_ = false;         // braking to measure the brake, until a measurement is in
    bool stopsCounted_ = false;
    std::vector<engine::Ref<engine::Object>> platforms_;  // the journey's station platforms
};
