/*
 * Binds text names to the members of two behaviours so they can be reached by name; the static
 * coin balance is not among the registered fields.
 */
#include "engine/core/Serialization.h"
#include "game/data/DataRegistry.h"
#include "game/data/CoinManager.h"
#include "game/data/LoadingScreenData.h"

void registerDataTypes(engine::TypeRegistry& registry) {
    registry.type<LoadingScreenData>("LoadingScreenData")
        .field("_tipsLine", &LoadingScreenData::_tipsLine)
        .op("ShowLoadingData", &LoadingScreenData::ShowLoadingData)
        .op("ShowTips", &LoadingScreenData::ShowTips);
    registry.type<CoinManager>("CoinManager").field("coinPrint", &CoinManager::coinPrint);
}
