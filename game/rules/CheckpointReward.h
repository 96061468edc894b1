#pragma once
// The reward of a trackside checkpoint kept: a speed zone driven within its limit, a red signal waited at.
// 100 XP for the level (shown at once) and for the player's total, and 1000 coins.
class LevelTimer;

namespace CheckpointReward {

inline constexpr int kXP = 100;
inline constexpr int kCoins = 1000;

// Pays the reward; `timer` (the level's "Level Time and XP") may be missing, then only the stored totals grow.
// The coins go into the wallet's balance as well as into "Coin": a running wallet writes its balance over the
// key every frame, so a reward written only to the key would be lost.
void pay(LevelTimer* timer);

}  // namespace CheckpointReward
