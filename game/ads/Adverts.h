#pragma once
// Adverts — the advert requests the game makes at its scene changes and for its rewards. The level controller,
// the station stops and the menus call these; an implementation shows the adverts and reports a watched
// rewarded video's reward through RewardDispatch::grant().
//
// Until an advert network is connected the installed one is the stand-in: it shows nothing and grants every
// reward at once, so the second chance after a crash can be played.
#include <string>

class Adverts {
public:
    virtual ~Adverts() = default;

    // A full-screen advert now (the way home from a level, a completed station stop).
    virtual void showInterstitial() = 0;
    // The scene-change request of retry and next journey, which alternates an interstitial and a video.
    virtual void showSceneChangeAdvert() = 0;
    // A rewarded video; once watched, its reward of `rewardType` ("Continue": the second chance) is granted.
    virtual void showRewardedVideo(const std::string& rewardType) = 0;

    // The installed implementation (the stand-in when none is).
    static Adverts& current();
    // Installs `adverts` (kept by the caller, who uninstalls it with nullptr before it goes).
    static void install(Adverts* adverts);
};

// The stand-in: no advert is shown and a rewarded video's reward is granted at once.
class ImmediateRewards : public Adverts {
public:
    void showInterstitial() override {}
    void showSceneChangeAdvert() override {}
    void showRewardedVideo(const std::string& rewardType) override;
};
