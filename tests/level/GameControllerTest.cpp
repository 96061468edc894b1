// The level controller's panels, pause and sound settings, exits, completion books and second chance.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "game/data/PrefKeys.h"
#include "game/level/LevelTexts.h"
#include "tests/level/LevelFixture.h"

namespace level_test {
namespace {

// Plays a level through start-up, pause, exits, completion, time-out, crash and respawn, and
// checks which panel is open, what the preference store holds, and the state of time and sound.
// Preferences a test depends on are written before startLevel, which builds the level and runs its
// first frame; after that the test clicks buttons or calls the controller directly. Advert
// requests and scene loads are only recorded, so a test can read what was asked for. Coins and
// loads are checked after a further frame. The end-of-level flags, nextOk, time scale and audio
// state are global, and the fixture's constructor resets them before a test.
class GameControllerTest : public LevelFixture {
protected:
    // The loader notes the name and reports success without building anything, so a test that
    // leaves the level can still read the old controller's texts and flags.
    void SetUp() override {
        Adverts::install(&adverts);
        rt.setSceneLoader([this](engine::Scene&, const std::string& name, std::string&) {
            loaded.push_back(name);
            return true;
        });
    }

    // Returns the first active panel in the listed order, or null when none is active. A second
    // open panel would go unnoticed here, which is what panelsShown is for. Only the active flag
    // is read, so a panel scaled to zero can still count as shown.
    engine::Object* panelShown() {
        for (const auto* p : {&controller->_gamePlayPanel, &controller->_pausePanel, &controller->_crashPanel,
                              &controller->_timeOutPanel, &controller->_completePanel})
            if (shown(*p)) return p->get();
        return nullptr;
    }
    // Adds one for each active panel; a result of 1 proves that opening a panel also closed the
    // one before it.
    int panelsShown() {
        int n = 0;
        for (const auto* p : {&controller->_gamePlayPanel, &controller->_pausePanel, &controller->_crashPanel,
                              &controller->_timeOutPanel, &controller->_completePanel})
            n += shown(*p);
        return n;
    }

    RecordingAdverts adverts;
    // Scene names in the order they were requested. Comparing the whole vector also proves that
    // nothing else was loaded; back() looks at the latest request only.
    std::vector<std::string> loaded;
};

// ---- start-up and the pantograph ----

TEST_F(GameControllerTest, TheCabControlsWaitForThePantograph) {
    startLevel({.journey = 1, .engine = 2}, false);
    // The HUD is hidden by scale here, so the test compares scale 0 with scale 1; the active flag
    // alone would not show the difference.
    EXPECT_EQ(controller->_gamePlayPanel->localScale(), Vec3(0)) << "the HUD is hidden at the start";
    EXPECT_TRUE(controller->_pantoButton->activeSelf());
    EXPECT_TRUE(controller->_pantoButton->getComponent<engine::Tween>()->isPlaying()) << "the button pulses";
    EXPECT_EQ(controller->_offPantoImage->sprite, controller->_openedPantoImage);
    buttonNamed("Pantograph Button")->click();
    EXPECT_EQ(controller->_gamePlayPanel->localScale(), Vec3(1));
    EXPECT_FALSE(controller->_pantoButton->activeSelf());
    EXPECT_EQ(panelShown(), controller->_gamePlayPanel.get());
}

TEST_F(GameControllerTest, ALocomotiveThatRaisesItsOwnPantographBringsTheHudBackByItself) {
    struct Case {
        Selection selection;
        // True when the HUD must return without a click; the pantograph button must then be
        // inactive from the first frame.
        bool raisesItself;
    };
    const Case cases[] = {
        {{.journey = 1, .quickPlay = 0, .engine = 1}, true},
        {{.journey = 1, .quickPlay = 0, .engine = 3}, false},
        {{.journey = 1, .quickPlay = 1, .engine = 1}, true},
        {{.journey = 1, .quickPlay = 1, .engine = 7}, true},
        {{.journey = 1, .quickPlay = 1, .engine = 2}, false},
    };
    for (const Case& c : cases) {
        // The level is built anew for each case, so the objects of the previous case have to go
        // first.
        rt.resetScene("driving test", 1);
        startLevel(c.selection, false);
        EXPECT_EQ(controller->_pantoButton->activeSelf(), !c.raisesItself) << c.selection.engine;
        // Nobody clicks during these 2 s: a HUD at scale 1 afterwards came back by itself, and one
        // still at scale 0 is waiting for the button.
        run(2);
        EXPECT_EQ(controller->_gamePlayPanel->localScale(), c.raisesItself ? Vec3(1) : Vec3(0)) << c.selection.engine;
    }
}

TEST_F(GameControllerTest, VolumesStartFromTheStoreOrAtFullVolume) {
    // Written before startLevel because the sliders take their starting values while the level
    // starts. The music key is deliberately left unset to reach the default.
    Pref::set(Keys::SOUND_VOLUME, 0.25f);
    startLevel({}, false);
    EXPECT_FLOAT_EQ(controller->_soundSlider->getComponent<engine::Slider>()->value(), 0.25f);
    EXPECT_FLOAT_EQ(controller->_musicSlider->getComponent<engine::Slider>()->value(), 1) << "never stored: full";
    EXPECT_TRUE(controller->_soundSlider->activeSelf()) << "the sound tab is selected";
    EXPECT_FALSE(controller->_musicSlider->activeSelf());
    EXPECT_EQ(GameController::nextOk, 0);
}

// ---- pause and sound ----

TEST_F(GameControllerTest, PauseStopsTimeAndSoundAndResumeBringsThemBack) {
    startLevel({}, false);
    buttonNamed("Pantograph Button")->click();
    buttonNamed("Pause Button")->click();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(engine::AudioListener::paused());
    EXPECT_EQ(panelShown(), controller->_pausePanel.get());
    EXPECT_EQ(panelsShown(), 1);
    // Read after the pause and compared exactly: at time scale 0 a whole second of frames must add
    // nothing to the clock.
    const float clock = timer->_Notime;
    run(1);
    EXPECT_EQ(timer->_Notime, clock) << "the clock holds while paused";

    buttonNamed("Resume")->click();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(engine::AudioListener::paused());
    EXPECT_EQ(panelShown(), controller->_gamePlayPanel.get());
}

TEST_F(GameControllerTest, PauseIsRefusedUnlessTimeRunsAtNormalSpeedAndResumeLeavesOtherScales) {
    startLevel({}, false);
    // Slow motion, already stopped and double speed: the pause button must neither open the panel
    // nor change the scale in any of them.
    for (float scale : {0.5f, 0.f, 2.f}) {
        engine::Time::setTimeScale(scale);
        controller->GamePauseButton();
        EXPECT_FALSE(shown(controller->_pausePanel)) << scale;
        EXPECT_EQ(engine::Time::timeScale(), scale);
    }
    // Resume turns a scale of 0 back into 1, but a scale that is not a pause, such as 0.5, must
    // survive it.
    engine::Time::setTimeScale(0.5f);
    controller->ResumeGameAfterPause();
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
}

TEST_F(GameControllerTest, SoundSettingsAreStoredAtOnceAndTheMasterVolumeOnResume) {
    startLevel({}, false);
    controller->GamePauseButton();
    auto* sound = controller->_soundSlider->getComponent<engine::Slider>();
    // Setting the slider is enough to store the volume, with no save step. Zero also switches the
    // symbol to its off sprite, and 0.4 switches it back.
    sound->setValue(0);
    EXPECT_EQ(Pref::get(Keys::SOUND_VOLUME), 0);
    EXPECT_EQ(controller->_soundSymbole->getComponent<engine::Image>()->sprite, controller->soundSymboleOff);
    sound->setValue(0.4f);
    EXPECT_EQ(controller->_soundSymbole->getComponent<engine::Image>()->sprite, controller->SoundSymboleON);

    buttonNamed("Music Tab")->click();
    EXPECT_TRUE(controller->_musicSlider->activeSelf());
    EXPECT_FALSE(controller->_soundSlider->activeSelf());
    EXPECT_EQ(controller->_musicRadionButton->sprite, controller->_radioButtonSelect);
    EXPECT_EQ(controller->_soundRadioButton->sprite, controller->_radioButtonDeselect);
    controller->_musicSlider->getComponent<engine::Slider>()->setValue(0.7f);
    EXPECT_FLOAT_EQ(Pref::get(Keys::MUSIC_VOLUME), 0.7f);

    EXPECT_EQ(engine::AudioListener::volume(), 1) << "the master volume waits for resume";
    controller->ResumeGameAfterPause();
    // The master volume follows the sound slider's 0.4, not the 0.7 just set for music.
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.4f);
}

// ---- leaving the level ----

TEST_F(GameControllerTest, RetryReloadsTheJourneyBehindItsLoadingScreen) {
    startLevel({.journey = 2}, false);
    controller->GamePauseButton();
    buttonNamed("Pause Retry")->click();
    EXPECT_EQ(adverts.sceneChanges, 1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // Time runs again but sound stays paused behind the loading screen, unlike the way home, which
    // releases both.
    EXPECT_TRUE(engine::AudioListener::paused());
    EXPECT_EQ(controller->_loadingDestinationName->text, "Oxford");
    EXPECT_EQ(controller->_loadingTrainName->text, "TGV Luxury");
    EXPECT_TRUE(controller->bgFade->getBool("bgFade"));
    // The load request is checked only after another frame has run.
    run(0.02f);
    EXPECT_EQ(loaded, std::vector<std::string>{"driving test"});
}

TEST_F(GameControllerTest, HomeAndNextLoadTheMenuAndNextOpensItsJourneyList) {
    startLevel({}, false);
    controller->GamePauseButton();
    buttonNamed("Pause Home")->click();
    EXPECT_EQ(adverts.interstitials, 1);
    EXPECT_FALSE(engine::AudioListener::paused());
    EXPECT_EQ(controller->_loadingSourceName->text, "Back");
    EXPECT_EQ(controller->_loadingMidStation->text, "To");
    EXPECT_EQ(controller->_loadingDestinationName->text, "Home");
    EXPECT_FALSE(controller->_tips->text.empty());
    EXPECT_EQ(GameController::nextOk, 0);
    run(0.02f);
    EXPECT_EQ(loaded, std::vector<std::string>{"menu"});

    // The first half has already left the level, so the way through the Next button needs a
    // freshly built one.
    rt.resetScene("driving test", 1);
    Pref::set(Keys::COMPLETED_JOURNEY, 8);
    startLevel({}, false);
    controller->CompletePanelActive();
    buttonNamed("Next Journey")->click();
    EXPECT_EQ(GameController::nextOk, 1);
    // Opening the completion panel pauses the audio, so the Next button has to release it before
    // the menu loads.
    EXPECT_FALSE(engine::AudioListener::paused()) << "the menu does not start silent";
    run(0.02f);
    EXPECT_EQ(loaded.back(), "menu");
}

// ---- the completion panel ----

struct Completion {
    const char* name;
    Selection selection;
    // Written to the store before the level starts; together with the selection they decide
    // whether the bonus is paid.
    int completedBefore, coinsBefore;
    // Includes the 100 XP the test adds itself: 1100 means a bonus of 1000, and 100 means no
    // bonus.
    float xpAfter;
    // Coins are the earlier balance plus bonus plus reward, for example 9000 + 100000 + 30000 =
    // 139000.
    int coinsAfter, completedAfter;
    bool nextShown;
    // True when the Home button must stand at kNextButtonPlace, as it does when no next journey is
    // offered.
    bool homeMoved;
};
// googletest finds this by argument-dependent lookup and prints the case's name on failure instead
// of the raw bytes of the struct.
void PrintTo(const Completion& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from the googletest base class, so only the parameter interface is
// added, not TestWithParam, which would bring in a second Test base.
class CompletionTest : public GameControllerTest, public ::testing::WithParamInterface<Completion> {};

TEST_P(CompletionTest, CreditsTheJourneyAndOpensJourneysByTheBalance) {
    const Completion& c = GetParam();
    Pref::set(Keys::COMPLETED_JOURNEY, c.completedBefore);
    Pref::set(Keys::Coin, c.coinsBefore);
    Pref::set(Keys::TOTAL_COMPLETED_DISTANCE, 7);
    Pref::set(Keys::TOTAL_CRASH_COUNT, 2);
    startLevel(c.selection, false);
    // Taken before the probe moves, since the covered distance is measured from where it started.
    const Vec3 start = probe->position();
    timer->AddEarningXP(100);
    probe->setPosition(start + Vec3(900, 0, 1200));  // 1500 u from the start
    // 125.4 s is 2 min 5.4 s, shown as 2:05: the fraction is dropped and the seconds keep two
    // digits.
    timer->_Notime = 125.4f;
    LevelComplete::_levelCompleted = true;
    controller->CompletePanelActive();

    EXPECT_EQ(panelShown(), controller->_completePanel.get());
    EXPECT_TRUE(engine::AudioListener::paused());
    // The move is sqrt(900² + 1200²) = 1500 u, shown as 100 km, so 15 u make one km. The stored
    // total below grows by the same 100, from 7 to 107.
    EXPECT_EQ(controller->_distanceCovered->text, " 100 km");
    EXPECT_EQ(controller->_usedTime->text, "2:05 mins");
    EXPECT_FLOAT_EQ(LevelTimer::earningXP, c.xpAfter);
    EXPECT_EQ(controller->_earnedXP->text, LevelTexts::plainNumber(c.xpAfter));
    EXPECT_EQ(controller->_getRewarded->text, std::to_string(timer->_rewardMoney));
    EXPECT_EQ(Pref::get(Keys::COMPLETED_JOURNEY), c.completedAfter);
    EXPECT_EQ(Pref::get(Keys::TOTAL_COMPLETED_DISTANCE), 107);
    // Goes up by one with a completion, here from 2 to 3; a crash sets it back to 0.
    EXPECT_EQ(Pref::get(Keys::TOTAL_CRASH_COUNT), 3);
    EXPECT_EQ(controller->NextButton->activeSelf(), c.nextShown);
    EXPECT_EQ(controller->HomeButton->localPosition() == GameController::kNextButtonPlace, c.homeMoved);
    run(0.02f);
    EXPECT_EQ(Pref::get(Keys::Coin), c.coinsAfter) << "bonus and reward both last past the wallet's next write";
    EXPECT_EQ(CoinManager::coin, c.coinsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Journeys, CompletionTest,
    ::testing::Values(
        // The newest open journey from the list: +1000 XP, +100000 coins, the stored 109000 opens 7.
        Completion{"Journey3FromTheList", {.journey = 3}, 3, 9000, 1100, 9000 + 100000 + 30000, 7, true, false},
        // Quick play: no bonus and the buttons stay as they are, but the reward still counts; the stored 9000
        // opens journeys 1 and 2 only.
        Completion{"Journey3InQuickPlay", {.journey = 3, .quickPlay = 1}, 3, 9000, 100, 9000 + 30000, 2, true, false},
        // Journey 8 at count 8: 3500 XP, 350000 coins, the count stays 8, no next journey.
        Completion{"Journey8AtCount8", {.journey = 8}, 8, 0, 3600, 350000 + 70000, 8, false, true},
        // An older journey: no bonus; a balance below 5000 leaves the count alone.
        Completion{"AnOlderJourney", {.journey = 1}, 3, 1000, 100, 1000 + 10000, 3, true, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(GameControllerTest, DoubleCoinsPayTwiceTheRewardMoreAndTakeTheNextButtonsPlace) {
    Pref::set(Keys::Coin, 0);
    startLevel({.journey = 1}, false);
    controller->CompletePanelActive();
    // Lets the plain reward of 10000 reach the wallet before the doubling is added to it.
    run(0.02f);
    controller->AfterWatchVideoDoubleCoin();
    // The panel shows only the extra 20000; with the 10000 already paid, the wallet ends at 30000.
    EXPECT_EQ(controller->_getRewarded->text, "20000");
    EXPECT_EQ(controller->NextButton->localPosition(), controller->DoubleCoinButton->localPosition());
    EXPECT_FALSE(controller->DoubleCoinButton->activeSelf());
    run(0.02f);
    EXPECT_EQ(Pref::get(Keys::Coin), 30000) << "three times the reward in all";
}

// The counters come from a file anyone can edit: near the largest int they stop there instead of wrapping
// round to a debt or a negative distance.
TEST_F(GameControllerTest, CountersFromThePreferenceFileStopAtTheLargestNumber) {
    const int most = std::numeric_limits<int>::max();
    Pref::set(Keys::COMPLETED_JOURNEY, 3);
    // Only 10 coins fit below the limit, while journey 3 at count 3 earns a bonus and a reward and
    // the video adds more, so the payments must be capped rather than summed freely.
    Pref::set(Keys::Coin, most - 10);
    Pref::set(Keys::TOTAL_COMPLETED_DISTANCE, most - 1);
    Pref::set(Keys::TOTAL_CRASH_COUNT, most);
    startLevel({.journey = 3}, false);
    // Another 1500 u, or 100 km, where the stored distance has room for just 1.
    probe->setPosition(probe->position() + Vec3(900, 0, 1200));
    controller->CompletePanelActive();
    controller->AfterWatchVideoDoubleCoin();
    run(0.02f);
    EXPECT_EQ(Pref::get(Keys::Coin), most);
    EXPECT_EQ(CoinManager::coin, most);
    EXPECT_EQ(Pref::get(Keys::TOTAL_COMPLETED_DISTANCE), most);
    EXPECT_EQ(Pref::get(Keys::TOTAL_CRASH_COUNT), most);
}

// A volume that is no number (a NaN is stored as NULL, and NULL reads back as one) starts at full volume.
TEST_F(GameControllerTest, AStoredVolumeThatIsNoNumberStartsAtFullVolume) {
    // Every ordered comparison with a NaN is false, so a plain test for "below 0" or "above 1"
    // would let it through to the slider.
    Pref::set(Keys::SOUND_VOLUME, std::numeric_limits<float>::quiet_NaN());
    Pref::set(Keys::MUSIC_VOLUME, std::numeric_limits<float>::quiet_NaN());
    startLevel({}, false);
    EXPECT_EQ(controller->_soundSlider->getComponent<engine::Slider>()->value(), 1);
    EXPECT_EQ(controller->_musicSlider->getComponent<engine::Slider>()->value(), 1);
    controller->_soundSlider = nullptr;  // without its slider, resuming reads the stored value
    controller->ResumeGameAfterPause();
    EXPECT_EQ(engine::AudioListener::volume(), 1);
}

// ---- time-out ----

TEST_F(GameControllerTest, TheAllottedTimeEndsTheRunWithTheTimeOutPanel) {
    startLevel({.journey = 1}, false);
    controller->PantoOffPlayPanelOn();
    // One frame brings the clock to 419.92 s and the panel stays closed; 0.2 s more brings it to
    // 420.12 s and opens it, so journey 1's limit lies between the two.
    timer->_Notime = 419.9f;
    run(0.02f);
    EXPECT_FALSE(shown(controller->_timeOutPanel));
    run(0.2f);
    EXPECT_EQ(panelShown(), controller->_timeOutPanel.get());
    EXPECT_TRUE(engine::AudioListener::paused());
    buttonNamed("Time Out Retry")->click();
    run(0.02f);
    EXPECT_EQ(loaded.back(), "driving test");
}

TEST_F(GameControllerTest, NoTimeOutWithoutAnAllottedTimeOrAfterTheEnd) {
    startLevel({.journey = 12}, false);
    timer->_Notime = 100000;
    run(0.1f);
    EXPECT_FALSE(shown(controller->_timeOutPanel)) << "downloaded routes have no allotted time";

    rt.resetScene("driving test", 1);
    startLevel({.journey = 1}, false);
    controller->CompletePanelActive();
    LevelComplete::_levelCompleted = true;
    // Far beyond journey 1's limit of about 420 s, so only the completion flag can hold the
    // time-out back.
    timer->_Notime = 1000;
    run(0.1f);
    // panelShown looks at the time-out panel before the completion panel, so a time-out opened on
    // top would be returned here and fail the check.
    EXPECT_EQ(panelShown(), controller->_completePanel.get());
}

// ---- crash and second chance ----

TEST_F(GameControllerTest, ACrashShowsItsPanelAndClearsTheCompletionsSinceTheLastCrash) {
    Pref::set(Keys::TOTAL_CRASH_COUNT, 4);
    startLevel({}, false);
    controller->CrashPanelActive();
    EXPECT_EQ(panelShown(), controller->_crashPanel.get());
    EXPECT_EQ(panelsShown(), 1);
    EXPECT_EQ(Pref::get(Keys::TOTAL_CRASH_COUNT), 0);
    buttonNamed("Continue")->click();
    // The click only requests the video. The respawn is a reward, and the recording adverts grant
    // none, so the later tests call WatchRespwanVideo themselves.
    EXPECT_EQ(adverts.videos, std::vector<std::string>{"Continue"});
}

TEST_F(GameControllerTest, StatisticsAfterCompleteCompleteCrashComplete) {
    startLevel({}, false);
    // The count runs 1, 2, then 0 at the crash, then 1.
    controller->CompletePanelActive();
    controller->CompletePanelActive();
    controller->CrashPanelActive();
    controller->CompletePanelActive();
    EXPECT_EQ(Pref::get(Keys::TOTAL_CRASH_COUNT), 1);
}

TEST_F(GameControllerTest, RespawnAfterABlockBringsTheBlockBackAfterThreeSeconds) {
    startLevel({}, true);
    Object* block = scene().createObject("Block");
    // Sets up by hand what a crash volume leaves behind: the failure flag, a frozen train and the
    // recorded obstacle. The respawn has to undo all three.
    LevelFail::_levelFailed = true;
    cabObjects.controller->AllRigidbodyKinameticTrue();
    controller->_hittedObj = block;
    controller->CrashPanelActive();
    // Capturing starts after the crash panel has opened, so only messages from the respawn are
    // counted.
    engine::LogCapture log;
    controller->WatchRespwanVideo();  // the "Continue" reward (the chain from the button: tests/ads)

    EXPECT_EQ(log.count("Hit wit block"), 1);
    // The stored value depends on what was hit: 102 for a block here, 103 for an AI train in the
    // next test.
    EXPECT_EQ(Pref::get(Keys::REWARD_VIDEO), 102);
    EXPECT_FALSE(LevelFail::_levelFailed);
    EXPECT_FALSE(shown(controller->_crashPanel));
    EXPECT_FALSE(locomotive().isKinematic());
    EXPECT_FALSE(block->activeSelf());
    // Checks at 2.9 s and 3.1 s enclose the block's return at 3 s; one more second passes the 4 s
    // mark for the cab controls.
    run(2.9f);
    EXPECT_FALSE(block->activeSelf());
    EXPECT_FALSE(shown(controller->_gamePlayPanel));
    run(0.2f);
    EXPECT_TRUE(block->activeSelf()) << "back after 3 s";
    run(1);
    EXPECT_EQ(panelShown(), controller->_gamePlayPanel.get()) << "the cab controls return after 4 s";
    EXPECT_EQ(controller->_hittedObj.get(), nullptr) << "forgotten once back";
}

TEST_F(GameControllerTest, RespawnAfterAnAITrainRemovesItForGood) {
    startLevel({}, true);
    Object* aiTrain = scene().createObject("AI Train");
    LevelFail::_levelFailed = true;
    controller->_hittedAITrain = aiTrain;
    controller->CrashPanelActive();
    engine::LogCapture log;
    controller->WatchRespwanVideo();
    EXPECT_EQ(log.count("train"), 1);
    EXPECT_EQ(Pref::get(Keys::REWARD_VIDEO), 103);
    EXPECT_FALSE(aiTrain->activeSelf());
    // Forgotten at once, whereas a block stays recorded until it has been switched on again.
    EXPECT_EQ(controller->_hittedAITrain.get(), nullptr);
    // Longer than both the 3 s and the 4 s delays, so a delayed return would have shown up by now.
    run(5);
    EXPECT_FALSE(aiTrain->activeSelf());
}

// The crash recovery backs the train away from what it hit: turned round when it ran the journey's way, turned
// forward when it had hit something behind it while reversing.
TEST_F(GameControllerTest, RespawnDrivesTheTrainAwayFromWhatItHit) {
    for (bool wasReversing : {false, true}) {
        rt.resetScene("driving test", 1);
        // The line reaches 1500 u both ways, so the train has track whether it runs ahead or
        // reverses, and again after being turned round.
        startLevel({.journey = 1}, true, {}, 1500, 1500);
        SpeedController& cab = *cabObjects.controller;
        controller->PantoOffPlayPanelOn();
        if (wasReversing) {
            cab.ReverseButton();
            run(8);
        }
        cab._mySpeedSlider->setValue(15);
        run(15);
        const float before = locomotive().velocity().z;
        // Near standstill the sign of the velocity would mean little, so the test stops here
        // unless the train is clearly moving.
        ASSERT_GT(std::abs(before), 5) << wasReversing;
        LevelFail::_levelFailed = true;
        // Brake, freeze, then open the panel: the respawn must start the train again from a
        // dropped throttle and frozen bodies.
        cab.PowerBreakbuttonDown();
        cab.PowerBreakbuttonUp();
        cab.AllRigidbodyKinameticTrue();
        controller->CrashPanelActive();
        controller->WatchRespwanVideo();
        run(12);
        const float after = locomotive().velocity().z;
        // The product is negative only when the two directions are opposite. A train that never
        // moved again gives 0 and fails too.
        EXPECT_LT(before * after, 0) << (wasReversing ? "was reversing" : "was running ahead") << ": " << before
                                     << " then " << after;
    }
}

TEST_F(GameControllerTest, RespawnResetsALitHudSignal) {
    startLevel({}, true);
    auto* base = scene().createObject("Signal")->addComponent<engine::Image>();
    auto* red = scene().createObject("Red")->addComponent<engine::Image>();
    auto* green = scene().createObject("Green")->addComponent<engine::Image>();
    Object* stop = scene().createObject("Stop Message");
    // With green off and red left on, the signal starts out showing stop.
    green->setEnabled(false);
    controller->_baseImageSiganl = base;
    controller->_redImageSiganl = red;
    controller->_greenImageSiganl = green;
    controller->stopMsg = stop;
    // No obstacle is recorded here, so the signal has to be reset whatever was hit. It turns green
    // at once and goes dark about 3 s later.
    controller->WatchRespwanVideo();
    EXPECT_FALSE(red->enabled());
    EXPECT_TRUE(green->enabled());
    EXPECT_FALSE(stop->activeSelf());
    run(3.1f);
    EXPECT_FALSE(base->enabled());
    EXPECT_FALSE(green->enabled());
}

}  // namespace
}  // namespace level_test
