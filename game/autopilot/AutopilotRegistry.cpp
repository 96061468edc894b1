/*
 * Ties the type name "Autopilot" and six of its field names to pointers to the members, so the
 * registry can reach a field by its text; renaming a member leaves its string unchanged.
 */
#include "game/autopilot/AutopilotRegistry.h"

#include "engine/core/Serialization.h"
#include "engine/ui/Text.h"
#include "game/autopilot/Autopilot.h"
#include "game/driving/SpeedController.h"
#include "game/level/GameController.h"
#include "game/level/LevelTimer.h"
#include "game/presentation/SoundManager.h"

void registerAutopilotTypes(engine::TypeRegistry& r) {
    using A = Autopilot;
    r.type<A>("Autopilot")
        .field("ignoreRedSignals", &A::ignoreRedSignals)
        .field("_cab", &A::_cab)
        .field("_level", &A::_level)
        .field("_timer", &A::_timer)
        .field("_limitText", &A::_limitText)
        .field("_sound", &A::_sound);
}
