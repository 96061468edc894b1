#pragma once
// LevelTimer — the level clock, the journey's allotted time, XP bonus and reward money, the XP earned in the
// level and the distance to the next stop; on the scene object "Level Time and XP", where the trackside
// triggers look it up. The level controller reads its values when it fills the completion panel.
//
// The clock runs on scaled time (so it holds while paused) until the level is completed or failed, and again
// after a respawn clears the failure. Next-stop distances are world units; the HUD shows km (15 u to the km).
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

class LevelTimer : public engine::Behaviour {
public:
    using Markers = std::vector<engine::Ref<engine::Object>>;

    // --- scene ---
    engine::Ref<engine::Text> _LevelShowTimeValue;  // the clock
    engine::Ref<engine::Text> _LevelShowXPValue;    // XP earned so far
    engine::Ref<engine::Text> _levelShowNextStop;   // distance to the next stop
    engine::Ref<engine::Text> _levelShowAllottedTime;  // optional: the clock's caption, with the allotted time
    // Stop markers of each route, in travel order: journeys 1 and 9 use HP, 2 and 10 HM, ... 8 and 16 AD.
    Markers _nextLevelObjectHP, _nextLevelObjectHM, _nextLevelObjectPL, _nextLevelObjectLP;
    Markers _nextLevelObjectHL, _nextLevelObjectLH, _nextLevelObjectDA, _nextLevelObjectAD;

    // --- set at start-up ---
    float _assignLevelTime = 0, _tempTime = 0;  // s allotted to the journey (0: none)
    float _assignLevelXP = 0, _tempXP = 0;      // XP bonus of the journey
    int _rewardMoney = 0;                       // coins paid at completion
    engine::Ref<engine::Object> _playerEngine;  // tagged "player_engine"
    Markers _CalculateDis;                      // the journey's stop markers

    // --- running state ---
    engine::Ref<engine::Object> _targetStop;  // the marker now aimed at
    float _nextStop = 0;                      // u to _targetStop; 0 after the last stop
    int selectedStop = 0;                     // index of _targetStop in _CalculateDis
    float _Notime = 0;                        // s, the level clock

    static inline float earningXP = 0;  // XP earned in this level; reset at every level start

    static constexpr float kStopReachedDistance = 20;  // u: within it the next marker is aimed at

    void start() override;
    void lateUpdate() override;

    // Adds `earnXP` to the level's XP and shows the new total.
    void AddEarningXP(int earnXP);
    // Allotted time, XP bonus and reward money of the selected journey 1..8; other journeys keep theirs.
    void GivenLevelTime();
    // Appends the selected journey's stop markers to _CalculateDis.
    void SelectedNextStopList();

private:
    void showXP();
    void advanceClock();
    void measureNextStop();
};
