#pragma once
// What a watched rewarded video grants, by its reward type.
#include <string>

namespace RewardDispatch {

// "Continue": the running level's second chance (the level controller on "GameController"); outside a level
// there is nothing to revive. Any other type grants nothing.
void grant(const std::string& rewardType);

}  // namespace RewardDispatch
