/*
 * Routes the level's advert requests to whichever Adverts object is installed, or else to a
 * file-local ComponentAdverts that forwards them to the static interstitial operations and the
 * live rewarded-video component.
 */
#include "game/ads/Adverts.h"

#include "engine/core/Log.h"
#include "game/ads/ShowInterstitialScript.h"
#include "game/ads/ShowRewardedVideoScript.h"

namespace {

ComponentAdverts components;
// Borrowed, never deleted here; null makes current() fall back to components.
Adverts* installed = nullptr;

}  // namespace

Adverts& Adverts::current() { return installed ? *installed : components; }

void Adverts::install(Adverts* adverts) { installed = adverts; }

void ComponentAdverts::showInterstitial() { ShowInterstitialScript::ShowOnlyInst(); }

void ComponentAdverts::showSceneChangeAdvert() { ShowInterstitialScript::ShowInterstitialButtonClicked(); }

void ComponentAdverts::showRewardedVideo(const std::string& rewardType) {
    ShowRewardedVideoScript* videos = ShowRewardedVideoScript::Instance.get();
    if (!videos) {
        engine::Log::warning("adverts: no rewarded-video component in this run; \"" + rewardType + "\" cannot be offered");
        return;
    }
    videos->ShowVideoAds(rewardType);
}
