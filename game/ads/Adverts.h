#pragma once
// Adverts — the advert requests the level makes at its exits, its station stops and after a crash. The level
// controller and the station stops call these; by default they go to the advert components (the rules of
// ShowInterstitialScript and ShowRewardedVideoScript, over the installed advert SDK). Tests of the level
// install a recorder instead.
#include <string>

class Adverts {
public:
    virtual ~Adverts() = default;

    // A full-screen advert now (the way home from a level, a completed station stop).
    virtual void showInterstitial() = 0;
    // The scene-change request of retry and next journey, which alternates an interstitial and a video.
    virtual void showSceneChangeAdvert() = 0;
    // A rewarded video; once watched to its end, its reward of `rewardType` ("Continue": the second chance)
    // is granted through RewardDispatch.
    virtual void showRewardedVideo(const std::string& rewardType) = 0;

    // The installed implementation (the advert components when none is).
    static Adverts& current();
    // Installs `adverts` (kept by the caller, who uninstalls it with nullptr before it goes).
    static void install(Adverts* adverts);
};

// The default: the advert components' rules.
class ComponentAdverts : public Adverts {
public:
    void showInterstitial() override;
    void showSceneChangeAdvert() override;
    void showRewardedVideo(const std::string& rewardType) override;
};
