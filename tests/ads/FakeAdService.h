#pragma once
// An advert SDK that records what the game asks of it. Which formats are loaded is up to the test, and the
// test sends the SDK's events (sendRewarded(AdEvent::Rewarded), ...) when it wants them, as a real SDK would
// call back later. Installed while it lives.
#include <string>
#include <vector>

#include "engine/platform/ads/AdService.h"

namespace ads_test {

class FakeAdService : public engine::AdService {
public:
    bool bannerLoaded = true, rewardedLoaded = true;
    int initializations = 0;
    std::vector<int> bannerAlignments;
    std::string shown;  // full-screen adverts in order: I interstitial, V rewarded video
    engine::AdInitCallback initCallback;
    engine::AdEventCallback bannerCallback, interstitialCallback, rewardedCallback;

    FakeAdService() { install(this); }
    ~FakeAdService() override { install(nullptr); }

    void initialize(engine::AdInitCallback done) override {
        ++initializations;
        initCallback = std::move(done);
    }
    void setBannerCallback(engine::AdEventCallback c) override { bannerCallback = std::move(c); }
    void setInterstitialCallback(engine::AdEventCallback c) override { interstitialCallback = std::move(c); }
    void setRewardedCallback(engine::AdEventCallback c) override { rewardedCallback = std::move(c); }
    bool isBannerLoaded() const override { return bannerLoaded; }
    void showBanner(int alignment) override { bannerAlignments.push_back(alignment); }
    void showInterstitial() override { shown += 'I'; }
    bool isRewardedVideoLoaded() const override { return rewardedLoaded; }
    void showRewardedVideo() override { shown += 'V'; }

    // A video watched to its end, as the SDK reports it.
    void finishVideo() {
        if (rewardedCallback) rewardedCallback(engine::AdEvent::Rewarded, "");
        if (rewardedCallback) rewardedCallback(engine::AdEvent::Closed, "");
    }
};

}  // namespace ads_test
