#include "game/ads/Adverts.h"

#include "game/ads/RewardDispatch.h"

namespace {

ImmediateRewards standIn;
Adverts* installed = nullptr;

}  // namespace

Adverts& Adverts::current() { return installed ? *installed : standIn; }

void Adverts::install(Adverts* adverts) { installed = adverts; }

void ImmediateRewards::showRewardedVideo(const std::string& rewardType) { RewardDispatch::grant(rewardType); }
