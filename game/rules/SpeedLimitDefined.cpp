/*
 * Turns a sign's object name into the speed limit in force and settles the zone just driven. start
 * resets the shared limits and finds the HUD text and the timer. The trigger then moves the
 * current limit into the previous one, reads the new one and shows it. The reward depends on a
 * count kept in SpeedController, which is cleared for the next zone.
 */
#include "game/rules/SpeedLimitDefined.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/data/PrefKeys.h"
#include "game/driving/SpeedController.h"
#include "game/level/LevelTimer.h"
#include "game/level/SceneLookup.h"
#include "game/rules/CheckpointReward.h"
#include "game/track/TurnArrows.h"

namespace {

// The sign's limit from its object name: decimal digits only.
bool parseLimit(const std::string& name, int& kmh) {
    // from_chars stops at the first character it cannot use: "60" passes with ptr at the end,
    // while "60 (1)" stops after the 60 and is rejected. A number too large for int fails through
    // ec.
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, kmh);
    return ec == std::errc() && ptr == end && !name.empty();
}

}  // namespace

std::string SpeedLimitDefined::limitText(int kmh) { return std::to_string(kmh) + " km/h"; }

void SpeedLimitDefined::start() {
    Oxbrin::Track::hideOwnRenderer(object());
    _previousSpeedLimit = 0;
    _currentSpeedLimit = Pref::get(Keys::SELECTED_JOURNEY) < 9 ? kBuiltInStartLimit : kDownloadedStartLimit;
    engine::Object* text = scene().findWithTag("speed_limit_value");
    _speedLimitValue = text ? text->getComponent<engine::Text>() : nullptr;
    _levelTimerAndXp = SceneLookup::component<LevelTimer>(scene(), "Level Time and XP", "SpeedLimitDefined");
    _mySpeedController = SceneLookup::component<SpeedController>(scene(), "Speed Controller", "SpeedLimitDefined");
    showLimit();
}

void SpeedLimitDefined::showLimit() {
    if (_speedLimitValue) _speedLimitValue->setText(limitText(_currentSpeedLimit));
}

void SpeedLimitDefined::onTriggerEnter(engine::Collider& other) {
    // A garbage collector's forced full collection would run here on every entry; C++ frees as it goes, so there
    // is nothing to do (docs/rules.md).
    if (!other.object().compareTag("player_engine")) return;
    if (_previousSpeedLimit == _currentSpeedLimit) return;
    if (auto* trigger = object().getComponent<engine::Collider>()) trigger->setEnabled(false);
    // Starting from 0 and 80, a sign named "60" leaves 80 and 60; a following "40" leaves 60 and
    // 40.
    _previousSpeedLimit = _currentSpeedLimit;
    int limit = 0;
    if (!parseLimit(object().name(), limit)) {
        engine::Log::error("SpeedLimitDefined: the sign \"" + object().name() + "\" is not named by its limit; no new limit");
        return;
    }
    _currentSpeedLimit = limit;
    showLimit();
    // The count is tested before it is zeroed below, while it still describes the zone just ended.
    if (SpeedController::_speedCheckPointCount == 0) {
        engine::Log::info("Add 100 xp");
        CheckpointReward::pay(_levelTimerAndXp.get());
    }
    SpeedController::_speedCheckPointCount = 0;
    engine::Log::debug("speed manager _previousSpeedLimit value ===" + std::to_string(_previousSpeedLimit));
    engine::Log::debug("speed manager _currentSpeedLimit value ===" + std::to_string(_currentSpeedLimit));
    engine::Log::debug("speed manager _speedCheckPointCount value ===" + std::to_string(SpeedController::_speedCheckPointCount));
}
