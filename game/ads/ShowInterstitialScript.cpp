/*
 * Requests interstitials and alternates them with rewarded videos at scene changes, using static
 * state shared by all instances. awake copies the flag that both request methods test first.
 */
#include "game/ads/ShowInterstitialScript.h"

#include "engine/core/Log.h"
#include "game/ads/ShowRewardedVideoScript.h"
#include "game/data/PrefKeys.h"

void ShowInterstitialScript::awake() { Noads = Pref::get(Keys::Noads); }

void ShowInterstitialScript::ShowOnlyInst() {
    if (Noads != 0) return;
    engine::AdService& ads = engine::AdService::current();
    ads.showInterstitial();
    ads.setInterstitialCallback(&ShowInterstitialScript::onInterstitialEvent);
}

void ShowInterstitialScript::ShowInterstitialButtonClicked() {
    if (Noads != 0) return;
    adcountnew += 1;
    // From 0, the first request shows an interstitial and leaves 1; the second makes 2 and takes
    // the video turn.
    if (adcountnew == 1) {
        ShowOnlyInst();
        return;
    }
    if (adcountnew == 2) {
        if (ShowRewardedVideoScript* videos = ShowRewardedVideoScript::Instance.get())
            videos->ShowVideoAds();
        else
            engine::Log::info("adverts: no rewarded-video component in this run; the video turn passes");
        // Reset even when no component took the turn; otherwise the count would pass 2 and neither
        // branch would run again.
        adcountnew = 0;
    }
}

void ShowInterstitialScript::onInterstitialEvent(engine::AdEvent kind, const std::string& error) {
    engine::Log::info("interstitial event " + std::to_string(int(kind)) + (error.empty() ? "" : ": " + error));
}
