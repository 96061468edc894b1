#pragma once
// ShowRewardedVideoScript — rewarded-video requests and the reward dispatch. One instance serves the whole
// run: the first to wake survives scene loads, and any later one destroys its own object as it wakes.
//
// RewardType says what the next reward grants ("Continue": the second chance after a crash; see
// RewardDispatch). It keeps its value after a reward, so a later video asked for without a kind (the
// scene-change alternation) grants the kind set last.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/platform/ads/AdService.h"

class ShowRewardedVideoScript : public engine::Behaviour {
public:
    static inline engine::Ref<ShowRewardedVideoScript> Instance;  // the live instance
    std::string RewardType;  // empty until first set

    void awake() override;
    void onDestroy() override;

    // Unless adverts are off: a rewarded video if one is loaded, else an interstitial.
    void ShowVideoAds();
    // Sets the reward kind, then a rewarded video if one is loaded, else nothing. Ignores Noads: the player
    // asked for this video.
    void ShowVideoAds(const std::string& rewardType);
    void Watch_Coin() { ShowVideoAds("Cash"); }
    void Watch_Continue() { ShowVideoAds("Continue"); }
    // A rewarded video if one is loaded, for the kind already set.
    void ShowRewardedVideoButtonClicked();
    // Grants RewardType.
    void RewerdNew();

    void onRewardedEvent(engine::AdEvent kind, const std::string& error);

private:
    bool showIfLoaded();
};
