/*
 * Runs the journey rules against a fresh preference store. The completion, direction and
 * default-train functions take no arguments: a case writes the input keys, calls them and reads
 * the output keys back, so the store is the only path between them. Prices, labels and route
 * indexes are plain return values. The last test combines the stored journey and quick-play mode
 * with a LoadingScreenData component to fill the text structs of three screens.
 */
#include <limits>

#include "DataFixture.h"
#include "game/data/JourneyCatalogue.h"
#include "game/data/LoadingScreenData.h"
#include "game/data/PrefKeys.h"

using namespace JourneyCatalogue;

TEST_F(DataTest, CompletionRuleDecidesOnTheStoredBalanceAlone) {
    struct Case {
        int balance, storedCount;
        int expected;
    } cases[] = {
        {4999, 5, 5},     // below the first price: untouched
        {5000, 1, 2},     {9999, 1, 2},  {10000, 1, 3}, {119999, 1, 7}, {120000, 1, 8},
        {12000, 8, 3},    // a lower count than stored is written too
        {1000000, 0, 8},
    };
    // The new count is the highest journey whose price the balance reaches: 12000 lies between
    // 10000 for journey 3 and 22000 for journey 4, so a stored 8 drops to 3. Below 5000 nothing is
    // written, which is why 4999 keeps its 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        Pref::set(Keys::Coin, c.balance);
        Pref::set(Keys::COMPLETED_JOURNEY, c.storedCount);
        LevelCompletedOnXPNextButton();
        EXPECT_EQ(Pref::get(Keys::COMPLETED_JOURNEY), c.expected);
        EXPECT_EQ(Pref::get(Keys::Coin), c.balance);  // nothing deducted
    }
}

TEST_F(DataTest, DefaultSlotsAndDirectionPerJourney) {
    struct Case {
        int journey, reverse, menuSlot, levelSlot;
    } cases[] = {{1, 0, 2, 3}, {2, 0, 4, 4}, {3, 0, 2, 1}, {4, 1, 4, 4},
                 {5, 0, 2, 3}, {6, 1, 2, 1}, {7, 1, 3, 3}, {8, 0, 4, 5}};
    // All cases share one store, so journey 5 expecting 0 right after journey 4 stored 1 shows
    // that the forward direction is written too, not just left at a default.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.journey);
        Pref::set(Keys::SELECTED_JOURNEY, c.journey);
        MenuDefaultTrainAccordingToJourney();
        LevelDefaultTrainAccordingToJourney();
        DetectSelectedJourney();
        EXPECT_EQ(Pref::get(Keys::REVERSE_JOURNEY), c.reverse);
        EXPECT_EQ(Pref::get(Keys::DEFAULT_SELECT_TRAIN_ENGINE), c.menuSlot);
        EXPECT_EQ(Pref::get(Keys::DEFAULT_COACH_SELECT), c.menuSlot);
        EXPECT_EQ(Pref::get(Keys::DEFAULT_SELECT_ENGINE), c.levelSlot);
        EXPECT_EQ(Pref::get(Keys::DEFAULT_COACH_TRAIN_SELECT), c.levelSlot);
    }
}

TEST_F(DataTest, JourneysOutsideTheCatalogueWriteNothing) {
    Pref::set(Keys::REVERSE_JOURNEY, 1);
    // No journey in the table above has menu slot 6, so a stray write would show.
    Pref::set(Keys::DEFAULT_SELECT_TRAIN_ENGINE, 6);
    for (int journey : {0, 9, 12, -1}) {
        Pref::set(Keys::SELECTED_JOURNEY, journey);
        MenuDefaultTrainAccordingToJourney();
        DetectSelectedJourney();
        EXPECT_EQ(Pref::get(Keys::REVERSE_JOURNEY), 1);
        EXPECT_EQ(Pref::get(Keys::DEFAULT_SELECT_TRAIN_ENGINE), 6);
        EXPECT_FALSE(Pref::has(Keys::DEFAULT_SELECT_ENGINE));
    }
}

TEST_F(DataTest, PricesLabelsAndRouteIndex) {
    // Journey 1 has no price, so a caller has to test the result before dereferencing it.
    EXPECT_FALSE(price(1));
    EXPECT_EQ(*price(2), 5000);
    EXPECT_EQ(*price(8), 120000);
    EXPECT_EQ(loadButtonLabel(4, false), "Unlock @ 22000 Coin");
    EXPECT_EQ(loadButtonLabel(4, true), "Let's Go! >>");
    EXPECT_EQ(routeIndex(1), 0);
    EXPECT_EQ(routeIndex(8), 7);
    // Numbers from 9 up count from zero again: 9 - 9 = 0 and 12 - 9 = 3, while 1 to 8 map to 0 to
    // 7.
    EXPECT_EQ(routeIndex(9), 0);
    EXPECT_EQ(routeIndex(12), 3);
    // Journeys below 1, as a damaged preference file may hold, have no route.
    EXPECT_EQ(routeIndex(0), -1);
    // Subtracting from the smallest int would overflow, so the lower bound has to be checked
    // before the arithmetic.
    EXPECT_EQ(routeIndex(std::numeric_limits<int>::min()), -1);
    EXPECT_EQ(routeIndex(std::numeric_limits<int>::max()), std::numeric_limits<int>::max() - 9);
    EXPECT_EQ(std::string(tips()[6]).back(), ' ');  // tip 7 ends with a blank
}

TEST_F(DataTest, LoadingScreensFollowTheQuickPlayRule) {
    auto* data = scene.createObject("data")->addComponent<LoadingScreenData>();
    Pref::set(Keys::SELECTED_JOURNEY, 6);
    // Quick play 0 shows the catalogue's train name, 1 blanks it, and another value such as 7
    // leaves the text already on the screen.
    struct Case {
        int quickPlay;
        std::string expectedTrain;
    } cases[] = {{0, "Ice CityExpress"}, {1, ""}, {7, "previous"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quickPlay);
        Pref::set(Keys::QUICK_PLAY, c.quickPlay);
        LoadingScreenTexts screen{"previous", "s", "d", "m", ""};
        fillMenuLoadingScreen(*data, screen);
        EXPECT_EQ(screen.trainName, c.expectedTrain);
        EXPECT_EQ(screen.source, "peterborough");
        EXPECT_EQ(screen.destination, "swindon");
        EXPECT_EQ(screen.middleStation, "3");
        EXPECT_FALSE(screen.tip.empty());
    }
    // The level screen fills only some of its texts; the "kept" markers show that source and tip
    // are left alone.
    LoadingScreenTexts level{"", "kept source", "", "", "kept tip"};
    Pref::set(Keys::QUICK_PLAY, 0);
    fillLevelLoadingScreen(*data, level);
    EXPECT_EQ(level.source, "kept source");
    EXPECT_EQ(level.tip, "kept tip");
    EXPECT_EQ(level.destination, "swindon");
    EXPECT_EQ(level.trainName, "Ice CityExpress");

    LoadingScreenTexts home;
    // The value 1 would blank the train name on the menu screen, so it proves that this screen
    // ignores the mode.
    Pref::set(Keys::QUICK_PLAY, 1);
    fillGoHomeLoadingScreen(*data, home);
    EXPECT_EQ(home.source, "Back");
    EXPECT_EQ(home.middleStation, "To");
    EXPECT_EQ(home.destination, "Home");
    EXPECT_EQ(home.trainName, "Ice CityExpress");  // whatever quick play holds
    EXPECT_FALSE(home.tip.empty());
}
