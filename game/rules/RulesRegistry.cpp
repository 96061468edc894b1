#include "game/rules/RulesRegistry.h"

#include "engine/core/Serialization.h"
#include "engine/ui/Text.h"
#include "game/driving/SpeedController.h"
#include "game/level/LevelTimer.h"
#include "game/rules/SpeedLimitDefined.h"

namespace {

void registerCheckpoints(engine::TypeRegistry& r) {
    using S = SpeedLimitDefined;
    r.type<S>("SpeedLimitDefined")
        .field("_speedLimitValue", &S::_speedLimitValue)
        .field("_levelTimerAndXp", &S::_levelTimerAndXp)
        .field("_mySpeedController", &S::_mySpeedController);
}

}  // namespace

void registerRulesTypes(engine::TypeRegistry& registry) { registerCheckpoints(registry); }
