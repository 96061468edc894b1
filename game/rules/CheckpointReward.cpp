#include "game/rules/CheckpointReward.h"

#include "game/data/CoinManager.h"
#include "game/data/PrefKeys.h"
#include "game/level/LevelTimer.h"

namespace CheckpointReward {

void pay(LevelTimer* timer) {
    if (timer) timer->AddEarningXP(kXP);
    Pref::set(Keys::TOTAL_EARNED_XP, Pref::get(Keys::TOTAL_EARNED_XP) + kXP);
    CoinManager::coin += kCoins;
    Pref::set(Keys::Coin, Pref::get(Keys::Coin) + kCoins);
}

}  // namespace CheckpointReward
