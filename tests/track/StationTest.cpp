// A station piece catches a cart, stops it, holds it and sends it off, raising its four events in order.
#include "game/track/Station.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/track/PhaseLog.h"
#include "game/track/TrackCart.h"
#include "tests/track/TrackFixture.h"

namespace track_test {
namespace {

using Oxbrin::Track::PhaseLog;
using Oxbrin::Track::Station;
using Oxbrin::Track::StationEvent;
using Oxbrin::Track::TrackCart;

// Each handler compares the cart it is given with the cart member, so arrive() has to be called
// before any step that can raise an event.
class StationFixture : public TrackFixture {
protected:
    // A piece before the station, the 20 u station piece at the origin, and a long piece after it.
    StationFixture() {
        before = piece("before", Vec3(0, 0, -30), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 30), Quat(1, 0, 0, 0)));
        platform = piece("platform", Vec3(0), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 20), Quat(1, 0, 0, 0)));
        after = piece("after", Vec3(0, 0, 20), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 200), Quat(1, 0, 0, 0)));
        // The pieces meet end to end, at z 0 and z 20, and each join is linked from both sides.
        before->SetNextTrack(platform);
        platform->SetPrevTrack(before);
        platform->SetNextTrack(after);
        after->SetPrevTrack(platform);
        after->outOfTrack = Track::EndOfLineBehavior::ContinueStraight;
        station = platform->object().addComponent<Station>();
        listen(station->onCartArriving, "arriving");
        listen(station->onCartArrived, "arrived");
        listen(station->onCartLeaving, "leaving");
        listen(station->onCartLeft, "left");
    }
    void listen(StationEvent& e, std::string what) {
        // The name is captured by value, since the parameter is gone by the time the event is
        // raised.
        e.handlers.subscribe([this, what](TrackCart& c) {
            events.push_back(what);
            at.push_back(float(engine::Time::fixedTime()));
            EXPECT_EQ(&c, cart) << what;
        });
    }
    // A cart of 1 kg running onto the station at `speed` u/s.
    void arrive(float speed) {
        // A second call leaves the earlier cart in the scene but points cart and body at the new
        // one, so later events must carry the new cart.
        engine::Object* o = scene.createObject("cart");
        o->setPosition(Vec3(0, 0, -10));
        body = o->addComponent<engine::Rigidbody>();
        body->setMass(1);
        body->setUseGravity(false);
        body->setVelocity(Vec3(0, 0, speed));
        cart = o->addComponent<TrackCart>();
        // The cart starts on the piece before the station, with 10 u to roll before it reaches the
        // platform at z 0.
        cart->_currentTrack = before;
        station->cartsToStop.emplace_back(cart);
    }
    float when(const std::string& what) const {
        // Finds the first event of that name and reads the time at the same index. The result is
        // -1 if it was not raised, which the physics clock does not reach.
        auto it = std::find(events.begin(), events.end(), what);
        return it == events.end() ? -1 : at[size_t(it - events.begin())];
    }

    Track *before, *platform, *after;
    Station* station;
    TrackCart* cart = nullptr;
    engine::Rigidbody* body = nullptr;
    std::vector<std::string> events;
    std::vector<float> at;  // s, physics clock of each event
};

TEST_F(StationFixture, HoldsAStoppedCartForItsWaitThenDrivesItOffGently) {
    arrive(6);
    float fastest = 0, hardest = 0, last = 0;
    for (int step = 0; step < 50 * 20; ++step) {
        run(1);
        const float v = body->velocity().z;
        // Speeds count only from the leaving event on, so neither the approach at 6 u/s nor the
        // braking enters the two maxima.
        if (when("leaving") >= 0) {
            fastest = std::max(fastest, v);
            // On 1 kg, speed gained per second equals the force, so 5 units allow 0.1 u/s more in
            // each 0.02 s step.
            hardest = std::max(hardest, (v - last) / 0.02f);
        }
        last = v;
    }
    EXPECT_EQ(events, (std::vector<std::string>{"arriving", "arrived", "leaving", "left"}));
    // Events fall on whole steps, so the hold may be off by one step of 0.02 s.
    EXPECT_NEAR(when("leaving") - when("arrived"), 5, 0.021f) << "held for 5 s of physics time";
    EXPECT_LT(when("arrived") - when("arriving"), 1) << "stopped within a second";
    EXPECT_LE(fastest, 10.01f) << "started at up to 10 u/s";
    EXPECT_LE(hardest, 5.01f) << "with at most 5 units of force on 1 kg";
    EXPECT_GT(fastest, 9) << "and reached it";
    EXPECT_EQ(cart->CurrentTrack(), after);
    EXPECT_EQ(station->currentCart.get(), nullptr);
}

TEST_F(StationFixture, ANegativeWaitHoldsTheCartUntilSent) {
    station->waitTime = -1;
    arrive(6);
    // Thirty seconds is far beyond the 5 s hold of the test above, so a cart still waiting here is
    // held by the negative wait.
    run(50 * 30);
    EXPECT_EQ(events, (std::vector<std::string>{"arriving", "arrived"}));
    EXPECT_LT(body->speed(), 0.01f);
    station->Send();
    run(50 * 10);
    EXPECT_EQ(events, (std::vector<std::string>{"arriving", "arrived", "leaving", "left"}));
    EXPECT_EQ(cart->CurrentTrack(), after);
}

TEST_F(StationFixture, ACartTooFastToStopOnThePieceLeavesWithoutArriving) {
    arrive(30);  // 10 units of braking on 1 kg need 45 u; the piece has 20
    run(50 * 5);
    EXPECT_EQ(events, (std::vector<std::string>{"arriving", "left"}));
    EXPECT_EQ(cart->CurrentTrack(), after);
    // Waiting again: the next cart is served.
    events.clear();
    // The first cart still exists further down the line; the handlers now expect the second.
    arrive(6);
    run(50 * 4);
    EXPECT_EQ(events, (std::vector<std::string>{"arriving", "arrived"}));
}

TEST_F(StationFixture, SceneBindingsOfTheEventsAreCalled) {
    auto* log = scene.createObject("Station Log")->addComponent<PhaseLog>();
    log->prefix = "Yard station: ";
    // This binding gives the target object, a method name and a string argument in place of a C++
    // callback. The log line expected below is the prefix followed by that argument.
    station->onCartArrived.calls.push_back({&log->object(), "", "Log", std::string("cart arrived")});
    engine::LogCapture capture;
    arrive(6);
    run(50 * 4);
    EXPECT_EQ(capture.count("Yard station: cart arrived"), 1);
}

}  // namespace
}  // namespace track_test
