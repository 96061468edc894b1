#pragma once
// SpeedLimitDefined — a speed-limit sign: an invisible trigger beside the track whose object name is the limit
// it sets, in km/h ("60"). When the player's locomotive passes it, the limit in force becomes the sign's and the
// HUD's limit text (tagged "speed_limit_value") shows it; if the shown speed never went over the old limit since
// the last sign, the zone just driven earns its reward (CheckpointReward). Each sign fires once.
//
// The two limits are shared by every sign and read by the cab's speeding check (SpeedController): while they
// are equal nothing is counted and no sign acts, so a line must never put a sign of the limit already in force.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}
class LevelTimer;
class SpeedController;

class SpeedLimitDefined : public engine::Behaviour {
public:
    // --- found at start-up ---
    engine::Ref<engine::Text> _speedLimitValue;        // the HUD's limit text, tagged "speed_limit_value"
    engine::Ref<LevelTimer> _levelTimerAndXp;          // "Level Time and XP"
    engine::Ref<SpeedController> _mySpeedController;   // "Speed Controller"

    // km/h; reset by every sign's start-up: previous 0, current 80 on the built-in journeys, 40 on downloaded ones.
    static inline int _previousSpeedLimit = 0;   // the limit before the last sign passed
    static inline int _currentSpeedLimit = 80;   // the limit in force

    static constexpr int kBuiltInStartLimit = 80;    // km/h, journeys below 9
    static constexpr int kDownloadedStartLimit = 40;  // km/h, journeys 9 and up

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    // The limit text, "80 km/h".
    static std::string limitText(int kmh);

private:
    void showLimit();
};
