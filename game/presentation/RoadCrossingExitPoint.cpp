#include "game/presentation/RoadCrossingExitPoint.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/data/CoinManager.h"
#include "game/data/PrefKeys.h"
#include "game/level/LevelTimer.h"
#include "game/level/SceneLookup.h"
#include "game/presentation/RewardNotice.h"
#include "game/presentation/RoadCrossingEntryPoint.h"
#include "game/presentation/SoundManager.h"

void RoadCrossingExitPoint::start() {
    _levelTimerClass = SceneLookup::component<LevelTimer>(scene(), "Level Time and XP", "RoadCrossingExitPoint");
    if (engine::Object* notice = scene().find("Reward Notice")) _rewardNotice = notice->getComponent<RewardNotice>();
}

void RoadCrossingExitPoint::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("player_engine")) return;
    RoadCrossingEntryPoint::_roadEntryPoint = false;
    if (engine::Object* zone = object().parent()) zone->setActive(false);
    if (SoundManager::_hornPlayDetact != 1) return;
    SoundManager::_hornPlayDetact = 0;
    engine::Log::info("Add 100 Coin");
    if (_levelTimerClass) _levelTimerClass->AddEarningXP(kRewardXP);
    // The running wallet writes its balance over "Coin" every frame, so the balance gets the coins as well as
    // the key (which alone would be overwritten), and the key as well as the balance (no wallet may run).
    CoinManager::earn(kRewardCoins);
    Pref::add(Keys::Coin, kRewardCoins);
    if (_rewardNotice)
        _rewardNotice->Show("Horn at the crossing! +" + std::to_string(kRewardXP) + " XP  +" +
                            std::to_string(kRewardCoins) + " coins");
}
