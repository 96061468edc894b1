/*
 * Binds the names used in scene files to the ad and achievement behaviours, their fields and the
 * operations that widget events can call. The quoted names are the contract with those files:
 * renaming a C++ member is harmless as long as its string stays the same.
 */
#include "game/ads/AdsRegistry.h"

#include "engine/core/Serialization.h"
#include "engine/ui/Text.h"
#include "game/ads/AchievementList.h"
#include "game/ads/RewardedVideoOffer.h"
#include "game/ads/ShowBannerScript.h"
#include "game/ads/ShowInterstitialScript.h"
#include "game/ads/ShowRewardedVideoScript.h"
#include "game/ads/VideoAdScript.h"

void registerAdsTypes(engine::TypeRegistry& r) {
    using I = ShowInterstitialScript;
    // The operation names start with a capital while the methods do not; scenes use the quoted
    // form.
    r.type<I>("ShowInterstitialScript")
        .op("ShowOnlyInst", &I::showOnlyInst)
        .op("LoadInterstitialButtonClicked", &I::loadInterstitialButtonClicked)
        .op("ShowInterstitialButtonClicked", &I::showInterstitialButtonClicked);
    using V = ShowRewardedVideoScript;
    // The cast picks the ShowVideoAds that takes no arguments, because an overloaded name has no
    // single address to pass.
    r.type<V>("ShowRewardedVideoScript")
        .field("RewardType", &V::RewardType)
        .op("ShowVideoAds", static_cast<void (V::*)()>(&V::ShowVideoAds))
        .op("Watch_Coin", &V::Watch_Coin)
        .op("Watch_Continue", &V::Watch_Continue)
        .op("ShowRewardedVideoButtonClicked", &V::ShowRewardedVideoButtonClicked)
        .op("RewerdNew", &V::RewerdNew);
    // Has no fields or operations, so scenes can only attach it.
    r.type<ShowBannerScript>("ShowBannerScript");
    r.type<VideoAdScript>("VideoAdScript").op("ShowAd", &VideoAdScript::ShowAd).op("ShowRewardedAd", &VideoAdScript::ShowRewardedAd);
    r.type<AchievementList>("AchievementList")
        .field("_playerName", &AchievementList::_playerName)
        .field("_rows", &AchievementList::_rows)
        .op("Show", &AchievementList::Show)
        .op("Hide", &AchievementList::Hide);
    r.type<RewardedVideoOffer>("RewardedVideoOffer")
        .field("OfferButton", &RewardedVideoOffer::OfferButton)
        .field("RewardType", &RewardedVideoOffer::RewardType)
        .op("WatchRewardedVideo", &RewardedVideoOffer::WatchRewardedVideo);
}
