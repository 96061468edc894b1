/*
 * Keeps one process-wide pointer to the advert network in use; current() falls back to a static
 * empty network while that pointer is null, so callers need no null check.
 */
#include "engine/platform/ads/AdService.h"

namespace engine {
namespace {

class EmptyNetwork : public AdService {
public:
    void initialize(AdInitCallback done) override {
        if (done) done(false, "no advert network installed");
    }
    void setBannerCallback(AdEventCallback) override {}
    void setInterstitialCallback(AdEventCallback) override {}
    void setRewardedCallback(AdEventCallback) override {}
    bool isBannerLoaded() const override { return false; }
    void showBanner(int) override {}
    void showInterstitial() override {}
    bool isRewardedVideoLoaded() const override { return false; }
    void showRewardedVideo() override {}
};

EmptyNetwork empty;
AdService* installed = nullptr;

}  // namespace

// Looked up on each call: a reference kept from before an install() still means the earlier
// network.
AdService& AdService::current() { return installed ? *installed : empty; }

void AdService::install(AdService* service) { installed = service; }

}  // namespace engine
