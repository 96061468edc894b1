// The generated driving scene "Dezora ve Ravedav", loaded headless as the game loads it, with a journey chosen
// as the journey list chooses it: the train stands at the journey's start on its start piece, the cab has found
// it, and the throttle moves it the journey's way. And `railcab --journey N`, which makes that choice.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>

#include "app/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/prefs/PreferenceStore.h"
#include "engine/platform/prefs/Prefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/JourneyCatalogue.h"
#include "game/data/PrefKeys.h"
#include "game/driving/SpeedController.h"
#include "game/track/TrackCart.h"
#include "tests/driving/ShippedScene.h"
#include "tests/platform/TempFolder.h"

namespace {

// Plays the generated driving scene in-process for two journeys, then starts the built game as a
// child process. The scene tests store a journey in the preferences, let JourneyCatalogue derive
// the train from it, load the scene and work the cab's SpeedController; that order matters because
// the start-ups act on the stored selection. Speeds are judged through forwardZ, so one test body
// serves both directions of the line. The command-line tests hand railcab a temporary data folder
// and judge it by exit code, output and the preferences it leaves there.
struct JourneyStart {
    int number;
    engine::Vec3 position;  // of the coach set, u
    const char* startPiece;
    float forwardZ;         // sign of world z along the journey
};
// GoogleTest finds this by argument-dependent lookup and uses it to name the row in failure
// messages instead of dumping the struct's bytes.
void PrintTo(const JourneyStart& j, std::ostream* os) { *os << "journey " << j.number; }

using DrivingSceneTest = ShippedScene<::testing::TestWithParam<JourneyStart>>;

TEST_P(DrivingSceneTest, TheChosenTrainStandsAtTheStartAndDrivesTheJourneysWay) {
    const JourneyStart& j = GetParam();
    Pref::set(Keys::SELECTED_JOURNEY, j.number);
    Pref::set(Keys::QUICK_PLAY, 0);
    JourneyCatalogue::DetectSelectedJourney();
    // Runs after DetectSelectedJourney, as on the journey list, and has to finish before the load
    // because the scene assembles its train from the stored slots.
    JourneyCatalogue::MenuDefaultTrainAccordingToJourney();

    // Created before the load so that it also holds what the start-ups log; one warning among
    // those lines fails the test.
    engine::LogCapture log;
    std::string error;
    ASSERT_TRUE(rt.loadSceneNow("Dezora ve Ravedav", error)) << error;
    engine::Scene& scene = rt.activeScene();
    engine::Object* cab = scene.find("Speed Controller");
    ASSERT_TRUE(cab) << "the scene generator adds the cab";
    for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Warning) << line.text;

    engine::Object* train = scene.findWithTag("player_train");
    ASSERT_TRUE(train);
    EXPECT_LT(glm::distance(train->position(), j.position), 1e-3f);
    // Stops the test here if the set is too small, since child(0) is dereferenced next. The
    // locomotive has to be the first child.
    ASSERT_GE(train->childCount(), 2);
    EXPECT_TRUE(train->child(0)->compareTag("player_engine"));
    for (engine::Object* child : train->children()) {
        auto* cart = child->getComponent<Oxbrin::Track::TrackCart>();
        if (!cart) continue;  // the carts' guides join the train's root
        // An assertion rather than an expectation, because the next line dereferences the track.
        ASSERT_TRUE(cart->CurrentTrack()) << child->name();
        EXPECT_EQ(cart->CurrentTrack()->object().name(), j.startPiece) << child->name();
    }

    // Five frames of 0.02 s, enough for the cab to look up the train and its route.
    run(0.1f);
    auto* controller = cab->getComponent<SpeedController>();
    ASSERT_TRUE(controller && controller->enabled()) << "the cab found the train and the route";
    EXPECT_EQ(controller->_selectedTrain.get(), train);
    // The slider stands at 0, so this is a rise, which puts the cab in mode 1 (accelerating).
    controller->_mySpeedSlider->setValue(30);
    EXPECT_EQ(controller->ON, 1);
    run(20);
    const engine::Vec3 v = controller->_engineRigidbody->velocity();
    // forwardZ turns travel along the journey positive: on journey 6 a velocity of z = -3 gives -3
    // × -1 = 3.
    EXPECT_GT(v.z * j.forwardZ, 0.5f) << "the train moves off along the journey";
    const float target = controller->_selectedJourneyTracks.front()->acceleration->targetSpeed;
    // The ramp is still running: 20 s × 0.8 = 16 u/s, short of the slider's 30.
    EXPECT_NEAR(target, 20 * 0.8f, 0.05f) << "0.8 u/s per second";
    EXPECT_NE(controller->_speed->text, "0 km/h");
}

// The whole cab on the shipped line: throttle to 30 u/s, brake to rest and hold, then reverse.
TEST_P(DrivingSceneTest, ThrottleBrakeAndReverseDriveTheShippedTrain) {
    const JourneyStart& j = GetParam();
    Pref::set(Keys::SELECTED_JOURNEY, j.number);
    Pref::set(Keys::QUICK_PLAY, 0);
    JourneyCatalogue::DetectSelectedJourney();
    JourneyCatalogue::MenuDefaultTrainAccordingToJourney();
    std::string error;
    ASSERT_TRUE(rt.loadSceneNow("Dezora ve Ravedav", error)) << error;
    run(0.1f);
    auto* controller = rt.activeScene().find("Speed Controller")->getComponent<SpeedController>();
    ASSERT_TRUE(controller && controller->enabled());
    engine::Rigidbody* engine = controller->_engineRigidbody.get();
    auto alongJourney = [&] { return engine->velocity().z * j.forwardZ; };

    controller->_mySpeedSlider->setValue(30);
    // The ramp needs 30 / 0.8 = 37.5 s, which leaves over 20 s for the train to catch up with its
    // target.
    run(60);  // the target ramps at 0.8 u/s per second and stops just past 30
    EXPECT_NEAR(glm::length(engine->velocity()), 30, 1);
    EXPECT_GT(alongJourney(), 29);
    // stof stops at the space before the unit, so "90 km/h" gives 90. The display counts 3 km/h
    // for each u/s.
    const float shownKmh = std::stof(controller->_speed->text);
    EXPECT_NEAR(shownKmh, 3 * 30, 3) << controller->_speed->text;

    controller->PowerBreakbuttonDown();
    // The target falls at 2 u/s per second, so it takes about 15 s from 30 to zero, and the brakes
    // build up only after that; 40 s covers both and the stop itself.
    run(40);
    EXPECT_LT(glm::length(engine->velocity()), 0.05f) << "braked to rest";
    controller->PowerBreakbuttonUp();
    // Taken after the button is released, so the distance below measures creep with only the
    // remaining brake force holding the train.
    const engine::Vec3 held = engine->object().position();
    run(10);
    EXPECT_LT(glm::distance(engine->object().position(), held), 0.05f) << "the brakes hold it after release";

    controller->ReverseButton();
    EXPECT_FALSE(controller->_mySpeedSlider->enabled()) << "a direction change locks the throttle";
    // Nothing touches the slider here: the controller itself has to switch it on again during
    // these steps.
    run(10);
    ASSERT_TRUE(controller->_mySpeedSlider->enabled()) << "unlocked once the brakes have built up";
    // Raising the throttle also releases the brakes. The target reaches 10 after 10 / 0.8 = 12.5
    // s, so 20 s is enough to pass 5 u/s backwards.
    controller->_mySpeedSlider->setValue(10);
    run(20);
    EXPECT_LT(alongJourney(), -5) << "reverse runs against the journey's direction";
}

// The two rows start at opposite ends of the line and run opposite ways, 1 towards rising z and 6
// towards falling z. The lambda names the tests Journey1 and Journey6 instead of by index.
INSTANTIATE_TEST_SUITE_P(Journeys, DrivingSceneTest,
                         ::testing::Values(JourneyStart{1, {-99.12f, 50.62f, -172.0f}, "Track A 0012", 1},
                                           JourneyStart{6, {-37.9f, 50.62f, 16001.6f}, "Track A 0676", -1}),
                         [](const auto& info) { return "Journey" + std::to_string(info.param.number); });

}  // namespace

namespace {

// exitCode keeps -1 when the process could not be started, and gets -1 when it ended without an
// exit code, for instance by a signal.
struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// Runs the program through the shell and waits for it to end. The paths are quoted, while args is
// left bare so that the shell splits it into separate options.
RunResult railcab(const std::string& args, const std::filesystem::path& data) {
    RunResult r;
    const std::string command = std::string("'") + RAILCAB_EXE + "' --assets '" RAILCAB_ASSETS "' --data-dir '" +
                                data.string() + "' --headless " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    // Reads until end of output before pclose, so the child cannot stall on a full pipe.
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, pipe)) r.output.append(buf, n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(JourneyOption, StartsTheDrivingSceneWithTheJourneyListsSelection) {
    engine::TempFolder data;
    RunResult r = railcab("--journey 6 --frames 3", data.path());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("ran 3 frames of scene \"Dezora ve Ravedav\""), std::string::npos) << r.output;

    // railcab has returned, so the child is finished and its preferences can be read from the
    // folder through a store of our own.
    engine::PreferenceStore store;
    ASSERT_TRUE(store.open(data.path()));
    engine::Prefs::use(&store);
    EXPECT_EQ(Pref::get(Keys::SELECTED_JOURNEY), 6);
    EXPECT_EQ(Pref::get(Keys::QUICK_PLAY), 0);
    // The expected values come from the catalogue's rules, so the test follows a change of the
    // table and checks only that the program applied it.
    EXPECT_EQ(Pref::get(Keys::REVERSE_JOURNEY), JourneyCatalogue::rules(6)->reverse);
    EXPECT_EQ(Pref::get(Keys::DEFAULT_SELECT_TRAIN_ENGINE), JourneyCatalogue::rules(6)->menuDefaultSlot);
    EXPECT_EQ(Pref::get(Keys::DEFAULT_COACH_SELECT), JourneyCatalogue::rules(6)->menuDefaultSlot);
    // The store is a local, so the global pointer to it has to be cleared before it goes out of
    // scope.
    engine::Prefs::use(nullptr);
}

TEST(JourneyOption, RefusesWhatItCannotStart) {
    engine::TempFolder data;
    // 0 and 17 lie just outside the two ends of the range; the other rows pair a valid journey
    // with an option that must be refused.
    const std::pair<const char*, const char*> cases[] = {
        {"--journey 17 --frames 1", "--journey takes a journey from 1 to 16"},
        {"--journey 0 --frames 1", "--journey takes a journey from 1 to 16"},
        {"--journey 2 --scene 0 --frames 1", "give --journey or --scene, not both"},
        {"--journey 2 --time dusk --frames 1", "\"dusk\" is not a valid value for --time"},
    };
    for (const auto& [args, message] : cases) {
        RunResult r = railcab(args, data.path());
        EXPECT_NE(r.exitCode, 0) << args;
        EXPECT_NE(r.output.find(message), std::string::npos) << args << "\n" << r.output;
    }
}

// A journey started from the command line skips the menu, which would store the day on a first run.
TEST(JourneyOption, StartsByDayUnlessATimeOfDayIsGivenOrStored) {
    // All three runs share this folder, so each one finds what the run before it stored.
    engine::TempFolder data;
    // Opens a new store on each call, so the value comes from the folder and not from an earlier
    // read.
    auto stored = [&] {
        engine::PreferenceStore store;
        EXPECT_TRUE(store.open(data.path()));
        return store.getString("CHOOSED_TIME");
    };
    ASSERT_EQ(railcab("--journey 1 --frames 1", data.path()).exitCode, 0);
    EXPECT_EQ(stored(), "DAY");
    ASSERT_EQ(railcab("--journey 1 --time Night --frames 1", data.path()).exitCode, 0);
    EXPECT_EQ(stored(), "NIGHT");
    ASSERT_EQ(railcab("--journey 1 --frames 1", data.path()).exitCode, 0);
    EXPECT_EQ(stored(), "NIGHT") << "a stored choice stays";
}

}  // namespace
