/*
 * Shows or hides the double-coin button at each enabling and passes its press on to the live
 * rewarded-video component.
 */
#include "game/ads/DoubleCoinOffer.h"

#include "engine/core/Log.h"
#include "engine/platform/ads/AdService.h"
#include "game/ads/ShowRewardedVideoScript.h"

void DoubleCoinOffer::onEnable() {
    if (!DoubleCoinButton) return;
    // Checked only here, so a video that loads later does not make this class show the button
    // before the next enabling.
    const bool ready = ShowRewardedVideoScript::Instance && engine::AdService::current().isRewardedVideoLoaded();
    DoubleCoinButton->setActive(ready);
}

void DoubleCoinOffer::WatchForDoubleCoins() {
    ShowRewardedVideoScript* videos = ShowRewardedVideoScript::Instance.get();
    if (!videos) {
        engine::Log::warning("adverts: no rewarded-video component in this run; double coins cannot be offered");
        return;
    }
    videos->Watch_DoubleCoins();
}
