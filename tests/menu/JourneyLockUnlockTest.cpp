// The journey list: open journeys from the coin balance, captions and locks, selecting by button, starting a
// journey behind the loading screen, quick play and its advert counter, and the download check of the
// downloadable journey.
#include "engine/core/Random.h"
#include "game/content/RouteBundleController.h"
#include "game/data/LoadingScreenData.h"
#include "tests/menu/MenuFixture.h"

namespace menu_test {
namespace {

// Plays the journey list through its buttons and methods, with the coin balance and the download
// marks written to the preferences beforehand. start() turns the balance into the highest open
// journey, a press selects one, and a start stores the choice and shows the loading screen before
// the driving scene loads a frame later. Tests with several cases open the menu once and then call
// start() again, so preferences have to be set before either.
class JourneyLockUnlockTest : public MenuFixture {
protected:
    void openList() {
        open();
        m->CarearPanelActive();
    }
    JourneyLockUnlock& list() { return *ui.journeys; }
    std::string caption(int journey) { return list().allLoadText[std::size_t(journey - 1)]->text; }
    // Journey 1 has no lock, so the list begins with journey 2, unlike the captions and panels,
    // which begin with journey 1.
    bool locked(int journey) { return shown(list().objlock[std::size_t(journey - 2)]); }
    bool panelShown(int journey) { return shown(list()._journeyList[std::size_t(journey - 1)]); }
};

TEST_F(JourneyLockUnlockTest, TheBalanceOpensJourneysByTheirPricesAndSpendsNothing) {
    struct Case {
        int coins, open, balanceAfter;
    };
    // The pairs sit on both sides of a price: 4999 leaves only journey 1 open, while 5000 opens
    // journey 2. A negative balance is stored back as 0.
    const Case cases[] = {{0, 1, 0},         {4999, 1, 4999},    {5000, 2, 5000}, {21999, 3, 21999},
                          {119999, 7, 119999}, {120000, 8, 120000}, {-40, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        Pref::set(Keys::Coin, c.coins);
        // The first pass builds the menu; later ones rerun start() on it, as a new start with
        // another balance.
        if (!m) openList();
        else list().start();
        // Holds the highest open journey, so 21999 coins give 3 and the locks stay on 4 to 8.
        EXPECT_EQ(Pref::get(Keys::COMPLETED_JOURNEY), c.open);
        EXPECT_EQ(Pref::get(Keys::Coin), c.balanceAfter);
        EXPECT_EQ(CoinManager::coin, c.balanceAfter);
        for (int j = 2; j <= 8; ++j) EXPECT_EQ(locked(j), j > c.open) << "journey " << j;
        // The list opens on the highest open journey.
        EXPECT_EQ(Pref::get(Keys::SELECTED_JOURNEY), c.open);
        EXPECT_TRUE(panelShown(c.open));
    }
}

TEST_F(JourneyLockUnlockTest, AClosedJourneyShowsItsPriceAndAnOpenOneLetsGo) {
    // Enough for journey 2 at 5000 but not for journey 3 at 10000, so both kinds of caption
    // appear. Closed journeys can still be selected and show their panel.
    Pref::set(Keys::Coin, 6000);
    openList();
    const std::pair<int, const char*> captions[] = {{1, "Let's Go! >>"}, {2, "Let's Go! >>"}, {3, "Unlock @ 10000 Coin"},
                                                    {8, "Unlock @ 120000 Coin"}};
    for (auto [journey, text] : captions) {
        press("J" + std::to_string(journey));
        EXPECT_EQ(Pref::get(Keys::SELECTED_JOURNEY), journey);
        EXPECT_TRUE(panelShown(journey));
        EXPECT_EQ(caption(journey), text);
    }
    // A closed journey's button asks for the advert and starts nothing.
    press("Load", named("Journey 8"));
    // A scene load is seen a frame after its request, so without this frame the empty check would
    // prove little.
    frame();
    EXPECT_EQ(adverts.interstitials, 1);
    EXPECT_TRUE(loaded.empty());
    EXPECT_FALSE(shown(list()._loadingScreen));
}

TEST_F(JourneyLockUnlockTest, AButtonNameThatIsNoJourneyChangesNothing) {
    // Opens all eight priced journeys, so a lock cannot be the reason the selection stays put.
    Pref::set(Keys::Coin, 200000);
    openList();
    press("J3");
    Object* stray = scene().createObject("Xabc");
    // SelectedJourney() takes the journey from the name of the event system's selected object, so
    // the stray object is selected by hand.
    engine::EventSystem::current()->setSelectedGameObject(stray);
    list().SelectedJourney();
    EXPECT_EQ(Pref::get(Keys::SELECTED_JOURNEY), 3);
    EXPECT_TRUE(panelShown(3));
}

TEST_F(JourneyLockUnlockTest, LetsGoHandsTheSelectionToTheDrivingSceneBehindTheLoadingScreen) {
    // Exactly the price of journey 3, which is therefore open.
    Pref::set(Keys::Coin, 10000);
    openList();
    press("J3");
    press("Load", named("Journey 3"));
    EXPECT_TRUE(shown(list()._loadingScreen));
    // 0 tells a journey picked from the list from a quick play, which stores 1.
    EXPECT_EQ(Pref::get(Keys::QUICK_PLAY), 0);
    EXPECT_EQ(Pref::get(Keys::SELECTED_JOURNEY), 3);
    EXPECT_EQ(Pref::get(Keys::DEFAULT_SELECT_TRAIN_ENGINE), 2) << "journey 3's default train";
    EXPECT_EQ(list()._loadingSourceName->text, "Reading");
    EXPECT_EQ(list()._loadingDestinationName->text, "Bristol");
    EXPECT_EQ(list()._loadingTrainName->text, "KTX swift");
    EXPECT_FALSE(list()._tipsText->text.empty());
    frame();
    EXPECT_EQ(loaded, std::vector<std::string>{JourneyLockUnlock::kDrivingScene});
}

TEST_F(JourneyLockUnlockTest, QuickPlayShowsAnInterstitialEverySecondStartAcrossRuns) {
    struct Case {
        int stored;           // "adcountpp" from an earlier run
        int advertsAfterTwo;  // interstitials after two quick plays
        int storedAfter;
    };
    // The counter goes back and forth between 0 and 1. From 0 the first start shows nothing and
    // the second shows the advert, ending at 0; from 1 the first start shows it and the second
    // does not, ending at 1.
    const Case cases[] = {{0, 1, 0}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Pref::set(Keys::adcountpp, c.stored);
        adverts.interstitials = 0;
        if (!m) openList();
        else list().start();
        list().QuickPlayLevelLoad();
        EXPECT_EQ(adverts.interstitials, c.stored == 1 ? 1 : 0);
        list().QuickPlayLevelLoad();
        EXPECT_EQ(adverts.interstitials, c.advertsAfterTwo);
        EXPECT_EQ(Pref::get(Keys::adcountpp), c.storedAfter);
        EXPECT_EQ(Pref::get(Keys::QUICK_PLAY), 1);
    }
}

TEST_F(JourneyLockUnlockTest, QuickPlayPicksAnOpenJourneyAtRandom) {
    // With no coins only journey 1 is open, so every draw has to give 1.
    Pref::set(Keys::Coin, 0);
    openList();
    for (int i = 0; i < 20; ++i) {
        list().QuickPlayLevelLoad();
        EXPECT_EQ(Pref::get(Keys::SELECTED_JOURNEY), 1);
    }
    // One coin above the 21999 that still leaves three journeys open, so this opens the fourth.
    Pref::set(Keys::Coin, 22000);
    list().start();
    std::set<int> seen;
    // Enough draws to meet all four journeys: with even odds, the chance of missing one is about 4
    // x 0.75^60, roughly one in eight million.
    for (int i = 0; i < 60; ++i) {
        list().QuickPlayLevelLoad();
        seen.insert(Pref::get(Keys::SELECTED_JOURNEY));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
    frame();
    EXPECT_FALSE(loaded.empty());
}

TEST_F(JourneyLockUnlockTest, TheDownloadableJourneyIsPlayableOnlyWithItsRouteAndTrainOnTheDevice) {
    openList();
    press("J9");
    struct Case {
        const char* what;
        int noEngine, noCoach, routeFlag;
        bool routeFile, playable;
    };
    // A 2 marks the locomotive or the coaches as present. The route needs both its flag and its
    // file, and the last case shows that a complete route does not make up for a missing
    // locomotive.
    const Case cases[] = {{"nothing", 0, 0, 0, false, false},
                          {"train marked present, no route", 2, 2, 0, false, false},
                          {"route flag without its file", 2, 2, 1, false, false},
                          {"everything", 2, 2, 1, true, true},
                          {"no locomotive", 0, 2, 1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pref::set(Keys::NO_ENGINE, c.noEngine);
        Pref::set(Keys::NO_COACH, c.noCoach);
        Pref::set(Keys::routeDownloaded(9), c.routeFlag);
        // The downloadable journey keeps the default train last written; here the downloadable slots.
        Pref::set(Keys::DEFAULT_SELECT_TRAIN_ENGINE, 7);
        Pref::set(Keys::DEFAULT_COACH_SELECT, 7);
        std::filesystem::create_directories(data.path() / "AllRoute");
        // Clears the file a previous case may have written; removing one that does not exist is no
        // error.
        std::filesystem::remove(data.path() / "AllRoute" / "mtoa_route.assetBundles");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the check below looks for it.
        if (c.routeFile) std::ofstream(data.path() / "AllRoute" / "mtoa_route.assetBundles") << "route";
        // Opening the pop-up repeats the check, which is why each case sets its flags and file
        // first.
        list().OpenMultiplePopUp();
        EXPECT_TRUE(shown(list()._multipleDwnldPopUp));
        EXPECT_EQ(list().engineOK, c.noEngine == 2);
        EXPECT_EQ(list().routeOK, c.routeFlag == 1 && c.routeFile);
        EXPECT_EQ(list().playNowButton->interactable, c.playable);
        // Index 8 is journey 9, whose start button appears only when everything is present.
        EXPECT_EQ(shown(list().allLoadButtons[8]), c.playable);
        EXPECT_EQ(list().routeRow.caption->text, list().routeOK ? "COMPLETE" : "DOWNLOAD");
        list().CancelMultiplePopUp();
        EXPECT_FALSE(shown(list()._multipleDwnldPopUp));
    }
    // Without a network a route download only says so.
    list().NewDownLoadButton();
    EXPECT_TRUE(shown(list().noInternetWarnPopUp));
}

TEST_F(JourneyLockUnlockTest, StartingWhileARouteDownloadRunsOffersToStopIt) {
    openList();
    // The route downloader is a component on the same object as the list.
    auto* route = list().object().getComponent<RouteBundleController>();
    // False means a route download is running; the flag is true when idle.
    route->downloadOnRoute = false;
    // Shows the warning instead of starting the journey.
    list().LoadLevelJourney();
    EXPECT_TRUE(shown(list().letsGoWarnPopUp));
    list().OpenMultiplePopUp();
    list().CancelMultiplePopUp();
    EXPECT_TRUE(shown(list()._multipleDwnldPopUp)) << "a running download keeps the pop-up";
    // Yes stops the download, which sets the flag back to true, and closes the warning together
    // with the pop-up that Cancel had to leave open.
    list().YesClkOnWarnPopUp();
    EXPECT_TRUE(route->downloadOnRoute);
    EXPECT_FALSE(shown(list().letsGoWarnPopUp));
    EXPECT_FALSE(shown(list()._multipleDwnldPopUp));
}

}  // namespace
}  // namespace menu_test
