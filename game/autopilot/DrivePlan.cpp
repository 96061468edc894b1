#include "game/autopilot/DrivePlan.h"

#include <algorithm>
#include <cmath>

namespace autopilot {

float DrivePlan::brakingSpeed(float distance, float target, float deceleration) {
    return std::sqrt(target * target + 2 * deceleration * std::max(0.0f, distance));
}

bool DrivePlan::stopPoint(const Marker& m, const DriveState& state, float& at) {
    switch (m.kind) {
        case MarkerKind::Platform:
        case MarkerKind::Destination:
            at = (m.begin + m.end) / 2;
            return true;
        case MarkerKind::Signal:
            if (!m.red || state.ignoreRedSignals) return false;
            at = m.begin - state.frontReach - kSignalClearance;
            return true;
        case MarkerKind::Block:
            at = m.begin - state.frontReach - kBlockClearance;
            return true;
        case MarkerKind::LimitSign:
        case MarkerKind::Crossing:
            return false;
    }
    return false;
}

DriveCommand DrivePlan::decide(const std::vector<Marker>& ahead, const DriveState& state) {
    DriveCommand c;
    // What the train covers before the brake or the throttle answers counts as distance already gone.
    const float lost = state.speed * state.reaction;
    const float a = state.deceleration;
    float command = state.limit / 3.0f - kLimitMargin;
    bool stopping = false;
    float nearestStop = 0;
    for (const Marker& m : ahead) {
        if (m.kind == MarkerKind::Crossing && m.begin <= kHornReach) c.horn = true;
        if (m.kind == MarkerKind::LimitSign) {
            const float target = m.limit / 3.0f - kLimitMargin;
            command = std::min(command, brakingSpeed(m.begin - state.frontReach - kSignLead - lost, target, a));
            continue;
        }
        float at = 0;
        if (!stopPoint(m, state, at)) continue;
        if (!stopping || at < nearestStop) nearestStop = at;
        stopping = true;
    }
    if (stopping) {
        if (nearestStop <= kAtStop) {
            c.atStop = c.brake = true;
            c.speed = 0;
            return c;
        }
        // The curve ends in a creep, so the train closes the last metres instead of stopping short.
        command = std::min(command, std::max(kCreepSpeed, brakingSpeed(nearestStop - lost, 0, a)));
    }
    c.speed = std::max(0.0f, command);
    // The speedometer is what the limits judge, so a lagging display counts as speed too.
    const float judged = std::max(state.speed, state.shownSpeed);
    c.brake = judged > c.speed + (state.braking ? kBrakeOff : kBrakeOn);
    return c;
}

}  // namespace autopilot
