#pragma once
// What a watched rewarded video grants, by its reward type.
#include <string>

namespace RewardDispatch {

// The completion panel's double-coin offer, and the menu's coin offer.
inline const std::string kDoubleCoins = "DoubleCoins", kMenuCoins = "MenuCoins";
inline constexpr int kMenuCoinReward = 1000;  // coins a watched "MenuCoins" video adds to the wallet

// "Continue": the running level's second chance (the level controller on "GameController") while its crash
// panel shows; outside a level, or in a run that has not crashed, there is nothing to revive. "DoubleCoins": the level controller's double coins, only while the completion
// panel still offers them (its double-coin button shows), so a later video of the same kind cannot pay again.
// "MenuCoins": 1000 coins into the wallet's balance, wherever the video was watched. "Cash" and any other type
// grant nothing.
void grant(const std::string& rewardType);

}  // namespace RewardDispatch
