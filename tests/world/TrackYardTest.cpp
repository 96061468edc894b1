// The track yard as generated: a minute of it headless, with every demonstration at work — the station's
// four phases in order with its five-second hold, the lift's round trip, the oval course driven from its
// slider, the wagons let go over the drawbridge, the push zone turning its cart back — and no cart off its
// track.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/track/Station.h"
#include "game/track/TrackCart.h"
#include "tests/world/WorldAssets.h"

using namespace world_test;
using Oxbrin::Track::TrackCart;

namespace {

// Keeps the captured lines that equal one of the wanted texts in full, in the order they were
// logged and with repeats. The order of the wanted list plays no part, so a caller can compare the
// result with the sequence it expects.
std::vector<std::string> linesOf(const engine::LogCapture& log, const std::vector<std::string>& wanted) {
    std::vector<std::string> out;
    for (const auto& line : log.lines())
        if (std::find(wanted.begin(), wanted.end(), line.text) != wanted.end()) out.push_back(line.text);
    return out;
}

}  // namespace

TEST_F(GeneratedWorld, TrackYardShowsEveryBehaviourAtWork) {
    engine::Log::setEcho(false);
    engine::Runtime rt;
    rt.setSceneLoader(assets.sceneLoader());
    std::string error;
    ASSERT_TRUE(rt.loadSceneNow("track-yard", error)) << error;
    engine::Scene& s = rt.activeScene();
    auto cart = [&](const char* name) { return s.find(name)->getComponent<TrackCart>(); };
    // Track without a namespace is the track piece class, which WorldAssets.h brings into
    // world_test.
    auto piece = [&](const char* name) { return s.find(name)->getComponent<Track>(); };

    auto* station = s.find("Loop Station")->getComponent<Oxbrin::Track::Station>();
    ASSERT_NE(station, nullptr);
    // Holds each event's name with the fixed time at which it fired, so the length of the hold can
    // be measured in simulated seconds, however fast the test runs.
    std::vector<std::pair<std::string, double>> phases;
    // Both handlers add to the same list, so its order is the order of the events. The name is
    // copied with an initialiser because a structured binding cannot be captured directly before
    // C++20.
    for (auto [event, name] : {std::pair{&station->onCartArrived, "arrived"}, std::pair{&station->onCartLeaving, "leaving"}})
        event->handlers.subscribe([&phases, name = name](TrackCart&) { phases.emplace_back(name, engine::Time::fixedTime()); });

    std::vector<TrackCart*> carts = s.findComponents<TrackCart>();
    ASSERT_GE(carts.size(), 8u);
    engine::Rigidbody* pushed = cart("Push Cart")->object().getComponent<engine::Rigidbody>();
    // Both start at 0 and follow the highest and the lowest speed along x, so a cart that only
    // ever moved one way would leave one of them at 0 and fail at the end.
    float pushedFastest = 0, pushedBack = 0;
    bool wagonsHeldWhileLoopWaits = true;
    // Created after the scene has loaded, so the sequences checked below start with what is logged
    // while the frames run.
    engine::LogCapture log;
    // 3600 frames of 1/60 s make the minute. The checks inside run after each frame, so a cart
    // that leaves its track and comes back is still caught.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        rt.frame(1 / 60.f);
        for (TrackCart* c : carts) {
            ASSERT_TRUE(c->CurrentTrack()) << c->object().name() << " left its track at frame " << frame;
            ASSERT_TRUE(std::isfinite(c->object().position().x)) << c->object().name();
        }
        pushedFastest = std::max(pushedFastest, pushed->velocity().x);
        pushedBack = std::min(pushedBack, pushed->velocity().x);
        // Fewer than two phases means that the loop's cart has not yet started to leave. Until
        // then the first wagon must stay within 0.01 of its starting place; after that it may
        // roll.
        if (phases.size() < 2 && glm::distance(cart("Wagon 1")->object().position(), engine::Vec3(6, 0, -48)) > 0.01f)
            wagonsHeldWhileLoopWaits = false;
    }

    const std::vector<std::string> cycle = {"Yard station: cart arriving", "Yard station: cart arrived",
                                            "Yard station: cart leaving", "Yard station: cart left"};
    const std::vector<std::string> said = linesOf(log, cycle);
    ASSERT_GE(said.size(), 5u) << "round the loop and back into the station";
    // The index wraps round the four phases, so the fifth line must be "arriving" again. The
    // minimum of five lines above makes sure that a second round has begun.
    for (size_t i = 0; i < said.size(); ++i) EXPECT_EQ(said[i], cycle[i % cycle.size()]) << i;
    ASSERT_GE(phases.size(), 2u);
    EXPECT_NEAR(phases[1].second - phases[0].second, 5, 0.03) << "held for five seconds";

    // The lift's round trip, then again once the circuit has brought its cart back down.
    const std::vector<std::string> roundTrip = {"Travelling to 0", "Tracks aligned", "Waiting for cart",
                                                "Cart arrived, waiting for centering", "Cart in place",
                                                "Travelling to 6", "Tracks aligned", "Waiting for cart to leave",
                                                "Cart is gone", "Travelling to 0"};
    const std::vector<std::string> lift = linesOf(log, roundTrip);
    // Must hold before the next line, which takes the first ten entries; with fewer it would read
    // past the end.
    ASSERT_GE(lift.size(), roundTrip.size());
    EXPECT_EQ(std::vector<std::string>(lift.begin(), lift.begin() + long(roundTrip.size())), roundTrip);
    // One arrival belongs to the round trip above, so a second one shows that the cart came back
    // to the lift.
    EXPECT_GE(std::count(lift.begin(), lift.end(), "Cart arrived, waiting for centering"), 2);
    EXPECT_GE(cart("Lift Cart")->object().position().y, -0.1f);

    TrackCart* course = cart("Course Cart");
    EXPECT_EQ(course->CurrentTrack()->object().parent()->name(), "Speed Courses");
    EXPECT_NE(course->CurrentTrack()->object().name().find("Oval Course"), std::string::npos) << "the oval's slider drives it";
    EXPECT_NEAR(course->object().getComponent<engine::Rigidbody>()->speed(), 6, 0.3f);

    EXPECT_TRUE(wagonsHeldWhileLoopWaits) << "frozen until the loop's cart left the station";
    // Compares the linked piece itself and not just a name: the bridge's previous track must be
    // the siding, which shows that the two are joined.
    EXPECT_EQ(piece("Drawbridge")->PrevTrack(), piece("Siding 3")) << "swung across the gap";
    for (const char* w : {"Wagon 1", "Wagon 2", "Wagon 3"}) {
        const std::string on = cart(w)->CurrentTrack()->object().name();
        EXPECT_TRUE(on == "Siding 3" || on == "Siding 4") << w << " over the drawbridge, on " << on;
        // A small limit and not zero, so a wagon that is still settling counts as being at rest.
        EXPECT_LT(cart(w)->object().getComponent<engine::Rigidbody>()->speed(), 0.2f) << w << " at rest beyond it";
    }

    EXPECT_GT(pushedFastest, 4.5f) << "driven towards the zone";
    EXPECT_LT(pushedBack, -4) << "and pushed back";
}
