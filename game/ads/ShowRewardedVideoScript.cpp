/*
 * Keeps one rewarded-video component for the run, asks the SDK for videos and turns its Rewarded
 * event into a grant. Every request goes through showIfLoaded; the event comes back through
 * Instance to onRewardedEvent, and RewerdNew grants the RewardType held at that moment.
 */
#include "game/ads/ShowRewardedVideoScript.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/ads/RewardDispatch.h"
#include "game/ads/ShowInterstitialScript.h"

void ShowRewardedVideoScript::awake() {
    if (Instance && Instance.get() != this) {
        scene().destroy(&object());
        return;
    }
    Instance = this;
    if (engine::Runtime* runtime = engine::Runtime::currentOrNull()) runtime->dontDestroyOnLoad(object());
}

void ShowRewardedVideoScript::onDestroy() {
    // A duplicate that destroyed itself in awake gets here too; the check keeps it from clearing
    // the survivor's Instance.
    if (Instance.get() == this) Instance = nullptr;
}

bool ShowRewardedVideoScript::showIfLoaded() {
    engine::AdService& ads = engine::AdService::current();
    if (!ads.isRewardedVideoLoaded()) return false;
    ads.showRewardedVideo();
    // The callback reaches this instance through Instance, so a reward after this one is gone grants nothing.
    ads.setRewardedCallback([](engine::AdEvent kind, const std::string& error) {
        if (ShowRewardedVideoScript* live = Instance.get()) live->onRewardedEvent(kind, error);
    });
    return true;
}

void ShowRewardedVideoScript::ShowVideoAds() {
    if (ShowInterstitialScript::Noads == 1) return;
    if (!showIfLoaded()) ShowInterstitialScript::ShowOnlyInst();
}

void ShowRewardedVideoScript::ShowVideoAds(const std::string& rewardType) {
    // Stored before the load check, so the kind stays set even when no video plays.
    RewardType = rewardType;
    if (!showIfLoaded()) engine::Log::info("adverts: no rewarded video loaded; \"" + rewardType + "\" is not offered");
}

void ShowRewardedVideoScript::ShowRewardedVideoButtonClicked() { showIfLoaded(); }

void ShowRewardedVideoScript::RewerdNew() { RewardDispatch::grant(RewardType); }

void ShowRewardedVideoScript::onRewardedEvent(engine::AdEvent kind, const std::string& error) {
    engine::Log::info("rewarded video event " + std::to_string(int(kind)) + (error.empty() ? "" : ": " + error));
    // Any other event is only logged and grants nothing.
    if (kind == engine::AdEvent::Rewarded) RewerdNew();
}
