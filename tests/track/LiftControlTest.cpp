// The lift: its speed rule, and a whole round trip of a passenger from the lower piece to the upper one.
#include "game/track/LiftControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "game/track/TrackCart.h"
#include "tests/track/TrackFixture.h"

namespace track_test {
namespace {

namespace math = engine::math;
using Oxbrin::Track::LiftControl;
using Oxbrin::Track::TrackCart;
using Direction = Track::SpeedAndForce::ActDirection;

// The lifted piece is 10 u long and starts at z = 0. At height 0 it continues the lower piece,
// which ends there, and at height 10 it meets the start of the upper piece at z = 10. Any height
// in between joins neither.
class LiftFixture : public TrackFixture {
protected:
    // A lower piece ending at the origin, an upper one 10 u up beyond the 10 u lift, and the lifter's shaft
    // 3 u to the side: two pieces pointing up.
    LiftFixture() {
        feedIn = piece("feed in", Vec3(0, 0, -20), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 20), Quat(1, 0, 0, 0)));
        feedOut = piece("feed out", Vec3(0, 10, 10), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 30), Quat(1, 0, 0, 0)));
        // The upper piece needs a drive of its own: it pulls the passenger off the lifted piece,
        // and the lift waits for that before it goes down again.
        feedOut->acceleration->targetSpeed = 4;
        feedOut->acceleration->maxForce = 100;
        feedOut->acceleration->direction = Direction::Forward;
        // Pitching by -90 degrees turns a piece's +Z run into +Y. The lower shaft piece therefore
        // spans heights -5 to 7 and the upper one 7 to 19, and a trip between 0 and 10 crosses
        // their joint at 7.
        const Quat up = math::euler(-90, 0, 0);
        Track* shaftLow = piece("shaft low", Vec3(3, -5, 5), up, SimpleTransform(Vec3(0, 0, 12), Quat(1, 0, 0, 0)));
        Track* shaftHigh = piece("shaft high", Vec3(3, 7, 5), up, SimpleTransform(Vec3(0, 0, 12), Quat(1, 0, 0, 0)));
        shaftLow->SetNextTrack(shaftHigh);
        shaftHigh->SetPrevTrack(shaftLow);
        for (Track* t : {shaftLow, shaftHigh}) t->outOfTrack = Track::EndOfLineBehavior::ContinueStraight;

        lifter = cart("lifter", shaftLow, Vec3(3, 4, 5), up, 10);
        lifted = piece("lifted", Vec3(0), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 10), Quat(1, 0, 0, 0)));
        lifted->object().setParent(&lifter->object());
        // The pose is set after parenting and in world terms, because the lifter is pitched
        // upwards and its child would otherwise be tilted too. Lifter and lifted piece both start
        // at height 4, so their heights stay equal as they move.
        lifted->object().setPosition(Vec3(0, 4, 0));  // starts half way up
        lifted->object().setRotation(Quat(1, 0, 0, 0));
        passenger = cart("passenger", feedIn, Vec3(0, 0, -15), Quat(1, 0, 0, 0), 2);

        lift = scene.createObject("lift")->addComponent<LiftControl>();
        lift->feedInTrack = feedIn;
        lift->feedOutTrack = feedOut;
        lift->liftedTrack = lifted;
        lift->lifterCart = lifter;
    }
    // Pose and mass are set before the cart component is added, and the starting piece is assigned
    // directly. Gravity is not switched off here, so the shaft's drive has to carry the weight.
    TrackCart* cart(const char* name, Track* on, const Vec3& at, const Quat& facing, float mass) {
        engine::Object* o = scene.createObject(name);
        o->setPosition(at);
        o->setRotation(facing);
        o->addComponent<engine::Rigidbody>()->setMass(mass);
        TrackCart* c = o->addComponent<TrackCart>();
        c->_currentTrack = on;
        return c;
    }

    Track *feedIn, *feedOut, *lifted;
    TrackCart *lifter, *passenger;
    LiftControl* lift;
};

// The cases fit a speed of 4 times the remaining height, kept between 1 and 4. At 3 u the limit of
// 4 holds, 0.5 u gives 2, and 0.2 u would give 0.8 but is raised to 1. The sign only picks the
// direction, and zero counts as forward.
TEST_F(LiftFixture, LifterSpeedSlowsDownOverTheLastUnit) {
    struct Case {
        float deltaHeight;  // u
        Direction direction;
        float target;  // u/s
    };
    // One frame lets the lift set itself up. No frame runs after the calls below, so the values
    // read are those the call has just written.
    run(1);
    for (const Case& k : {Case{0.2f, Direction::Forward, 1}, Case{-3, Direction::Backward, 4},
                          Case{-0.5f, Direction::Backward, 2}, Case{0, Direction::Forward, 1}}) {
        lift->SetLifterToMove(k.deltaHeight);
        // Both shaft pieces must get the same setting, since the lifter may stand on either or
        // cross from one to the other.
        for (const char* name : {"shaft low", "shaft high"}) {
            const Track& t = *scene.find(name)->getComponent<Track>();
            EXPECT_EQ(t.acceleration->direction, k.direction) << k.deltaHeight << " " << name;
            EXPECT_FLOAT_EQ(t.acceleration->targetSpeed, k.target) << k.deltaHeight;
            EXPECT_FLOAT_EQ(t.acceleration->maxForce, 1000);
            EXPECT_EQ(t.brakes->direction, Direction::Both);
            EXPECT_FLOAT_EQ(t.brakes->targetSpeed, k.target);
        }
    }
}

TEST_F(LiftFixture, APassengerIsDrawnOnLiftedAndSentOffAtTheTop) {
    engine::LogCapture log;
    // The full cycle in order. It ends with the second "Travelling to 0", which shows that the
    // lift starts over once the passenger has left.
    const std::vector<std::string> phases = {"Travelling to 0", "Tracks aligned", "Waiting for cart",
                                             "Cart arrived, waiting for centering", "Cart in place",
                                             "Travelling to 10", "Tracks aligned", "Waiting for cart to leave",
                                             "Cart is gone", "Travelling to 0"};
    // Keeps only the log lines that match a phase exactly, so other messages do no harm. Repeats
    // are kept, and a phase announced twice fails the comparison.
    auto said = [&] {
        std::vector<std::string> out;
        for (const auto& line : log.lines())
            if (std::find(phases.begin(), phases.end(), line.text) != phases.end()) out.push_back(line.text);
        return out;
    };
    // Overwritten at each step until the third phase is announced, so it ends up holding the last
    // look before the lift waits for its cart. The passenger starts at z = -15 and may creep less
    // than 1 u by then.
    bool heldAtTheBottom = false;
    // Stops at the tenth phase, or after 1500 steps (30 s) so that a stuck lift fails instead of
    // hanging.
    for (int step = 0; step < 50 * 30 && said().size() < phases.size(); ++step) {
        run(1);
        // The passenger waits on the lower piece while the lift comes down to it.
        if (said().size() < 3) heldAtTheBottom = passenger->CurrentTrack() == feedIn && passenger->object().position().z < -14;
    }
    EXPECT_EQ(said(), phases);
    EXPECT_TRUE(heldAtTheBottom);
    EXPECT_EQ(passenger->CurrentTrack(), feedOut) << "up and off";
    EXPECT_NEAR(passenger->object().position().y, 10, 0.2f);
    // The joints exist only while the lift stands aligned; both ends must be cut once it moves, or
    // a cart could cross to a piece that is no longer there.
    EXPECT_EQ(lifted->NextTrack(), nullptr) << "travelling again";
    EXPECT_EQ(feedOut->PrevTrack(), nullptr);
}

TEST_F(TrackFixture, LiftWithoutItsPiecesSaysSoAndStaysStill) {
    engine::LogCapture log;
    auto* lift = scene.createObject("bare lift")->addComponent<LiftControl>();
    // A lift without its pieces must name itself in the message and switch off, which keeps later
    // frames from using the unset pieces.
    run(2);
    EXPECT_FALSE(lift->enabled());
    EXPECT_TRUE(log.contains("Lift bare lift needs"));
}

}  // namespace
}  // namespace track_test
