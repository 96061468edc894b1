#include "game/ads/RewardDispatch.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/data/CoinManager.h"
#include "game/level/GameController.h"

namespace RewardDispatch {

namespace {

GameController* levelController() {
    engine::Runtime* runtime = engine::Runtime::currentOrNull();
    engine::Object* holder = runtime ? runtime->activeScene().find("GameController") : nullptr;
    return holder ? holder->getComponent<GameController>() : nullptr;
}

}  // namespace

void grant(const std::string& rewardType) {
    if (rewardType == kMenuCoins) {
        CoinManager::coin += kMenuCoinReward;
        return;
    }
    if (rewardType != "Continue" && rewardType != kDoubleCoins) return;
    GameController* controller = levelController();
    if (!controller) {
        engine::Log::info(rewardType + " reward: no level controller in this scene; nothing to grant");
        return;
    }
    if (rewardType == "Continue") {
        // A scene-change video grants the kind set last, which may be "Continue" on a run that has not
        // crashed: reviving it would throw a running train into reverse.
        if (!controller->_crashPanel || !controller->_crashPanel->activeInHierarchy()) {
            engine::Log::info("Continue reward: the run has not crashed; nothing to revive");
            return;
        }
        controller->WatchRespwanVideo();
        return;
    }
    if (!controller->DoubleCoinButton || !controller->DoubleCoinButton->activeInHierarchy()) {
        engine::Log::info("DoubleCoins reward: the completion panel no longer offers double coins");
        return;
    }
    controller->AfterWatchVideoDoubleCoin();
}

}  // namespace RewardDispatch
