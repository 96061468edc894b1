/*
 * Looks up the level controller by object name in the active scene and starts its second chance. A
 * null runtime, object or component ends in the same log line, and other reward types return
 * silently.
 */
#include "game/ads/RewardDispatch.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/level/GameController.h"

namespace RewardDispatch {

void grant(const std::string& rewardType) {
    if (rewardType != "Continue") return;
    engine::Runtime* runtime = engine::Runtime::currentOrNull();
    engine::Object* holder = runtime ? runtime->activeScene().find("GameController") : nullptr;
    GameController* controller = holder ? holder->getComponent<GameController>() : nullptr;
    if (!controller) {
        engine::Log::info("Continue reward: no level controller in this scene; nothing to revive");
        return;
    }
    controller->WatchRespwanVideo();
}

}  // namespace RewardDispatch
