// A whole drive on a built-in journey, headless, through the cab HUD and its keys: the throttle brings the
// train to 30 u/s and the speedometer follows, the brake key stops and holds it, the direction keys turn it.
// Journey 1 runs up the line, journey 6 back down it.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/ui/UiService.h"
#include "game/data/JourneyCatalogue.h"
#include "tests/driving/DrivingFixture.h"

namespace driving_test {
namespace {

struct Journey {
    int number;
    Vec3 start;         // of the coach set
    float behind, ahead;  // u of line before and after the start, along +z
    float forwardZ;     // sign of world z along the journey's direction of travel
};
void PrintTo(const Journey& j, std::ostream* os) { *os << "journey " << j.number; }

class DrivingEndToEndTest : public DrivingFixture, public ::testing::WithParamInterface<Journey> {
protected:
    void SetUp() override {
        engine::Input::reset();
        rt.addService(&input);
        rt.addService(&ui);
        ui.setScreenSize({1280, 720});
    }
    void TearDown() override {
        rt.removeService(&ui);
        rt.removeService(&input);
        engine::Input::reset();
    }

    // What the journey list writes for a journey, then the scene's start.
    void start(const Journey& j) {
        Pref::set(Keys::SELECTED_JOURNEY, j.number);
        Pref::set(Keys::QUICK_PLAY, 0);
        JourneyCatalogue::DetectSelectedJourney();
        JourneyCatalogue::MenuDefaultTrainAccordingToJourney();
        Track* piece = nullptr;
        Object* line = route("Line A", j.start, j.behind, j.ahead, &piece);
        c = cab(std::vector<Object*>(8, line), std::vector<Track*>(8, piece));
        run(0.02f);
    }
    // A key pressed and released, as a player taps it.
    void tap(engine::Key key) {
        engine::Input::injectKeyDown(key);
        run(0.1f);
        engine::Input::injectKeyUp(key);
        run(0.1f);
    }

    engine::Rigidbody& engineBody() { return *c.controller->_engineRigidbody; }
    float speed() { return engineBody().speed(); }
    float alongJourney(const Journey& j) { return engineBody().velocity().z * j.forwardZ; }
    int shownKmh() { return std::stoi(c.speed->text); }

    engine::InputService input;
    engine::UiService ui;
    Cab c;
};

TEST_P(DrivingEndToEndTest, ThrottleBrakeAndDirectionDriveTheTrain) {
    const Journey& j = GetParam();
    start(j);
    ASSERT_TRUE(c.controller->enabled()) << "the cab found its train and route";

    c.throttle->setValue(30);
    run(50);
    EXPECT_NEAR(speed(), 30, 1);
    EXPECT_GT(alongJourney(j), 29) << "the train runs the journey's way";
    EXPECT_NEAR(shownKmh(), 3 * speed(), 1.5f);
    EXPECT_EQ(c.speed->text, std::to_string(shownKmh()) + " km/h");

    engine::Input::injectKeyDown(engine::Key::Space);  // held
    run(0.1f);
    EXPECT_EQ(c.controller->ON, 2);
    EXPECT_EQ(c.throttle->value(), 0);
    run(30);
    EXPECT_LT(speed(), 0.05f);
    const Vec3 stopped = engineBody().object().position();
    run(3);
    EXPECT_LT(glm::distance(engineBody().object().position(), stopped), 0.05f) << "held while the brake is down";
    engine::Input::injectKeyUp(engine::Key::Space);
    run(3);
    EXPECT_EQ(c.controller->ON, 0);
    EXPECT_LT(glm::distance(engineBody().object().position(), stopped), 0.05f) << "and after it is let go";
    EXPECT_EQ(c.speed->text, "0 km/h");

    tap(engine::Key::R);
    EXPECT_EQ(c.reverse->sprite, c.lit);
    EXPECT_TRUE(c.throttle->enabled()) << "the brakes were on: the throttle is free again";
    c.throttle->setValue(10);
    run(20);
    EXPECT_LT(alongJourney(j), -8) << "reverse runs against the journey";

    tap(engine::Key::F);
    EXPECT_EQ(c.controller->ON, 3);
    engine::Input::injectKeyDown(engine::Key::W);
    run(0.5f);
    engine::Input::injectKeyUp(engine::Key::W);
    EXPECT_EQ(c.throttle->value(), 0) << "the throttle is locked while the direction changes";
    run(20);
    EXPECT_LT(speed(), 0.05f) << "a direction change ramps down and brakes";
    while (!c.throttle->enabled()) run(0.02f);
    engine::Input::injectKeyDown(engine::Key::W);  // the throttle key moves the slider a quarter range a second
    run(0.8f);
    engine::Input::injectKeyUp(engine::Key::W);
    EXPECT_NEAR(c.throttle->value(), 10, 1);
    run(20);
    EXPECT_GT(alongJourney(j), 8) << "forward again";
}

INSTANTIATE_TEST_SUITE_P(Journeys, DrivingEndToEndTest,
                         ::testing::Values(Journey{1, {-99.12f, 50.62f, -172.0f}, 200, 2600, 1},
                                           Journey{6, {-37.9f, 50.62f, 16001.6f}, 2600, 200, -1}),
                         [](const auto& info) { return "Journey" + std::to_string(info.param.number); });

}  // namespace
}  // namespace driving_test
