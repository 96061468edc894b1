// The generated driving scene "Dezora ve Ravedav", loaded headless as the game loads it and played through the
// same keys and taps a player uses: journey 1 through its stop to the destination, and a run that reverses
// into the start block, crashes and takes the second chance.
#include <gtest/gtest.h>

#include <cmath>

#include "app/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/platform/ads/HouseAdNetwork.h"
#include "engine/platform/ads/HouseAdView.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/platform/prefs/PreferenceStore.h"
#include "engine/platform/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiService.h"
#include "game/ads/Adverts.h"
#include "game/data/CoinManager.h"
#include "game/data/JourneyCatalogue.h"
#include "game/data/PrefKeys.h"
#include "game/driving/SpeedController.h"
#include "game/level/GameController.h"
#include "game/level/LevelComplete.h"
#include "game/level/LevelFail.h"
#include "game/level/LevelTexts.h"
#include "game/level/LevelTimer.h"
#include "game/level/MidStationNotStopSimFail.h"
#include "game/level/MidStationWait.h"
#include "game/rules/AITrainStartPoint.h"
#include "tests/driving/ShippedScene.h"

namespace {

using engine::Key;
using engine::Object;

class LevelSceneTest : public ShippedScene<> {
protected:
    void SetUp() override {
        engine::Input::reset();
        rt.addService(&input);
        rt.addService(&ui);
        // tapButton() aims at the centres of laid-out rectangles, so the layout needs a known
        // screen size before any tap.
        ui.setScreenSize({1280, 720});
        engine::Time::setTimeScale(1);
    }
    void TearDown() override {
        // Both services are members of this class and are destroyed before the base class that
        // holds rt, so they must be taken out of the runtime while they still exist.
        rt.removeService(&ui);
        rt.removeService(&input);
        engine::Input::reset();
    }

    // What the journey list writes, then the scene loads; the pantograph is raised.
    void startJourney(int journey) {
        // The selection has to be stored before the two catalogue calls and the load, since a
        // scene that is already loaded would have been set up for an earlier choice.
        Pref::set(Keys::SELECTED_JOURNEY, journey);
        Pref::set(Keys::QUICK_PLAY, 0);
        JourneyCatalogue::DetectSelectedJourney();
        JourneyCatalogue::MenuDefaultTrainAccordingToJourney();
        std::string error;
        ASSERT_TRUE(rt.loadSceneNow("Dezora ve Ravedav", error)) << error;
        run(0.1f);
        controller = rt.activeScene().find("GameController")->getComponent<GameController>();
        timer = rt.activeScene().find("Level Time and XP")->getComponent<LevelTimer>();
        cab = rt.activeScene().find("Speed Controller")->getComponent<SpeedController>();
        tap(Key::P);
        // Every drive depends on this, so a pantograph that stayed down is reported here and not
        // as a train that fails to move.
        ASSERT_EQ(controller->_gamePlayPanel->localScale(), engine::Vec3(1)) << "the pantograph key raised it";
    }

    // Frames run both while the key is down and after it is up, so the game can see the press and
    // the release, and two taps in a row stay separate.
    void tap(Key key) {
        engine::Input::injectKeyDown(key);
        run(0.06f);
        engine::Input::injectKeyUp(key);
        run(0.06f);
    }
    // Holds `key` until `done` (checked each frame), at most `seconds`.
    template <class F>
    void holdUntil(Key key, F done, float seconds) {
        engine::Input::injectKeyDown(key);
        // At 0.02 s a frame there are 50 frames to a second, so a limit of 10 s is 500 frames.
        // Running out of time is not reported here; the caller's later checks have to show it.
        for (int i = 0; i < int(seconds * 50) && !done(); ++i) rt.frame(0.02f);
        engine::Input::injectKeyUp(key);
        run(0.04f);
    }
    void tapButton(const std::string& name) {
        Object* o = rt.activeScene().find(name);
        ASSERT_TRUE(o) << name;
        const engine::UiRect r = o->getComponent<engine::RectTransform>()->screenRect();
        engine::Input::injectTap(r.center());
        run(0.1f);
    }
    float throttle() { return cab->_mySpeedSlider->value(); }
    float speed() { return cab->_engineRigidbody->speed(); }

    // Drives to the next stop marker as a careful player would: at cruise until 450 u before it, braked down to
    // 12 u/s and on at that speed to 40 u before it, then braked to rest, standing `dwell` s.
    void driveToNextStop(float dwell) {
        const int stop = timer->selectedStop;
        auto until = [&](float distance) {
            // Waits for the distance to fall to the given value, but also ends when selectedStop
            // moves on, since the distance is then no longer about the stop being approached. The
            // frame limit, 50 * 400, is 400 s of game time and keeps a stuck train from hanging
            // the test.
            for (int i = 0; i < 50 * 400 && timer->_nextStop > distance && timer->selectedStop == stop; ++i) rt.frame(0.02f);
        };
        holdUntil(Key::W, [&] { return throttle() >= 40; }, 10);
        until(450);
        holdUntil(Key::Space, [&] { return speed() <= 12; }, 30);
        // Braking also drops the throttle, so it has to be raised again or the train would not
        // hold its speed up to the 40 u mark.
        holdUntil(Key::W, [&] { return throttle() >= 12; }, 10);
        until(40);
        // Well under the 0.2 u/s at which a destination starts counting, so the dwell that follows
        // counts in full.
        holdUntil(Key::Space, [&] { return speed() < 0.05f; }, 60);
        run(dwell);
    }

    // The red signal after the first stop: on at cruise until the HUD shows red, braked to rest short of the
    // signal, standing until the HUD's lamp turns green.
    void waitAtTheRedSignal() {
        auto* red = rt.activeScene().findWithTag("redlight")->getComponent<engine::Image>();
        auto* green = rt.activeScene().findWithTag("greenlight")->getComponent<engine::Image>();
        holdUntil(Key::W, [&] { return throttle() >= 40; }, 10);
        for (int i = 0; i < 50 * 120 && !red->enabled(); ++i) rt.frame(0.02f);
        ASSERT_TRUE(red->enabled()) << "the HUD shows the red signal";
        holdUntil(Key::Space, [&] { return speed() < 0.05f; }, 60);
        for (int i = 0; i < 50 * 60 && !green->enabled(); ++i) rt.frame(0.02f);
        ASSERT_TRUE(green->enabled()) << "the crossing train cleared the line";
    }

    engine::InputService input;
    engine::UiService ui;
    GameController* controller = nullptr;
    LevelTimer* timer = nullptr;
    SpeedController* cab = nullptr;
};

TEST_F(LevelSceneTest, TheSceneHoldsTheLevelWiredForItsJourney) {
    startJourney(1);
    engine::Scene& scene = rt.activeScene();
    EXPECT_EQ(controller->_leveltimer.get(), timer);
    EXPECT_EQ(controller->SpeedController.get(), cab);
    EXPECT_EQ(controller->_speedSlider.get(), cab->_mySpeedSlider.get());
    // Checks two things for each panel: that the reference is wired, and that the panel starts
    // hidden.
    for (const auto* panel : {&controller->_pausePanel, &controller->_crashPanel, &controller->_timeOutPanel,
                              &controller->_completePanel})
        EXPECT_TRUE(*panel && !(*panel)->activeSelf());
    for (const auto* list : {&timer->_nextLevelObjectHP, &timer->_nextLevelObjectHM, &timer->_nextLevelObjectPL,
                             &timer->_nextLevelObjectLP, &timer->_nextLevelObjectHL, &timer->_nextLevelObjectLH,
                             &timer->_nextLevelObjectDA, &timer->_nextLevelObjectAD})
        EXPECT_FALSE(list->empty());
    EXPECT_EQ(timer->_CalculateDis.size(), 2u) << "Newport, then Reading";
    EXPECT_TRUE(scene.find("J1 Stations") && scene.find("J1 Destination")) << "journey 1's stops are switched on";
    // As used in these checks, find() gives null for an object that is switched off, so a null
    // result stands for "not active" and not only for "not in the scene".
    EXPECT_FALSE(scene.find("J2 Stations")) << "and no other journey's";
    auto* platform = scene.find("J1 S2 Platform")->getComponent<MidStationWait>();
    ASSERT_TRUE(platform);
    EXPECT_EQ(platform->_midStationStopFail->name(), "J1 S2 Missed Stop");
    EXPECT_TRUE(platform->_midStationStopFail->getComponent<MidStationNotStopSimFail>());
    EXPECT_TRUE(scene.find("J1 S3 Destination")->getComponent<LevelComplete>());
    EXPECT_GE(scene.findAllWithTag("start_fail_block").size(), 4u) << "the buffers at the line's ends";
    EXPECT_FALSE(scene.find("J1 Wrong Way Block")) << "journey 1 starts by the buffers";
    EXPECT_FALSE(scene.find("J3 Wrong Way Block")) << "another journey's block stays switched off";
    EXPECT_TRUE(scene.find("Coin Wallet")->getComponent<CoinManager>());
    EXPECT_GT(timer->_Notime, 0) << "the clock runs";
}

// The whole journey as a player drives it: the stop at Newport, rest at Reading, the rewards stored.
TEST_F(LevelSceneTest, Journey1DrivenThroughItsStopCompletesAndStoresItsResults) {
    Pref::set(Keys::COMPLETED_JOURNEY, 1);
    Pref::set(Keys::Coin, 2500);
    startJourney(1);
    Object* platform = rt.activeScene().find("J1 S2 Platform");
    ASSERT_TRUE(platform);

    driveToNextStop(6);
    EXPECT_FALSE(LevelFail::_levelFailed) << "the stop was made in time";
    EXPECT_FALSE(platform->activeSelf()) << "Newport's stop is done";
    waitAtTheRedSignal();
    const int coinsBefore = CoinManager::coin;  // what the line paid so far is not counted below
    driveToNextStop(4);

    ASSERT_TRUE(LevelComplete::_levelCompleted) << "at rest in Reading";
    EXPECT_TRUE(controller->_completePanel->activeSelf());
    EXPECT_LT(timer->_Notime, timer->_tempTime) << "inside the allotted time";
    EXPECT_EQ(controller->_getRewarded->text, "10000");
    EXPECT_GE(LevelTimer::earningXP, 500) << "journey 1 was the newest open one: its bonus";
    EXPECT_EQ(controller->_earnedXP->text, LevelTexts::plainNumber(LevelTimer::earningXP));
    run(0.1f);
    EXPECT_GE(Pref::get(Keys::Coin), coinsBefore + 50000 + 10000) << "bonus and reward, stored";
    EXPECT_EQ(Pref::get(Keys::Coin), CoinManager::coin);
    EXPECT_GE(Pref::get(Keys::COMPLETED_JOURNEY), 5) << "at least 52500 coins open journey 5";
    EXPECT_EQ(Pref::get(Keys::TOTAL_CRASH_COUNT), 1);
    EXPECT_GT(Pref::get(Keys::TOTAL_COMPLETED_DISTANCE), 480);
    EXPECT_TRUE(controller->NextButton->activeSelf());

    tapButton("Next Journey");
    EXPECT_EQ(rt.activeScene().name(), "menu");
    run(0.1f);
    // The menu takes the next-journey flag and opens on its journey list.
    EXPECT_EQ(GameController::nextOk, 0);
    engine::Object* list = rt.activeScene().find("Carear Panel");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->activeInHierarchy());
}

// Reversing off the start runs into the buffers; the continue button plays the house network's rewarded
// video, and once it has been watched to its end the second chance turns the train away and the block returns.
TEST_F(LevelSceneTest, ARunIntoTheStartBlockCrashesAndTheSecondChanceRestoresIt) {
    engine::HouseAdSettings settings;
    settings.loadSeconds = 0;
    settings.videoSeconds = 3;
    engine::HouseAdNetwork adverts(settings);
    rt.addService(&adverts);
    engine::AdService::install(&adverts);
    struct Uninstall {
        engine::Runtime& rt;
        engine::HouseAdNetwork& adverts;
        ~Uninstall() {
            engine::AdService::install(nullptr);
            rt.removeService(&adverts);
        }
    } uninstall{rt, adverts};
    startJourney(1);
    tap(Key::R);
    run(1);
    holdUntil(Key::W, [&] { return throttle() >= 12; }, 5);
    for (int i = 0; i < 50 * 60 && !LevelFail::_levelFailed; ++i) rt.frame(0.02f);
    ASSERT_TRUE(LevelFail::_levelFailed);
    ASSERT_NE(controller->_hittedObj.get(), nullptr) << "a block, recorded for the respawn";
    Object* block = controller->_hittedObj.get();
    EXPECT_TRUE(cab->_engineRigidbody->isKinematic()) << "frozen";
    run(2.1f);
    ASSERT_TRUE(controller->_crashPanel->activeSelf());

    tapButton("Continue");
    run(1);
    ASSERT_EQ(adverts.showing(), engine::HouseAdNetwork::Showing::RewardedVideo);
    EXPECT_TRUE(LevelFail::_levelFailed) << "no second chance before the video's end";
    run(2.1f);
    EXPECT_EQ(Pref::get(Keys::REWARD_VIDEO), 102);
    engine::Input::injectTap(adverts.view()->closeControl()->object().getComponent<engine::RectTransform>()->screenRect().center());
    run(0.1f);
    ASSERT_EQ(adverts.showing(), engine::HouseAdNetwork::Showing::Nothing) << "closed by its close control";
    EXPECT_FALSE(LevelFail::_levelFailed);
    EXPECT_FALSE(block->activeSelf());
    run(3.1f);
    EXPECT_TRUE(block->activeSelf()) << "the block is back";
    run(1);
    EXPECT_TRUE(controller->_gamePlayPanel->activeSelf());
    run(6);
    EXPECT_FALSE(LevelFail::_levelFailed) << "the train drove away from the block, not into it again";
    EXPECT_GT(cab->_engineRigidbody->velocity().z, 5) << "forward, the journey's way";
}

// The red signal after Newport as a player meets it: the crossing train is released as the train passes its
// start point, the HUD shows red, the player stops short of the signal and waits for the train to clear the
// line; the signal turns green on the HUD and at the trackside, and driving on earns the wait's reward.
TEST_F(LevelSceneTest, Journey1WaitsAtTheRedSignalWhileTheCrossingTrainPassesAndIsRewarded) {
    startJourney(1);
    engine::Scene& scene = rt.activeScene();
    auto* red = scene.findWithTag("redlight")->getComponent<engine::Image>();
    auto* green = scene.findWithTag("greenlight")->getComponent<engine::Image>();
    auto* frame = scene.findWithTag("signal")->getComponent<engine::Image>();
    auto* crossing = scene.find("Crossing West Car 1")->getComponent<engine::Rigidbody>();
    auto* tracksideRed = scene.find("Crossing West Red Lamp Lit")->getComponent<engine::MeshRenderer>();
    auto* tracksideGreen = scene.find("Crossing West Green Lamp Lit")->getComponent<engine::MeshRenderer>();
    ASSERT_TRUE(crossing->isKinematic()) << "the crossing train stands frozen until released";
    driveToNextStop(6);
    waitAtTheRedSignal();
    EXPECT_FALSE(crossing->isKinematic()) << "released, and still running";
    EXPECT_EQ(AITrainStartPoint::signalFine, 0) << "stopped short of the signal";
    EXPECT_TRUE(frame->enabled());
    EXPECT_FALSE(red->enabled());
    EXPECT_FALSE(tracksideRed->enabled());
    EXPECT_TRUE(tracksideGreen->enabled());
    EXPECT_FALSE(LevelFail::_levelFailed);

    const float xp = LevelTimer::earningXP;
    holdUntil(Key::W, [&] { return AITrainStartPoint::signalFine == 1; }, 60);
    EXPECT_EQ(LevelTimer::earningXP, xp + 100);
    EXPECT_EQ(Pref::get(Keys::RED_LIGHT_STOP), 1);
    run(7);
    EXPECT_FALSE(frame->enabled() || green->enabled()) << "the HUD's signal goes dark";
    EXPECT_FALSE(LevelFail::_levelFailed);
}

// On the way to Newport the player's train passes the start point of the train parked on the other track, which
// runs past it the other way; the permanent-way trolley beside the line runs its side line over and over.
TEST_F(LevelSceneTest, Journey1MeetsTheTrainOnTheOtherTrackRunningTheOtherWay) {
    startJourney(1);
    engine::Scene& scene = rt.activeScene();
    auto* other = scene.find("Down Local Car 1")->getComponent<engine::Rigidbody>();
    Object* trolley = scene.find("traffic 1 Trolley");
    const float trolleyStart = trolley->position().z;
    EXPECT_TRUE(other->isKinematic()) << "parked until released";
    holdUntil(Key::W, [&] { return throttle() >= 30; }, 10);
    for (int i = 0; i < 50 * 60 && other->isKinematic(); ++i) rt.frame(0.02f);
    ASSERT_FALSE(other->isKinematic()) << "released as the player passed its start point";
    EXPECT_EQ(other->object().compareTag("general_ai_train"), true);
    run(12);
    EXPECT_LT(other->velocity().z, -15) << "running the other way, towards the line's start";
    float furthest = trolleyStart;
    int sentBack = 0;
    for (int i = 0; i < 50 * 50; ++i) {
        const float before = trolley->position().z;
        rt.frame(0.02f);
        furthest = std::max(furthest, trolley->position().z);
        if (trolley->position().z < before - 100) {
            ++sentBack;
            EXPECT_NEAR(trolley->position().z, trolleyStart, 0.5f) << "back at its start pose";
        }
    }
    EXPECT_GT(furthest, trolleyStart + 150) << "the trolley runs along its side line";
    EXPECT_GE(sentBack, 1) << "and is sent back to its start at the far end";
    EXPECT_FALSE(LevelFail::_levelFailed);
}

// Each journey switches on its own layout group's signs, signals, switches and trains on the other track, and
// nothing of the other groups.
TEST_F(LevelSceneTest, EachJourneySwitchesOnItsOwnGroupsSceneryOnly) {
    struct Case {
        int journey, group;
    };
    for (const Case c : {Case{2, 0}, Case{6, 1}, Case{7, 2}, Case{8, 3}}) {
        SCOPED_TRACE(c.journey);
        startJourney(c.journey);
        engine::Scene& scene = rt.activeScene();
        for (int g = 0; g < 4; ++g)
            for (const char* kind : {"Speed Limits", "Signals", "Switches", "General AI Trains", "General AI Starts"}) {
                const std::string name = "G" + std::to_string(g) + " " + kind;
                EXPECT_EQ(scene.find(name) != nullptr, g == c.group) << name;
            }
        EXPECT_EQ(scene.findAllWithTag("general_ai_train").empty(), false) << "a train on the other track";
    }
}

}  // namespace
