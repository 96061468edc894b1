// The desktop house-advert network: fill, countdowns, the reward only for a video watched to its end, the
// game held while a full-screen advert shows, callbacks always after the call that caused them.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/ads/HouseAdNetwork.h"
#include "engine/platform/ads/HouseAdView.h"
#include "engine/ui/Button.h"

namespace {

using engine::AdEvent;
using engine::HouseAdNetwork;
using engine::HouseAdSettings;
using Showing = HouseAdNetwork::Showing;

// Gives the network short, known timings so the tests can step just short of a limit and just past
// it. The fixture runs it in a bare Runtime at 50 frames a second and records every callback with
// a letter for its format, and tests compare the event numbers: -1 for an error, 1001 when an
// advert opens, 2001 for a reward and 1002 when it closes. The network must be initialised and
// given time to fetch before anything can be shown. Time scale and audio pause are global, so the
// fixture sets them before and after each test.
HouseAdSettings quick(float fill = 1) {
    HouseAdSettings s;
    s.bannerFill = s.interstitialFill = s.rewardedFill = fill;
    s.loadSeconds = 0.5f;
    s.retrySeconds = 1;
    s.closeDelay = 3;
    s.videoSeconds = 5;
    return s;
}

class HouseAdNetworkTest : public ::testing::Test {
protected:
    // Settings come in through the constructor because the network takes them when it is built;
    // the derived fixtures use this to change the fill or the closing.
    explicit HouseAdNetworkTest(HouseAdSettings s = quick()) : network(std::move(s)) {
        engine::Time::setTimeScale(1);
        engine::AudioListener::setPause(false);
        rt.addService(&network);
        network.setBannerCallback([this](AdEvent k, const std::string& e) { events.push_back({'B', int(k), e}); });
        network.setInterstitialCallback([this](AdEvent k, const std::string& e) { events.push_back({'I', int(k), e}); });
        network.setRewardedCallback([this](AdEvent k, const std::string& e) { events.push_back({'R', int(k), e}); });
    }
    ~HouseAdNetworkTest() override {
        // Restored here too, so a test that stops while an advert holds the game does not leave
        // the next one frozen or silent.
        engine::Time::setTimeScale(1);
        engine::AudioListener::setPause(false);
    }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame. Without it a product such as 2.9 × 50 that lands
        // just under 145 in floating point would lose a frame.
        for (int i = 0; i < int(seconds * 50 + 0.5f); ++i) rt.frame(0.02f);
    }
    void initialise() {
        network.initialize([this](bool ok, const std::string&) { initialised = ok; });
        // One second covers the half-second fetch, so with full fill all formats are ready
        // afterwards.
        run(1);
    }
    std::vector<int> kinds(char format) const {
        std::vector<int> out;
        for (const Event& e : events)
            if (e.format == format) out.push_back(e.kind);
        return out;
    }
    // Null while there is no view. The control can also exist but be hidden, so tests check
    // activeInHierarchy() as well.
    engine::Button* closeControl() {
        auto* view = network.view();
        return view ? view->closeControl() : nullptr;
    }

    struct Event {
        char format;
        int kind;
        std::string error;
    };
    engine::Runtime rt;
    HouseAdNetwork network;
    std::vector<Event> events;
    bool initialised = false;
};

TEST_F(HouseAdNetworkTest, NothingIsLoadedBeforeInitialisingAndEachFormatIsAfterItsFetch) {
    // Far longer than the fetch time, which shows that the fetch begins with initialising and not
    // with the passing of time.
    run(5);
    EXPECT_FALSE(network.isBannerLoaded() || network.isRewardedVideoLoaded());
    network.showInterstitial();
    EXPECT_TRUE(events.empty()) << "never inside the call";
    run(0.02f);
    ASSERT_EQ(kinds('I'), std::vector<int>{-1});
    EXPECT_EQ(events[0].error, "not initialised");

    network.initialize([this](bool ok, const std::string&) { initialised = ok; });
    EXPECT_FALSE(initialised);
    // One frame delivers the initialisation callback, but the 0.5 s fetch has barely begun, so the
    // video is ready only after the next run.
    run(0.02f);
    EXPECT_TRUE(initialised);
    EXPECT_FALSE(network.isRewardedVideoLoaded()) << "still fetching";
    run(0.5f);
    EXPECT_TRUE(network.isBannerLoaded());
    EXPECT_TRUE(network.isRewardedVideoLoaded());
}

class EmptyHouseAdNetworkTest : public HouseAdNetworkTest {
protected:
    EmptyHouseAdNetworkTest() : HouseAdNetworkTest(quick(0)) {}
};

TEST_F(EmptyHouseAdNetworkTest, WithoutFillEveryRequestEndsInAnErrorAndNothingShows) {
    initialise();
    // Long enough for many of the one-second retries, none of which may succeed with a fill of 0.
    run(30);
    EXPECT_FALSE(network.isBannerLoaded());
    EXPECT_FALSE(network.isRewardedVideoLoaded());
    network.showBanner(engine::BannerAlign::Bottom);
    network.showInterstitial();
    network.showRewardedVideo();
    run(0.02f);
    EXPECT_EQ(kinds('B'), std::vector<int>{-1});
    EXPECT_EQ(kinds('I'), std::vector<int>{-1});
    EXPECT_EQ(kinds('R'), std::vector<int>{-1});
    EXPECT_EQ(events.back().error, "no rewarded video loaded");
    EXPECT_FALSE(network.bannerShown());
    EXPECT_EQ(network.showing(), Showing::Nothing);
    EXPECT_EQ(engine::Time::timeScale(), 1) << "the game goes on";
}

TEST_F(HouseAdNetworkTest, TheInterstitialClosesOnlyAfterItsCountdownAndGivesTheGameBack) {
    initialise();
    engine::AudioListener::setPause(false);
    network.showInterstitial();
    engine::Time::setTimeScale(1);  // what the caller does next (a retry) is held too
    run(0.1f);
    EXPECT_EQ(kinds('I'), std::vector<int>{1001});
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(engine::AudioListener::paused());
    ASSERT_TRUE(closeControl());
    EXPECT_FALSE(closeControl()->object().activeInHierarchy()) << "no close control during the countdown";
    // Asked for at 0.1 s, this has no effect and is not remembered: the advert is still up at 2.6
    // s, and at 3.1 s, past the 3 s delay, it waits for the click.
    network.close();
    run(2.5f);
    EXPECT_EQ(network.showing(), Showing::Interstitial) << "closing is refused before the countdown ends";
    run(0.5f);
    ASSERT_TRUE(closeControl()->object().activeInHierarchy());
    closeControl()->click();
    run(0.02f);
    EXPECT_EQ(kinds('I'), (std::vector<int>{1001, 1002}));
    EXPECT_EQ(network.showing(), Showing::Nothing);
    // The game gets back the scale of 1 that the caller set while the advert was already holding
    // it.
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(engine::AudioListener::paused());
}

TEST_F(HouseAdNetworkTest, AVideoRewardsOnlyWhenWatchedToItsEnd) {
    struct Case {
        float watched;  // s before the close control is pressed
        std::vector<int> kinds;
    };
    // Closed after 2 s, the 5 s video opens and closes without a reward. Closed at 5.1 s, it
    // reports the reward between the two.
    for (const Case& c : {Case{2, {1001, 1002}}, Case{5.1f, {1001, 2001, 1002}}}) {
        events.clear();
        // Repeated for each case, which also leaves a second for the next video to be fetched.
        initialise();
        ASSERT_TRUE(network.isRewardedVideoLoaded());
        network.showRewardedVideo();
        run(c.watched);
        EXPECT_EQ(network.rewardEarned(), c.watched >= 5);
        ASSERT_TRUE(closeControl() && closeControl()->object().activeInHierarchy()) << "closable all along";
        closeControl()->click();
        run(10);
        EXPECT_EQ(kinds('R'), c.kinds) << "closed after " << c.watched << " s";
    }
}

class SelfClosingHouseAdNetworkTest : public HouseAdNetworkTest {
protected:
    // Static, because it runs to make the argument for the base constructor, before the fixture
    // object exists.
    static HouseAdSettings selfClosing() {
        HouseAdSettings s = quick();
        s.closeByItself = true;
        return s;
    }
    SelfClosingHouseAdNetworkTest() : HouseAdNetworkTest(selfClosing()) {}
};

TEST_F(SelfClosingHouseAdNetworkTest, FullScreenAdvertsCloseAsSoonAsTheyMay) {
    initialise();
    network.showInterstitial();
    // The interstitial is still up at 2.9 s and gone at 3.1 s, on either side of the 3 s delay,
    // with nobody pressing close.
    run(2.9f);
    EXPECT_EQ(network.showing(), Showing::Interstitial);
    run(0.2f);
    EXPECT_EQ(network.showing(), Showing::Nothing);
    run(1);
    network.showRewardedVideo();
    // Just past the 5 s length, so closing by itself still waits for the reward.
    run(5.2f);
    EXPECT_EQ(kinds('R'), (std::vector<int>{1001, 2001, 1002})) << "watched to its end, then closed";
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(HouseAdNetworkTest, OneFullScreenAdvertAtATime) {
    initialise();
    network.showInterstitial();
    // The second request is answered with an error and not queued; the interstitial keeps the
    // screen.
    network.showRewardedVideo();
    run(0.02f);
    EXPECT_EQ(kinds('I'), std::vector<int>{1001});
    ASSERT_EQ(kinds('R'), std::vector<int>{-1});
    EXPECT_EQ(events.back().error, "another advert is showing");
}

TEST(HouseAdSettings, ReadsTheSettingsFileAndRefusesValuesOutOfRange) {
    HouseAdSettings s;
    std::string error;
    ASSERT_TRUE(HouseAdSettings::parse(R"({"rewardedFill": 0.25, "videoSeconds": 4, "pictures": ["promo/a.png"]})", s, error));
    EXPECT_EQ(s.rewardedFill, 0.25f);
    EXPECT_EQ(s.videoSeconds, 4);
    EXPECT_EQ(s.closeDelay, 3) << "absent keys keep their values";
    EXPECT_EQ(s.pictures, std::vector<std::string>{"promo/a.png"});
    // One value out of range, one of the wrong type, one document that is not an object and one
    // cut short.
    for (const char* bad : {R"({"bannerFill": 2})", R"({"pictures": "a.png"})", R"([1])", "{"}) {
        // A fresh copy for each bad document, so a change made by one refusal could not hide
        // behind another.
        HouseAdSettings kept = s;
        EXPECT_FALSE(HouseAdSettings::parse(bad, kept, error)) << bad;
        EXPECT_EQ(kept.pictures, s.pictures) << "nothing changed by a refused file";
    }
}

}  // namespace
