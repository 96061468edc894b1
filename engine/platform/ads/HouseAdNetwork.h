#pragma once
// engine::HouseAdNetwork — the desktop advert network: honest house adverts for the game itself, drawn by the
// engine's UI on a canvas above everything else.
//
// - Banner: a strip of 40 % of the screen's width and 64 canvas units high at its alignment (the bottom
//   centre for the game), with a promotional picture and a line of text.
// - Interstitial: a promotional picture over the whole screen; its close control appears after a countdown.
// - Rewarded video: a few seconds of a rendered clip with a countdown to the reward and a progress bar. The
//   reward (AdEvent::Rewarded) comes only when the countdown ends; the close control is there all along, and
//   closing before the end reports Closed and nothing else.
//
// Each format fetches its next advert in the background: a fetch takes loadSeconds and fills with the
// format's fill rate (0..1), so a banner or a video may not be there when asked for; an unfilled fetch is
// tried again after retrySeconds. Nothing is fetched before initialize(). While a full-screen advert shows,
// the game is held as a phone holds it — time scale 0 and the audio listener paused — and both are given back
// as they were when it closes. Countdowns run on real time.
//
// It is a Runtime service: add it to the runtime (it ticks and delivers its callbacks at the start of each
// frame, before the UI routes that frame's presses) and install it with AdService::install().
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/ads/AdService.h"

namespace engine {

class AssetResolver;
class HouseAdView;

struct HouseAdSettings {
    float bannerFill = 1, interstitialFill = 1, rewardedFill = 1;  // chance that a fetch fills, 0..1
    float loadSeconds = 1;       // s a fetch takes
    float retrySeconds = 5;      // s before an unfilled fetch is tried again
    float closeDelay = 3;        // s before an interstitial can be closed
    float videoSeconds = 5;      // s a rewarded video plays before it rewards
    float clipFramesPerSecond = 12;
    std::vector<std::string> pictures;    // asset paths of the promotional pictures
    std::vector<std::string> clipFrames;  // asset paths of the rewarded clip's frames, in order
    std::uint32_t seed = 1;               // of the fill draws, so runs repeat
    // Full-screen adverts close themselves as soon as they may (an interstitial after its countdown, a video
    // after its reward): for runs without a player, which would otherwise wait under the first one for ever.
    bool closeByItself = false;

    // Reads the settings file's JSON object; keys it lacks keep their defaults. False with `error` on a value
    // of the wrong kind or out of range.
    static bool parse(const std::string& json, HouseAdSettings& out, std::string& error);
};

class HouseAdNetwork : public AdService, public Service {
public:
    enum class Showing { Nothing, Interstitial, RewardedVideo };

    // `assets` resolves the pictures and clip frames (may be null: the adverts then show their text only).
    explicit HouseAdNetwork(HouseAdSettings settings, AssetResolver* assets = nullptr);
    ~HouseAdNetwork() override;

    void initialize(AdInitCallback done) override;
    void setBannerCallback(AdEventCallback callback) override { bannerCallback_ = std::move(callback); }
    void setInterstitialCallback(AdEventCallback callback) override { interstitialCallback_ = std::move(callback); }
    void setRewardedCallback(AdEventCallback callback) override { rewardedCallback_ = std::move(callback); }
    bool isBannerLoaded() const override { return banner_.loaded; }
    void showBanner(int alignment) override;
    void showInterstitial() override;
    bool isRewardedVideoLoaded() const override { return rewarded_.loaded; }
    void showRewardedVideo() override;

    void beginFrame(Runtime& runtime) override;

    // --- what the player sees (the view reads these; tests too) ---
    Showing showing() const { return showing_; }
    bool bannerShown() const { return bannerShown_; }
    int bannerAlignment() const { return bannerAlignment_; }
    float secondsLeft() const { return secondsLeft_; }  // s of the countdown of what shows
    bool canClose() const;
    bool rewardEarned() const { return rewardEarned_; }
    // The close control: ends the full-screen advert if it may be closed now.
    void close();
    const HouseAdSettings& settings() const { return settings_; }
    // What is on screen; null until something has shown.
    HouseAdView* view() const { return view_.get(); }

private:
    enum class Format { Banner, Interstitial, Rewarded };
    struct Slot {
        float fill = 1;
        bool loaded = false;
        bool fetching = false;
        float wait = 0;  // s until the fetch in progress ends
    };
    struct Pending {
        Format format;
        AdEvent kind;
        std::string error;
    };

    void fetch(Slot& slot, float seconds);
    void advance(Slot& slot, float seconds);
    void report(Format format, AdEvent kind, const std::string& error = "");
    void deliver();
    void showFullScreen(Format format, Slot& slot, Showing what, float seconds, const char* noneLoaded);
    const AdEventCallback& callbackOf(Format format) const;

    HouseAdSettings settings_;
    AssetResolver* assets_;
    std::mt19937 random_;
    bool initialized_ = false;
    std::vector<AdInitCallback> initCallbacks_;
    Slot banner_, interstitial_, rewarded_;
    AdEventCallback bannerCallback_, interstitialCallback_, rewardedCallback_;
    std::vector<Pending> pending_;
    bool bannerShown_ = false;
    int bannerAlignment_ = 0;
    Showing showing_ = Showing::Nothing;
    float secondsLeft_ = 0;  // s
    bool rewardEarned_ = false;
    bool holding_ = false;  // the game is held by the advert
    float heldTimeScale_ = 1;
    bool heldAudioPause_ = false;
    std::unique_ptr<HouseAdView> view_;
};

}  // namespace engine
