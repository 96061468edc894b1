/*
 * Runs the level clock, the XP total and the next-stop distance. start() loads the journey's award
 * values and stop markers; after that each lateUpdate advances the clock, measures the distance to
 * the current marker and moves the target on once it is near. The flags of LevelComplete and
 * LevelFail hold the clock but not the distance measurement.
 */
#include "game/level/LevelTimer.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/data/PrefKeys.h"
#include "game/level/LevelComplete.h"
#include "game/level/LevelFail.h"
#include "game/level/LevelTexts.h"

namespace {

struct JourneyAward {
    float time;  // s
    float xp;
    int money;   // coins
};

// Journeys 1..8.
constexpr std::array<JourneyAward, 8> kAwards{{
    {420, 500, 10000},
    {480, 600, 20000},
    {540, 1000, 30000},
    {540, 1500, 40000},
    {900, 2100, 45000},
    {900, 2800, 55000},
    {540, 3500, 60000},
    {540, 3500, 70000},
}};

}  // namespace

void LevelTimer::start() {
    selectedStop = 0;
    _Notime = 0;
    earningXP = 0;
    showXP();
    // Has to run before the caption is written, because it fills in the _tempTime that the caption
    // reads.
    GivenLevelTime();
    // The player sees what the clock runs against.
    if (_levelShowAllottedTime && _tempTime > 0) _levelShowAllottedTime->setText("TIME / " + LevelTexts::clock(_tempTime));
    _playerEngine = scene().findWithTag("player_engine");
    if (!_playerEngine) engine::Log::warning("Level Time and XP: no object tagged player_engine; no next-stop distance");
    SelectedNextStopList();
    if (_CalculateDis.empty()) {
        engine::Log::warning("Level Time and XP: journey " + std::to_string(Pref::get(Keys::SELECTED_JOURNEY)) +
                             " has no stop markers; no next-stop distance");
        return;
    }
    _targetStop = _CalculateDis.front().get();
}

void LevelTimer::GivenLevelTime() {
    const int journey = Pref::get(Keys::SELECTED_JOURNEY);
    if (journey < 1 || journey > int(kAwards.size())) return;
    const JourneyAward& a = kAwards[std::size_t(journey - 1)];
    _assignLevelTime = _tempTime = a.time;
    _assignLevelXP = _tempXP = a.xp;
    _rewardMoney = a.money;
}

void LevelTimer::SelectedNextStopList() {
    const int journey = Pref::get(Keys::SELECTED_JOURNEY);
    if (journey < 1 || journey > 16) return;
    const Markers* lists[] = {&_nextLevelObjectHP, &_nextLevelObjectHM, &_nextLevelObjectPL, &_nextLevelObjectLP,
                              &_nextLevelObjectHL, &_nextLevelObjectLH, &_nextLevelObjectDA, &_nextLevelObjectAD};
    // Journeys 9 to 16 run over the lists of 1 to 8 again: journey 10 gives (10 - 1) % 8 = 1, the
    // HM markers.
    const Markers& list = *lists[(journey - 1) % 8];
    // Adds to the end, so markers already in the list stay in front and a second call would put
    // the route in twice.
    _CalculateDis.insert(_CalculateDis.end(), list.begin(), list.end());
}

void LevelTimer::AddEarningXP(int earnXP) {
    earningXP += float(earnXP);
    showXP();
}

void LevelTimer::showXP() {
    if (_LevelShowXPValue) _LevelShowXPValue->setText(LevelTexts::plainNumber(earningXP));
}

void LevelTimer::lateUpdate() {
    advanceClock();
    measureNextStop();
}

void LevelTimer::advanceClock() {
    if (LevelComplete::_levelCompleted || LevelFail::_levelFailed) return;
    _Notime += engine::Time::deltaTime();
    if (_LevelShowTimeValue) _LevelShowTimeValue->setText(LevelTexts::clock(_Notime));
}

void LevelTimer::measureNextStop() {
    if (!_playerEngine || _CalculateDis.empty()) return;
    // Stays 0 once the list is used up, so the display then reads "0 km".
    float d = 0;
    if (selectedStop < int(_CalculateDis.size())) {
        // A marker removed from the scene counts as reached, so the list still runs to its end.
        d = _targetStop ? glm::distance(_playerEngine->position(), _targetStop->position()) : 0;
        _nextStop = d;
        // At most one marker is passed per frame. With three markers, reaching the last one raises
        // selectedStop to 3: _targetStop keeps its old value, since index 3 does not exist, and
        // later frames take the else branch.
        if (d <= kStopReachedDistance) {
            ++selectedStop;
            if (selectedStop < int(_CalculateDis.size())) _targetStop = _CalculateDis[std::size_t(selectedStop)].get();
        }
    } else {
        _nextStop = 0;
    }
    // On the frame the target moves on, the old stop's distance is still shown.
    if (_levelShowNextStop) _levelShowNextStop->setText(LevelTexts::km(d));
}
