/*
 * Polls for a rewarded video until one can be offered, then stops its own update; a press goes on
 * to the live video component with RewardType.
 */
#include "game/ads/RewardedVideoOffer.h"

#include "engine/core/Log.h"
#include "engine/platform/ads/AdService.h"
#include "game/ads/ShowRewardedVideoScript.h"

bool RewardedVideoOffer::offerIfReady() {
    // Without a button there is nothing to wait for, so true ends the polling.
    if (!OfferButton) return true;
    const bool ready = ShowRewardedVideoScript::Instance && engine::AdService::current().isRewardedVideoLoaded();
    OfferButton->setActive(ready);
    return ready;
}

// Each enabling checks afresh and polls again if no video is ready.
void RewardedVideoOffer::onEnable() { setHookActive(kUpdate, !offerIfReady()); }

void RewardedVideoOffer::update() {
    if (offerIfReady()) setHookActive(kUpdate, false);
}

void RewardedVideoOffer::WatchRewardedVideo() {
    ShowRewardedVideoScript* videos = ShowRewardedVideoScript::Instance.get();
    if (!videos) {
        engine::Log::warning("adverts: no rewarded-video component in this run; \"" + RewardType + "\" cannot be offered");
        return;
    }
    videos->ShowVideoAds(RewardType);
}
