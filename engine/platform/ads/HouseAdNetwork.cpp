/*
 * Simulates an advert network with timers and random draws. The show calls only change state and
 * queue events; beginFrame() does the rest in a fixed order: it advances the fetches, holds the
 * game and counts down, delivers the queued callbacks and then syncs the view. The three slots
 * share one random generator, and the two full-screen formats share one showing state and
 * countdown, so only one of them can be up at a time. Closing gives the game back its time scale
 * and audio state and queues the closing event for the next delivery.
 */
#include "engine/platform/ads/HouseAdNetwork.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/ads/HouseAdView.h"

namespace engine {

namespace {

// A missing key counts as success and leaves `out` alone, which is how parse() keeps the value it
// started with.
bool readNumber(const nlohmann::json& doc, const char* key, float low, float high, float& out, std::string& error) {
    if (!doc.contains(key)) return true;
    const auto& v = doc[key];
    if (!v.is_number() || v.get<double>() < low || v.get<double>() > high) {
        error = std::string("\"") + key + "\" must be a number from " + std::to_string(low) + " to " + std::to_string(high);
        return false;
    }
    out = v.get<float>();
    return true;
}

// May leave `out` cleared or half filled on failure, so parse() hands it a list in its working
// copy.
bool readPaths(const nlohmann::json& doc, const char* key, std::vector<std::string>& out, std::string& error) {
    if (!doc.contains(key)) return true;
    const auto& v = doc[key];
    if (!v.is_array()) {
        error = std::string("\"") + key + "\" must be a list of asset paths";
        return false;
    }
    out.clear();
    for (const auto& item : v) {
        if (!item.is_string()) {
            error = std::string("\"") + key + "\" must be a list of asset paths";
            return false;
        }
        out.push_back(item.get<std::string>());
    }
    return true;
}

}  // namespace

bool HouseAdSettings::parse(const std::string& json, HouseAdSettings& out, std::string& error) {
    // The last argument turns exceptions off: malformed text comes back as a discarded value
    // instead.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // All reading goes into a copy, so a failure leaves the caller's settings as they were.
    HouseAdSettings s = out;
    // The seed passes through a float because readNumber() writes floats. Whole numbers up to
    // 65535 fit one exactly; a fraction is cut, so 7.9 becomes 7.
    float seed = float(s.seed);
    // The chain stops at the first bad key, so `error` names that one.
    const bool ok = readNumber(doc, "bannerFill", 0, 1, s.bannerFill, error) &&
                    readNumber(doc, "interstitialFill", 0, 1, s.interstitialFill, error) &&
                    readNumber(doc, "rewardedFill", 0, 1, s.rewardedFill, error) &&
                    readNumber(doc, "loadSeconds", 0, 600, s.loadSeconds, error) &&
                    readNumber(doc, "retrySeconds", 0.1f, 3600, s.retrySeconds, error) &&
                    readNumber(doc, "closeDelay", 0, 60, s.closeDelay, error) &&
                    readNumber(doc, "videoSeconds", 0.1f, 120, s.videoSeconds, error) &&
                    readNumber(doc, "clipFramesPerSecond", 1, 60, s.clipFramesPerSecond, error) &&
                    readNumber(doc, "seed", 0, 65535, seed, error) && readPaths(doc, "pictures", s.pictures, error) &&
                    readPaths(doc, "clipFrames", s.clipFrames, error);
    if (!ok) return false;
    s.seed = std::uint32_t(seed);
    out = std::move(s);
    return true;
}

HouseAdNetwork::HouseAdNetwork(HouseAdSettings settings, AssetResolver* assets)
    : settings_(std::move(settings)), assets_(assets), random_(settings_.seed) {
    banner_.fill = settings_.bannerFill;
    interstitial_.fill = settings_.interstitialFill;
    rewarded_.fill = settings_.rewardedFill;
}

// Defined here, where HouseAdView is a complete type, because the unique_ptr to it must be able to
// delete it.
HouseAdNetwork::~HouseAdNetwork() = default;

void HouseAdNetwork::initialize(AdInitCallback done) {
    // A repeated call only queues its callback; fetches under way are not restarted.
    if (!initialized_) {
        initialized_ = true;
        for (Slot* slot : {&banner_, &interstitial_, &rewarded_}) fetch(*slot, settings_.loadSeconds);
    }
    if (done) initCallbacks_.push_back(std::move(done));
}

void HouseAdNetwork::fetch(Slot& slot, float seconds) {
    slot.loaded = false;
    slot.fetching = true;
    slot.wait = seconds;
}

void HouseAdNetwork::advance(Slot& slot, float seconds) {
    if (!slot.fetching) return;
    slot.wait -= seconds;
    if (slot.wait > 0) return;
    // A fill of 0 never succeeds, as no draw is below 0; with 0.25 about one draw in four does.
    if (std::uniform_real_distribution<float>(0, 1)(random_) < slot.fill) {
        slot.loaded = true;
        slot.fetching = false;
    } else {
        // The slot stays in fetching, so the next draw comes after this wait. With loadSeconds 1
        // and retrySeconds 5, draws fall at about 1, 6 and 11 s until one fills.
        slot.wait = settings_.retrySeconds;
    }
}

void HouseAdNetwork::report(Format format, AdEvent kind, const std::string& error) {
    pending_.push_back({format, kind, error});
}

// Looked up at delivery, not when the event is queued, so a callback registered after the show
// call still hears its event.
const AdEventCallback& HouseAdNetwork::callbackOf(Format format) const {
    switch (format) {
        case Format::Banner: return bannerCallback_;
        case Format::Interstitial: return interstitialCallback_;
        case Format::Rewarded: break;
    }
    return rewardedCallback_;
}

void HouseAdNetwork::deliver() {
    // Callbacks may ask for more adverts; what they cause is delivered next frame.
    std::vector<AdInitCallback> inits;
    // Swapping into a local list also keeps the loop valid when a callback appends to the member
    // list.
    inits.swap(initCallbacks_);
    for (auto& done : inits) done(true, "");
    std::vector<Pending> events;
    events.swap(pending_);
    for (const Pending& e : events)
        if (const AdEventCallback& callback = callbackOf(e.format)) callback(e.kind, e.error);
}

void HouseAdNetwork::showBanner(int alignment) {
    if (!banner_.loaded) {
        report(Format::Banner, AdEvent::Error, initialized_ ? "no banner loaded" : "not initialised");
        return;
    }
    // The banner slot stays loaded, so a later call can move the banner, and it reports Opened
    // again.
    bannerShown_ = true;
    bannerAlignment_ = alignment;
    report(Format::Banner, AdEvent::Opened);
}

// Both refusals leave the running advert and the slot untouched and only queue an error. A
// successful call uses up the slot: fetch() clears its loaded flag at once, and the next advert
// loads while this one is showing.
void HouseAdNetwork::showFullScreen(Format format, Slot& slot, Showing what, float seconds, const char* noneLoaded) {
    if (showing_ != Showing::Nothing) {
        report(format, AdEvent::Error, "another advert is showing");
        return;
    }
    if (!slot.loaded) {
        report(format, AdEvent::Error, initialized_ ? noneLoaded : "not initialised");
        return;
    }
    showing_ = what;
    secondsLeft_ = seconds;
    rewardEarned_ = false;
    fetch(slot, settings_.loadSeconds);
    report(format, AdEvent::Opened);
}

void HouseAdNetwork::showInterstitial() {
    showFullScreen(Format::Interstitial, interstitial_, Showing::Interstitial, settings_.closeDelay, "no interstitial loaded");
}

void HouseAdNetwork::showRewardedVideo() {
    showFullScreen(Format::Rewarded, rewarded_, Showing::RewardedVideo, settings_.videoSeconds, "no rewarded video loaded");
}

bool HouseAdNetwork::canClose() const {
    if (showing_ == Showing::Interstitial) return secondsLeft_ <= 0;
    return showing_ == Showing::RewardedVideo;
}

void HouseAdNetwork::close() {
    if (!canClose()) return;
    // Must be read before showing_ is cleared, as it decides which callback hears Closed.
    const Format format = showing_ == Showing::Interstitial ? Format::Interstitial : Format::Rewarded;
    showing_ = Showing::Nothing;
    secondsLeft_ = 0;
    // False when a video is closed before the first beginFrame() after it was asked for; nothing
    // was saved then, so nothing is restored.
    if (holding_) {
        holding_ = false;
        Time::setTimeScale(heldTimeScale_);
        AudioListener::setPause(heldAudioPause_);
    }
    report(format, AdEvent::Closed);
}

void HouseAdNetwork::beginFrame(Runtime& runtime) {
    // Unscaled time, because the hold below sets the time scale to 0 and a scaled countdown would
    // never end.
    const float dt = runtime.clock().unscaledDeltaTime;
    for (Slot* slot : {&banner_, &interstitial_, &rewarded_}) advance(*slot, dt);
    if (showing_ != Showing::Nothing) {
        // Held from the first frame it shows, after whatever the frame that asked for it did to the game.
        if (!holding_) {
            holding_ = true;
            heldTimeScale_ = Time::timeScale();
            heldAudioPause_ = AudioListener::paused();
            Time::setTimeScale(0);
            AudioListener::setPause(true);
        }
        secondsLeft_ = std::max(0.0f, secondsLeft_ - dt);
        // Comes before the automatic close so that Rewarded is queued ahead of Closed. The flag
        // limits it to one reward for each showing, as the countdown stays at 0 while the video is
        // left open.
        if (showing_ == Showing::RewardedVideo && secondsLeft_ <= 0 && !rewardEarned_) {
            rewardEarned_ = true;
            report(Format::Rewarded, AdEvent::Rewarded);
        }
        if (settings_.closeByItself && secondsLeft_ <= 0) close();
    }
    // Delivered after the countdown, so a reward earned in this frame is heard in this frame, and
    // before the view syncs, so an advert shown by a callback is drawn at once.
    deliver();
    if (!view_ && (bannerShown_ || showing_ != Showing::Nothing)) view_ = std::make_unique<HouseAdView>(*this, assets_);
    if (view_) view_->sync(runtime);
}

}  // namespace engine
