#pragma once
// DrivePlan — the autopilot's decision for one moment: how fast to ask the throttle for and whether to hold the
// brake, from the markers ahead, the limit on the HUD and the train's measured braking.
//
// Every marker turns into a braking curve: the highest speed from which the train can still come down to the
// marker's speed before it, braking at the planned deceleration, after a reaction time. Limit signs ask for
// their limit a little before the sign (the speedometer is judged as the locomotive passes it); platforms and
// the destination ask for rest with the locomotive's centre at the volume's middle; a red signal and a buffer
// stop ask for rest with the locomotive's front short of them. The lowest curve wins. A road crossing close
// ahead sounds the horn. Pure logic: no scene.
#include <vector>

#include "game/autopilot/AutopilotTypes.h"

namespace autopilot {

struct DriveState {
    float speed = 0;         // u/s, the train's
    float shownSpeed = 0;    // u/s, what the speedometer shows (its km/h ÷ 3); it lags the train
    int limit = 0;           // km/h in force, as the HUD shows it
    float deceleration = 1;  // u/s², the braking planned with
    float frontReach = 10;   // u from the locomotive's centre to its front
    float reaction = 0.5f;   // s between seeing and acting
    bool braking = false;    // the brake is held now
    bool ignoreRedSignals = false;
};

struct DriveCommand {
    float speed = 0;        // u/s to ask the throttle for
    bool brake = false;     // hold the brake
    bool atStop = false;    // standing (or coming to rest) at a stop point: hold the brake until it goes
    bool horn = false;      // sound the horn: a road crossing is close ahead
};

class DrivePlan {
public:
    static constexpr float kLimitMargin = 1.0f;      // u/s kept below every limit (3 km/h)
    static constexpr float kSignLead = 30;           // u before a lower-limit sign by which its speed is reached
    static constexpr float kSignalClearance = 10;    // u the front stays short of a red signal's volume
    static constexpr float kBlockClearance = 20;     // u the front stays short of a buffer stop
    static constexpr float kAtStop = 1.5f;           // u: this close to a stop point the train stops there
    static constexpr float kCreepSpeed = 1.8f;       // u/s, the last metres to a stop point (below a station's 2 u/s)
    static constexpr float kBrakeOn = 0.5f;          // u/s over the command that puts the brake on
    static constexpr float kBrakeOff = 0.2f;         // u/s over the command below which it comes off
    static constexpr float kHornReach = 150;         // u: a crossing's zone end this close ahead sounds the horn

    // The highest speed (u/s) from which braking at `deceleration` reaches `target` within `distance` u.
    static float brakingSpeed(float distance, float target, float deceleration);

    static DriveCommand decide(const std::vector<Marker>& ahead, const DriveState& state);

private:
    // u from the locomotive's centre to where it must stand for this marker, or none when it asks for no stop.
    static bool stopPoint(const Marker& m, const DriveState& state, float& at);
};

}  // namespace autopilot
