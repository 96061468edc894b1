// When the game asks for which advert, and what a watched video grants: the advert components over a
// recording SDK, in a level built in code.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "game/ads/ShowBannerScript.h"
#include "game/ads/ShowInterstitialScript.h"
#include "game/ads/ShowRewardedVideoScript.h"
#include "game/data/PrefKeys.h"
#include "tests/ads/FakeAdService.h"
#include "tests/level/LevelFixture.h"
#include "tools/scenegen/AdvertPieces.h"

namespace {

using engine::AdEvent;
using level_test::LevelFixture;

class AdvertRulesTest : public LevelFixture {
protected:
    AdvertRulesTest() {
        // Both are static and would carry over from the test before. adcountnew decides whose turn
        // it is, so the expected letters hold only when it starts from 0.
        ShowInterstitialScript::Noads = 0;
        ShowInterstitialScript::adcountnew = 0;
    }

    // A level with the shipped advert pieces, "Noads" stored as `noads` before they wake.
    void startLevel(int noads = 0) {
        Pref::set(Keys::Noads, noads);
        LevelFixture::startLevel({}, false);
        railcab::world::addLevelAdverts(scene(), *controller);
        // A short run lets the new pieces wake and start, after which Instance is expected to be
        // set.
        run(0.02f);
        videos = ShowRewardedVideoScript::Instance.get();
        ASSERT_TRUE(videos);
    }
    void crash() {
        controller->CrashPanelActive();
        // Clears what an earlier reward left behind, so that revived() tells about this crash
        // alone.
        Pref::set(Keys::REWARD_VIDEO, 0);
    }
    bool revived() const { return Pref::get(Keys::REWARD_VIDEO) == 102; }

    ads_test::FakeAdService sdk;
    // Null until startLevel() has run. The looping tests use that to start the level once and keep
    // it for their later cases.
    ShowRewardedVideoScript* videos = nullptr;
};

TEST_F(AdvertRulesTest, NoadsShowsNothingButTheSecondChanceVideo) {
    startLevel(1);
    EXPECT_EQ(sdk.initializations, 0) << "no banner requested";
    Adverts::current().showInterstitial();
    // Two scene changes in a row cover both the interstitial turn and the video turn, so the empty
    // string below proves that neither gets through.
    Adverts::current().showSceneChangeAdvert();
    Adverts::current().showSceneChangeAdvert();
    // Called without a kind, this counts as an ordinary advert and is held back; the Continue
    // button below asks for a kind and is let through.
    videos->ShowVideoAds();
    EXPECT_EQ(sdk.shown, "");
    crash();
    buttonNamed("Continue")->click();
    EXPECT_EQ(sdk.shown, "V") << "the player asked for this one";
    sdk.finishVideo();
    EXPECT_TRUE(revived());
}

TEST_F(AdvertRulesTest, SceneChangesAlternateInterstitialAndVideo) {
    struct Case {
        bool videoLoaded;
        const char* shown;
    };
    for (const Case& c : {Case{true, "IVIVI"}, Case{false, "IIIII"}}) {
        sdk.rewardedLoaded = c.videoLoaded;
        sdk.shown.clear();
        // Back to the interstitial turn, so both cases begin with I. Five calls then give I V I V
        // I, and with no video loaded the two video turns fall back to an interstitial.
        ShowInterstitialScript::adcountnew = 0;
        if (!videos) startLevel();
        for (int i = 0; i < 5; ++i) Adverts::current().showSceneChangeAdvert();
        EXPECT_EQ(sdk.shown, c.shown) << "video loaded: " << c.videoLoaded;
    }
}

TEST_F(AdvertRulesTest, AVideoAskedForWithAKindShowsNothingWhenNoneIsLoaded) {
    startLevel();
    sdk.rewardedLoaded = false;
    crash();
    buttonNamed("Continue")->click();
    EXPECT_EQ(sdk.shown, "") << "no interstitial instead, and no reward can follow";
    // The kind is stored even though no video was shown, so it is still in place for the next
    // video.
    EXPECT_EQ(videos->RewardType, "Continue");
}

TEST_F(AdvertRulesTest, OnlyAWatchedContinueVideoRevivesACrashedRun) {
    struct Case {
        const char* kind;
        bool watched;  // Rewarded, then Closed; otherwise Closed alone
        bool revives;
    };
    for (const Case& c : {Case{"Continue", true, true}, Case{"Continue", false, false}, Case{"Cash", true, false},
                          Case{"Other", true, false}}) {
        if (!videos) startLevel();
        // Crashing again in every round brings the panel back after a case that revived the run,
        // and clears the reward value.
        crash();
        videos->ShowVideoAds(c.kind);
        if (c.watched)
            sdk.finishVideo();
        else
            sdk.rewardedCallback(AdEvent::Closed, "");
        EXPECT_EQ(revived(), c.revives) << c.kind << (c.watched ? " watched" : " closed early");
        // The crash panel and the revival go together: the panel is hidden when the reward was
        // granted and stays up otherwise.
        EXPECT_EQ(controller->_crashPanel->activeSelf(), !c.revives) << c.kind;
    }
}

TEST_F(AdvertRulesTest, TheVideoTurnOfALaterSceneChangeGrantsTheKindSetLast) {
    startLevel();
    crash();
    buttonNamed("Continue")->click();
    sdk.finishVideo();
    ASSERT_TRUE(revived());
    // Lets the revived run go on for a while before the next crash.
    run(5);

    Adverts::current().showSceneChangeAdvert();  // the retry: an interstitial
    crash();
    Adverts::current().showSceneChangeAdvert();  // the next one lands on the video turn
    ASSERT_EQ(sdk.shown, "VIV");
    sdk.finishVideo();
    EXPECT_TRUE(revived()) << "\"Continue\" dispatched again";

    // On a run that has not crashed the same reward has nothing to revive.
    run(5);
    // The 102 from the reward before would otherwise still read as a revival.
    Pref::set(Keys::REWARD_VIDEO, 0);
    // The counter is back at the interstitial turn, so a second call is needed to reach a video
    // that can be finished.
    Adverts::current().showSceneChangeAdvert();
    Adverts::current().showSceneChangeAdvert();
    sdk.finishVideo();
    EXPECT_FALSE(revived());
    EXPECT_TRUE(controller->_gamePlayPanel->activeSelf());
}

TEST_F(AdvertRulesTest, TheErrorAndOpenEventsOnlyLog) {
    startLevel();
    crash();
    videos->Watch_Continue();
    engine::LogCapture log;
    sdk.rewardedCallback(AdEvent::Opened, "");
    sdk.rewardedCallback(AdEvent::Error, "no fill");
    // Error is logged as -1 together with the SDK's text, while Opened adds no line of this form;
    // neither touches the stored reward.
    EXPECT_EQ(log.count("rewarded video event -1: no fill"), 1);
    EXPECT_FALSE(revived());
}

TEST_F(AdvertRulesTest, TheBannerShowsAtTheBottomTwoSecondsAfterInitialisingAndRetriesUntilLoaded) {
    sdk.bannerLoaded = false;
    startLevel();
    ASSERT_EQ(sdk.initializations, 1);
    sdk.initCallback(true, "");
    // The first try, 2 s after initialising, finds no banner. The next is due at about 4 s, so
    // nothing shows at 3.9 s although the banner is loaded by then, and it is up at 4.2 s.
    run(2.1f);
    EXPECT_TRUE(sdk.bannerAlignments.empty());
    sdk.bannerLoaded = true;
    run(1.8f);
    EXPECT_TRUE(sdk.bannerAlignments.empty()) << "the next try comes 2 s after the last";
    run(0.3f);
    EXPECT_EQ(sdk.bannerAlignments, std::vector<int>{engine::BannerAlign::Bottom});
    run(10);
    EXPECT_EQ(sdk.bannerAlignments.size(), 1u) << "once shown it stays up";
}

TEST_F(AdvertRulesTest, AFailedInitialisationShowsNoBanner) {
    startLevel();
    sdk.initCallback(false, "no network");
    run(10);
    EXPECT_TRUE(sdk.bannerAlignments.empty());
}

TEST(RewardedVideoComponent, OneInstanceServesTheWholeRunAcrossSceneLoads) {
    engine::Log::setEcho(false);
    ads_test::FakeAdService sdk;
    engine::Runtime rt;
    rt.setBuildList({"menu", "level"});
    // Each loaded scene brings its own set of advert components, so every load creates a second
    // video component that has to give way to the first.
    rt.setSceneLoader([](engine::Scene& s, const std::string&, std::string&) {
        railcab::world::addAdverts(s);
        return true;
    });
    std::string error;
    ASSERT_TRUE(rt.loadSceneNow("menu", error)) << error;
    rt.frame(0.02f);
    ShowRewardedVideoScript* first = ShowRewardedVideoScript::Instance.get();
    ASSERT_TRUE(first);
    EXPECT_EQ(&first->object().scene(), &rt.persistentScene());
    first->ShowVideoAds("Continue");
    for (const char* next : {"level", "menu"}) {
        rt.loadScene(next);
        // Two frames leave room for the requested load and for the new components to start before
        // the copies are counted.
        rt.frame(0.02f);
        rt.frame(0.02f);
        EXPECT_EQ(ShowRewardedVideoScript::Instance.get(), first) << next;
        EXPECT_EQ(first->RewardType, "Continue") << "kept across the load to " << next;
        int live = 0;
        // Both scenes are searched, because the surviving component lives in the persistent scene
        // and a duplicate would appear in the active one.
        for (engine::Scene* scene : {&rt.activeScene(), &rt.persistentScene()})
            scene->forEachObject([&](engine::Object& o) { live += o.getComponent<ShowRewardedVideoScript>() != nullptr; });
        EXPECT_EQ(live, 1) << "the scene's own copy went with its object";
        EXPECT_TRUE(rt.activeScene().find("Adverts")) << "the other advert components stay with the scene";
    }
}

// ---- the completion panel's double coins ----

class DoubleCoinsTest : public AdvertRulesTest {
protected:
    void complete() {
        // A fixed reward of 700 makes the later sums exact: the video pays 2 × 700 = 1400.
        timer->_rewardMoney = 700;
        controller->CompletePanelActive();
        run(0.1f);
        // Read after the panel has run, so coins paid by the completion itself are not mistaken
        // for the video's payment.
        coinsAfterCompletion = CoinManager::coin;
    }
    engine::Object* offer() { return controller->DoubleCoinButton.get(); }
    int coinsAfterCompletion = 0;
};

TEST_F(DoubleCoinsTest, AWatchedVideoPaysTwiceTheRewardMoreOnce) {
    startLevel();
    complete();
    ASSERT_TRUE(offer()->activeSelf()) << "offered: a video is ready";
    buttonNamed("Double Coins")->click();
    EXPECT_EQ(sdk.shown, "V");
    sdk.rewardedCallback(AdEvent::Closed, "");
    EXPECT_EQ(CoinManager::coin, coinsAfterCompletion) << "closed early: nothing";
    EXPECT_TRUE(offer()->activeSelf()) << "still offered";

    buttonNamed("Double Coins")->click();
    sdk.finishVideo();
    EXPECT_EQ(CoinManager::coin, coinsAfterCompletion + 1400);
    EXPECT_EQ(controller->_getRewarded->text, "1400");
    run(1);
    EXPECT_FALSE(offer()->activeSelf()) << "withdrawn for good";

    // A scene-change video grants the kind set last, but the offer is gone.
    Adverts::current().showSceneChangeAdvert();
    // The first scene change is an interstitial and this second one is the video, which is
    // finished with the double-coins kind still set.
    Adverts::current().showSceneChangeAdvert();
    sdk.finishVideo();
    EXPECT_EQ(CoinManager::coin, coinsAfterCompletion + 1400);
}

TEST_F(DoubleCoinsTest, TheMenusCoinVideoPaysAThousandWhenWatched) {
    startLevel();
    const int before = CoinManager::coin;
    // This kind pays a flat 1000 that does not depend on the level's reward, and closing early
    // pays nothing here either.
    videos->ShowVideoAds("MenuCoins");
    sdk.rewardedCallback(AdEvent::Closed, "");
    EXPECT_EQ(CoinManager::coin, before) << "closed early";
    videos->ShowVideoAds("MenuCoins");
    sdk.finishVideo();
    EXPECT_EQ(CoinManager::coin, before + 1000);
}

TEST_F(DoubleCoinsTest, TheOfferWaitsForAVideo) {
    // Set before the level starts, so the completion panel first opens without a video. The offer
    // then appears without the panel being opened again, as readiness is looked at while it is up.
    sdk.rewardedLoaded = false;
    startLevel();
    complete();
    EXPECT_FALSE(offer()->activeSelf());
    sdk.rewardedLoaded = true;
    run(0.1f);
    EXPECT_TRUE(offer()->activeSelf()) << "offered once a video is ready";
}

}  // namespace
