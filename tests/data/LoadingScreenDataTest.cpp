/*
 * Covers the life of the single LoadingScreenData instance and the texts it produces. The first
 * one to wake moves its object to the persistent scene, publishes itself in a static pointer and
 * resets the garage keys; a later one destroys its own object. Its methods read the selected
 * journey from the store and write texts back there, or put a tip in a member. The object outlives
 * scene changes, so each test destroys it explicitly at the end.
 */
#include "DataFixture.h"
#include "game/data/JourneyCatalogue.h"
#include "game/data/LoadingScreenData.h"
#include "game/data/PrefKeys.h"

#include <set>

#include "engine/core/Random.h"

TEST_F(DataTest, FirstInstanceSurvivesLoadsAndResetsTheGarageUnlocks) {
    Pref::set(Keys::SELECTED_TRAIN, 5);
    Pref::set(Keys::TRAIN(4), 1);
    Pref::set(Keys::COACH(8), 1);
    auto* first = scene.createObject("first")->addComponent<LoadingScreenData>();
    EXPECT_EQ(LoadingScreenData::_loadingScreenData, first);
    EXPECT_EQ(&first->object().scene(), &runtime.persistentScene());
    EXPECT_EQ(Pref::get(Keys::SELECTED_TRAIN), 1);
    EXPECT_EQ(Pref::get(Keys::SELECTED_COACH), 1);
    for (int slot = 2; slot <= 8; ++slot) {
        // Slot 2 was never stored, so only has() can tell a written 0 from a missing key.
        EXPECT_TRUE(Pref::has(Keys::TRAIN(slot)));
        EXPECT_EQ(Pref::get(Keys::TRAIN(slot)), 0);
        EXPECT_EQ(Pref::get(Keys::COACH(slot)), 0);
    }
    // A second instance (the next scene's copy) removes its own object and leaves the first in charge.
    Pref::set(Keys::TRAIN(3), 1);
    engine::Object* second = scene.createObject("second");
    // The Ref turns null when the object is destroyed, which happens inside addComponent(); the
    // raw pointer must not be used after that.
    engine::Ref<engine::Object> secondRef = second;
    second->addComponent<LoadingScreenData>();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(LoadingScreenData::_loadingScreenData, first);
    EXPECT_EQ(Pref::get(Keys::TRAIN(3)), 1);  // no second reset
    runtime.resetScene("next");
    frame();
    EXPECT_EQ(LoadingScreenData::_loadingScreenData, first);
    runtime.persistentScene().destroyImmediate(&first->object());
    EXPECT_EQ(LoadingScreenData::_loadingScreenData, nullptr);
}

TEST_F(DataTest, ShowLoadingDataWritesTheFourTextsOnlyForBuiltInJourneys) {
    auto* data = scene.createObject("data")->addComponent<LoadingScreenData>();
    Pref::set(Keys::SELECTED_JOURNEY, 1);
    data->ShowLoadingData();
    EXPECT_EQ(Pref::get(Keys::SOURCE_JOURNEY_NAME), "Londan");
    EXPECT_EQ(Pref::get(Keys::DESTINATION_JOURNEY_NAME), "Newport");
    EXPECT_EQ(Pref::get(Keys::MIDDLE_STATION), "1");
    EXPECT_EQ(Pref::get(Keys::JOURNEY_TRAIN_NAME), "Eurostar Super");
    for (int journey : {0, 9, 16}) {
        Pref::set(Keys::SELECTED_JOURNEY, journey);
        data->ShowLoadingData();
        EXPECT_EQ(Pref::get(Keys::SOURCE_JOURNEY_NAME), "Londan");  // the previous journey's texts stay
    }
    runtime.persistentScene().destroyImmediate(&data->object());
}

TEST_F(DataTest, ShowTipsPicksEachOfTheEightTips) {
    auto* data = scene.createObject("data")->addComponent<LoadingScreenData>();
    // A fixed seed makes the 400 draws the same on each run, so the test cannot fail by chance.
    engine::Random::seed(3);
    std::set<std::string> seen;
    for (int i = 0; i < 400; ++i) {
        data->ShowTips();
        seen.insert(data->_tipsLine);
    }
    EXPECT_EQ(seen.size(), 8u);
    for (const char* tip : JourneyCatalogue::tips()) EXPECT_TRUE(seen.count(tip)) << tip;
    runtime.persistentScene().destroyImmediate(&data->object());
}
