// A switch on the shipped line, played as a player plays it: journey 1 starts over the West Loop's approach, so
// its arrow shows at once; the player holds a turning key and drives on, and the whole train takes the branch
// chosen — the loop on the left, which brings it back onto track A, or the main line on the right.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/data/JourneyCatalogue.h"
#include "game/data/PrefKeys.h"
#include "game/driving/SpeedController.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"
#include "game/track/TrainSwitch.h"
#include "tests/driving/PlayerInput.h"
#include "tests/driving/ShippedScene.h"

namespace {

using Oxbrin::Track::Track;
using Oxbrin::Track::TrackCart;

struct Choice {
    const char* what;
    engine::Key key;  // held for half a second at the start
    bool loop;        // the train runs round the West Loop
};
void PrintTo(const Choice& c, std::ostream* os) { *os << c.what; }

class SwitchDrivingTest : public ShippedScene<::testing::TestWithParam<Choice>> {
protected:
    static std::string routeOf(const TrackCart* cart) {
        const Track* on = cart->CurrentTrack();
        return on ? on->object().parent()->name() : "off the track";
    }

    PlayerInput player{rt};
};

TEST_P(SwitchDrivingTest, TheWholeTrainTakesTheBranchThePlayerChose) {
    const Choice& choice = GetParam();
    Pref::set(Keys::SELECTED_JOURNEY, 1);
    Pref::set(Keys::QUICK_PLAY, 0);
    Pref::set(Keys::TRACK_CHANGES, 0);
    JourneyCatalogue::DetectSelectedJourney();
    JourneyCatalogue::MenuDefaultTrainAccordingToJourney();
    std::string error;
    ASSERT_TRUE(rt.loadSceneNow("Dezora ve Ravedav", error)) << error;
    engine::Scene& scene = rt.activeScene();
    run(0.1f);

    // The route keeps to the main line, on the right of the loop: its arrow and journey 1's message show.
    auto* right = scene.findWithTag("rightturn_image")->getComponent<engine::Image>();
    auto* left = scene.findWithTag("leftturn_image")->getComponent<engine::Image>();
    EXPECT_TRUE(right->enabled());
    EXPECT_FALSE(left->enabled());
    EXPECT_TRUE(right->object().parent()->child(2)->activeSelf()) << "the track-change message";
    EXPECT_TRUE(Oxbrin::Track::TrainSwitch::_buttonOn);

    auto* control = scene.find("Turning Control")->getComponent<engine::Slider>();
    // The cab's controls show once the pantograph is up.
    engine::Input::injectKeyDown(engine::Key::P);
    run(0.1f);
    engine::Input::injectKeyUp(engine::Key::P);
    run(0.1f);
    engine::Input::injectKeyDown(choice.key);
    run(0.5f);
    engine::Input::injectKeyUp(choice.key);
    run(0.1f);
    EXPECT_TRUE(control->value() < 0.3f || control->value() > 0.7f) << "moved past a threshold: " << control->value();

    auto* cab = scene.find("Speed Controller")->getComponent<SpeedController>();
    cab->_mySpeedSlider->setValue(20);
    std::vector<TrackCart*> cars;
    for (engine::Object* child : scene.findWithTag("player_train")->children())
        if (auto* c = child->getComponent<TrackCart>()) cars.push_back(c);
    ASSERT_GE(cars.size(), 2u);
    std::vector<std::set<std::string>> routes(cars.size());  // the route objects each car rode on
    // Until the last car is well past where the loop rejoins (chainage 788, z = 338).
    for (int step = 0; step < 50 * 90 && cars.back()->object().position().z < 420; ++step) {
        rt.frame(0.02f);
        for (size_t i = 0; i < cars.size(); ++i) {
            routes[i].insert(routeOf(cars[i]));
            ASSERT_TRUE(std::isfinite(cars[i]->object().position().x)) << cars[i]->object().name();
        }
    }
    ASSERT_GT(cars.back()->object().position().z, 420) << "the train got past the loop";
    for (size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE(cars[i]->object().name());
        EXPECT_EQ(routes[i].count("off the track"), 0u);
        EXPECT_EQ(routes[i].count("Branch West Loop"), choice.loop ? 1u : 0u);
        EXPECT_EQ(routeOf(cars[i]), "Track A") << "back on track A";
        Track* on = cars[i]->CurrentTrack();
        EXPECT_LT(glm::distance(on->NearestPointAbsolute(cars[i]->object().position()).position, cars[i]->object().position()),
                  0.5f)
            << "on its rails";
    }
    EXPECT_EQ(Pref::get(Keys::TRACK_CHANGES), 1) << "one switch passed";
    EXPECT_FALSE(right->enabled()) << "the arrow went once the train reached the switch";
}

INSTANTIATE_TEST_SUITE_P(Ways, SwitchDrivingTest,
                         ::testing::Values(Choice{"left into the loop", engine::Key::A, true},
                                           Choice{"right along the main line", engine::Key::D, false}),
                         [](const auto& info) { return info.param.loop ? "LeftIntoTheLoop" : "RightAlongTheMainLine"; });

}  // namespace
