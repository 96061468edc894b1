/*
 * Passes one registry through each subsystem's registration function in turn, so their types end
 * up in the same place. A new subsystem needs both its include and its call added here for its
 * types to join them.
 */
#include "game/registry.h"

#include "engine/core/Serialization.h"
#include "game/ads/AdsRegistry.h"
#include "game/autopilot/AutopilotRegistry.h"
#include "game/content/ContentRegistry.h"
#include "game/data/DataRegistry.h"
#include "game/driving/DrivingRegistry.h"
#include "game/level/LevelRegistry.h"
#include "game/menu/MenuRegistry.h"
#include "game/presentation/PresentationRegistry.h"
#include "game/rules/RulesRegistry.h"
#include "game/track/TrackRegistry.h"

// Each game subsystem registers its types in its own function; call them here.
void registerGameTypes(engine::TypeRegistry& registry) {
    registerDataTypes(registry);
    Oxbrin::Track::registerTrackTypes(registry);
    registerDrivingTypes(registry);
    registerPresentationTypes(registry);
    registerContentTypes(registry);
    registerLevelTypes(registry);
    registerRulesTypes(registry);
    registerAdsTypes(registry);
    registerAutopilotTypes(registry);
    registerMenuTypes(registry);
}
