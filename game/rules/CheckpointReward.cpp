/*
 * Adds kXP to the level timer and the stored total, then kCoins to the wallet and its preference
 * key.
 */
#include "game/rules/CheckpointReward.h"

#include "game/data/CoinManager.h"
#include "game/data/PrefKeys.h"
#include "game/level/LevelTimer.h"

namespace CheckpointReward {

void pay(LevelTimer* timer) {
    if (timer) timer->AddEarningXP(kXP);
    Pref::add(Keys::TOTAL_EARNED_XP, kXP);
    CoinManager::earn(kCoins);
    Pref::add(Keys::Coin, kCoins);
}

}  // namespace CheckpointReward
