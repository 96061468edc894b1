/*
 * Runs physics steps over small track layouts and checks how a cart is held to its piece, driven,
 * braked, stopped or released at an end, frozen and handed from piece to piece. Each test lays its
 * pieces, puts a cart on one with the fixture's cart() and advances with run(). The guide and
 * joints that hold a cart are made during a step, so they can be read only after the first one.
 * Tests that loop over cases destroy the cart and pieces after each round, because the next round
 * builds in the same place. Expected speeds follow from force, mass and the 0.02 s step.
 */
#include "game/track/TrackCart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "tests/track/TrackFixture.h"

namespace track_test {
namespace {

namespace math = engine::math;
using Oxbrin::Track::TrackCart;
using EndRule = Track::EndOfLineBehavior;

class CartFixture : public TrackFixture {
protected:
    // A cart of `mass` kg placed on `track` at `position`, facing along `rotation`.
    TrackCart* cart(Track* track, const Vec3& position, const Quat& rotation = Quat(1, 0, 0, 0), float mass = 100,
                    engine::Object* parent = nullptr) {
        engine::Object* o = scene.createObject("cart", parent);
        o->setPosition(position);
        o->setRotation(rotation);
        auto* body = o->addComponent<engine::Rigidbody>();
        body->setMass(mass);
        o->addComponent<engine::BoxCollider>()->setSize(Vec3(1, 1, 2));
        TrackCart* c = o->addComponent<TrackCart>();
        // Writing the field raises no event. Start-up sets the piece again, and that is when the
        // leave and enter events come.
        c->_currentTrack = track;
        // The end rules measure from this: on a 10 u piece an end stop holds the cart at 1 or 9,
        // and a cart that falls off is released at 11.
        c->clearingDistance = 1;
        return c;
    }
    // Changes the piece's drive while the test runs; a target and force of 0 switch it off. The
    // force is in newtons, so on the usual 100 kg cart 1000 N adds 0.2 u/s per step.
    static void drive(Track* t, float targetSpeed, float maxForce,
                      Track::SpeedAndForce::ActDirection direction = Track::SpeedAndForce::ActDirection::Both) {
        t->acceleration->targetSpeed = targetSpeed;
        t->acceleration->maxForce = maxForce;
        t->acceleration->direction = direction;
    }
    // Dereferences the lookup, so the cart must have a rigidbody, as those made by cart() do.
    static engine::Rigidbody& body(TrackCart* c) { return *c->object().getComponent<engine::Rigidbody>(); }
    // World z equals the distance along the piece only where the piece starts at the origin and
    // runs along +Z.
    static float along(TrackCart* c) { return c->object().position().z; }
};

using Direction = Track::SpeedAndForce::ActDirection;

TEST_F(CartFixture, FirstStepCreatesTheGuideUnderTheCartsParent) {
    engine::Object* train = scene.createObject("train");
    Track* t = piece("line", Vec3(0), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 50), Quat(1, 0, 0, 0)));
    TrackCart* c = cart(t, Vec3(0, 0, 2), Quat(1, 0, 0, 0), 100, train);
    EXPECT_FALSE(c->guide);
    run(1);
    ASSERT_TRUE(c->guide);
    EXPECT_EQ(c->guide->name(), "TrackCartGuide");
    // The guide becomes a sibling of the cart, not its child, so it does not inherit the cart's
    // own movement.
    EXPECT_EQ(c->guide->parent(), train);
    auto* guideBody = c->guide->getComponent<engine::Rigidbody>();
    ASSERT_TRUE(guideBody);
    // The cart is jointed to the guide, so drag on the guide would slow the cart as well.
    EXPECT_EQ(guideBody->drag(), 0);
    EXPECT_EQ(guideBody->angularDrag(), 0);
    EXPECT_TRUE(guideBody->useGravity());
    EXPECT_TRUE(c->trackJoint && c->guideJoint);
    // The cart slides along the guide's forward axis (joint Y) only.
    EXPECT_EQ(c->trackJoint->secondaryAxis, math::kForward);
    EXPECT_EQ(c->trackJoint->yMotion, engine::JointMotion::Free);
    EXPECT_EQ(c->trackJoint->xMotion, engine::JointMotion::Locked);
    EXPECT_EQ(c->trackJoint->zMotion, engine::JointMotion::Locked);
    // The joint sits on the guide and reaches for the cart, so the free and locked axes above are
    // those of the guide.
    EXPECT_EQ(c->trackJoint->connectedBody(), &body(c));
    EXPECT_EQ(c->guideJoint->connectedBody(), nullptr) << "a piece fixed in the world";
    ASSERT_TRUE(c->LastTangent());
    // The curve point at the chord fraction, a little off the chord on a 50 u piece; the cart slides freely
    // along the guide, so only the across-track position matters.
    EXPECT_NEAR(c->LastTangent()->position.z, 2, 0.2f);
    EXPECT_NEAR(c->LastTangent()->position.x, 0, 1e-4f);
}

// A crashed train is frozen (kinematic) and later set moving again: it rides on from where it stood, on a
// fresh guide, instead of being thrown by one that held its old pose all the while.
TEST_F(CartFixture, AFrozenCartRidesOnFromWhereItStoodOnAFreshGuide) {
    Track* t = piece("line", Vec3(0), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 400), Quat(1, 0, 0, 0)));
    TrackCart* c = cart(t, Vec3(0, 0, 2));
    drive(t, 5, 2000);
    // 2000 N on 100 kg reaches 5 u/s in a quarter of a second, so after these 2 s the cart is
    // rolling steadily when it is frozen.
    run(100);
    body(c).setKinematic(true);
    run(2);
    EXPECT_FALSE(c->guide) << "nothing holds a frozen cart";
    // Read after the guide is gone, as the place the cart must keep for the next 2 s and start
    // from afterwards.
    const Vec3 stood = c->object().position();
    run(100);
    EXPECT_EQ(c->object().position(), stood);
    body(c).setKinematic(false);
    run(1);
    ASSERT_TRUE(c->guide);
    // One step at 5 u/s covers 0.1 u, so the tolerance leaves room for normal rolling but not for
    // a pull back to an old pose.
    EXPECT_NEAR(c->object().position().z, stood.z, 0.2f) << "no jump";
    run(150);
    EXPECT_NEAR(body(c).velocity().z, 5, 0.1f);
    EXPECT_NEAR(c->object().position().x, 0, 1e-3f);
}

TEST_F(CartFixture, ProrationGivesOnlyTheForceThatClosesTheGap) {
    struct Case {
        bool prorate;
        float expectedSpeed;  // u/s after one step from 4.9 u/s
    };
    // 100 kg, 0.1 u/s short of 5 u/s: 500 N closes the gap in 0.02 s; 10000 N would add 2 u/s.
    for (const Case& k : {Case{true, 5.0f}, Case{false, 6.9f}}) {
        Track* t = piece("line", Vec3(0), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 200), Quat(1, 0, 0, 0)));
        TrackCart* c = cart(t, Vec3(0, 0, 2));
        c->prorateForces = k.prorate;
        body(c).setUseGravity(false);
        body(c).setVelocity(Vec3(0, 0, 4.9f));
        // The drive is set only after these steps, so the single step that is measured holds
        // nothing but its push.
        run(3);  // guide made and settled, no drive yet
        ASSERT_NEAR(body(c).velocity().z, 4.9f, 1e-3f);
        drive(t, 5, 10000);
        run(1);
        EXPECT_NEAR(body(c).velocity().z, k.expectedSpeed, 0.01f) << "prorate " << k.prorate;
        scene.destroyImmediate(&c->object());
        scene.destroyImmediate(&t->object());
    }
}

TEST_F(CartFixture, DriveDirections) {
    struct Case {
        const char* what;
        Direction direction;
        float startSpeed;     // u/s along the piece
        float expectedSpeed;  // u/s after 1 s
    };
    // 1000 N on 100 kg for 1 s adds 10 u/s; the target of 5 u/s stops the drive there.
    const Case cases[] = {
        {"backward block pushes a cart at rest backwards", Direction::Backward, 0, -5},
        {"forward block ignores a cart rolling backwards", Direction::Forward, -1, -1},
        {"forward block drives a cart at rest", Direction::Forward, 0, 5},
        {"both: pushed the way it rolls", Direction::Both, -1, -5},
    };
    for (const Case& k : cases) {
        // The piece runs from z -100 to 100 with the cart in the middle, which leaves room to roll
        // either way.
        Track* t = piece("line", Vec3(0, 0, -100), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 200), Quat(1, 0, 0, 0)));
        TrackCart* c = cart(t, Vec3(0));
        body(c).setUseGravity(false);
        body(c).setVelocity(Vec3(0, 0, k.startSpeed));
        drive(t, 5, 1000, k.direction);
        // Gaining 5 u/s takes half a second here; the other half shows that the drive does not
        // push past its target. The rolling cart of the last case goes from -1 to -5 in 0.4 s.
        run(50);
        EXPECT_NEAR(body(c).velocity().z, k.expectedSpeed, 0.05f) << k.what;
        scene.destroyImmediate(&c->object());
        scene.destroyImmediate(&t->object());
    }
}

TEST_F(CartFixture, FreeEndRules) {
    struct Case {
        EndRule rule;
        bool leaves;
    };
    for (const Case& k : {Case{EndRule::FallOffTrack, true}, Case{EndRule::ContinueStraight, false}}) {
        // The rule appears in failure messages as its number.
        SCOPED_TRACE(int(k.rule));
        Track* t = piece("end", Vec3(0), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 10), Quat(1, 0, 0, 0)));
        t->outOfTrack = k.rule;
        TrackCart* c = cart(t, Vec3(0, 0, 6));
        // From z 6 at 3 u/s the cart passes the end at z 10 after 1.3 s and z 11 after 1.7 s, well
        // within the 3 s of the loop.
        body(c).setVelocity(Vec3(0, 0, 3));
        engine::LogCapture log;
        float leftAt = -1;
        // The loop stops at the step that releases the cart, so its position and the log are read
        // right at the release.
        for (int i = 0; i < 150 && leftAt < 0; ++i) {
            run(1);
            if (!c->CurrentTrack()) {
                leftAt = along(c);
            } else if (along(c) > 10.2f) {
                EXPECT_NEAR(c->object().position().x, 0, 0.01f) << "follows the end tangent";
            }
        }
        if (k.leaves) {
            // Release comes once the cart is its clearing distance of 1 past the end at 10. A step
            // covers 0.06 u, which accounts for the small range above 11.
            EXPECT_GE(leftAt, 11.0f);
            EXPECT_LT(leftAt, 11.15f);  // checked before the step moves it another 0.06 u
            EXPECT_EQ(log.count("Repair Velocity"), 1);
            EXPECT_FALSE(c->guide);
            EXPECT_EQ(scene.find("TrackCartGuide"), nullptr);
            float y = c->object().position().y;
            // Half a second of free fall under ordinary gravity is about 1.2 u, so a drop of 0.5 u
            // tells falling from being held by a guide.
            run(25);
            EXPECT_LT(c->object().position().y, y - 0.5f) << "moves freely: falls";
        } else {
            EXPECT_LT(leftAt, 0);
            // Three seconds at 3 u/s would bring the cart from z 6 to 15, so it has run on beyond
            // the end almost unslowed.
            EXPECT_GT(along(c), 14);
            EXPECT_EQ(c->CurrentTrack(), t);
            EXPECT_NEAR(c->object().position().y, 0, 0.1f);
        }
        scene.destroyImmediate(&c->object());
        scene.destroyImmediate(&t->object());
    }
}

TEST_F(CartFixture, EndStopHoldsCartsClearingDistanceBeforeEitherEnd) {
    struct Case {
        const char* what;
        bool reversed;
        float start, speed;  // u and u/s along world Z (the piece's direction)
        float restAt;        // u
    };
    // The resting place depends on which end the cart nears and not on the way it faces: 10 - 1 =
    // 9 at the end, 0 + 1 = 1 at the start. At 4 u/s the 4 u to either place take one second of
    // the three.
    const Case cases[] = {
        {"forward cart at the end", false, 5, 4, 9},
        {"reversed cart backing onto the end", true, 5, 4, 9},
        {"reversed cart at the start", true, 5, -4, 1},
        {"forward cart backing onto the start", false, 5, -4, 1},
    };
    for (const Case& k : cases) {
        Track* t = piece("stop", Vec3(0), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 10), Quat(1, 0, 0, 0)));
        t->outOfTrack = EndRule::EndStop;
        TrackCart* c = cart(t, Vec3(0, 0, k.start), k.reversed ? math::euler(0, 180, 0) : math::identity());
        // The flag and the rotation must agree: a cart turned by 180 degrees faces against the
        // piece's direction.
        c->cartReversed = k.reversed;
        body(c).setVelocity(Vec3(0, 0, k.speed));
        bool stopBuilt = false;
        for (int i = 0; i < 150; ++i) {
            run(1);
            // A stop seen after any step counts, so the check does not depend on the joint being
            // there at the last one.
            stopBuilt = stopBuilt || bool(c->endJoint);
        }
        EXPECT_TRUE(stopBuilt) << k.what;
        EXPECT_NEAR(along(c), k.restAt, 0.15f) << k.what;
        EXPECT_NEAR(body(c).velocity().z, 0, 0.3f) << k.what;

        // Moving away removes the stop; coming back within 2 u builds it again.
        body(c).setVelocity(Vec3(0, 0, -k.speed / 4));
        // Two steps at 1 u/s move the cart only 0.04 u, so it is still close to the end. The stop
        // goes because of the direction of travel, not the distance.
        run(2);
        EXPECT_FALSE(c->endJoint) << k.what;
        body(c).setVelocity(Vec3(0, 0, k.speed / 4));
        run(2);
        EXPECT_TRUE(c->endJoint) << k.what;
        scene.destroyImmediate(&c->object());
        scene.destroyImmediate(&t->object());
    }
}

TEST_F(CartFixture, BrakeHoldBreaksUnderAStrongPushAndIsRebuilt) {
    Track* t = piece("yard", Vec3(0), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 50), Quat(1, 0, 0, 0)));
    t->brakes->targetSpeed = 0;
    t->brakes->maxForce = 1000;
    TrackCart* c = cart(t, Vec3(0, 0, 10));
    body(c).setUseGravity(false);
    // The cart is at rest, so the brakes can hold it at once, and the weld is expected within
    // these steps.
    run(3);
    ASSERT_TRUE(c->brakeJoint);
    // The weld gives way at the force the piece's brakes can exert, so it holds no more than they
    // could.
    EXPECT_EQ(c->brakeJoint->breakForce, 1000);
    EXPECT_EQ(c->brakeJoint->connectedBody(), nullptr);

    for (int i = 0; i < 5; ++i) {  // a push below the break force is held
        body(c).addForce(Vec3(0, 0, 600));
        run(1);
    }
    EXPECT_TRUE(c->brakeJoint);
    EXPECT_EQ(c->brakesCooldown, 0);
    EXPECT_NEAR(along(c), 10, 0.05f);

    // Three times the break force. The push alone would give the cart 3000 / 100 * 0.02 = 0.6 u/s,
    // too fast to be stopped within one step.
    body(c).addForce(Vec3(0, 0, 3000));
    run(1);
    EXPECT_FALSE(c->brakeJoint) << "broken";
    // A break sets the cooldown to 2 and the next step brings it to 1, with no weld made in the
    // meantime.
    EXPECT_EQ(c->brakesCooldown, 2);
    run(1);
    EXPECT_EQ(c->brakesCooldown, 1);
    EXPECT_FALSE(c->brakeJoint) << "braking pauses for a full step";
    // The brakes take over again and the weld comes back as soon as the cart can be stopped within one step.
    int steps = 0;
    // The limit of 20 steps makes a weld that does not return a failed check and not an endless
    // loop.
    while (!c->brakeJoint && steps < 20) {
        run(1);
        ++steps;
    }
    EXPECT_TRUE(c->brakeJoint) << "rebuilt";
    EXPECT_LT(body(c).speed(), 0.2f + 1e-3f) << "100 kg at 0.2 u/s stops with 1000 N in 0.02 s";
    run(5);
    EXPECT_TRUE(c->brakeJoint);
    EXPECT_LT(body(c).speed(), 0.01f);
}

TEST_F(CartFixture, StoppedNonPlayerCartsFreezeTenSecondsAfterTheCall) {
    struct Case {
        const char* what;
        const char* parentTag;  // nullptr: no parent
        float speed;            // u/s
        bool frozen;
    };
    const Case cases[] = {
        {"AI cart below 2 u/s", "ai_train", 1.9f, true},
        {"AI cart at 2 u/s", "ai_train", 2.0f, false},
        {"player cart below 2 u/s", "player_train", 1.9f, false},
        {"cart without a train", nullptr, 1.9f, false},
    };
    for (const Case& k : cases) {
        engine::Object* train = nullptr;
        if (k.parentTag) {
            train = scene.createObject("train");
            // The tag of the parent object tells an AI train from the player's, so a cart without
            // a parent has none to match.
            train->setTag(k.parentTag);
        }
        Track* t = piece("line", Vec3(0), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 100), Quat(1, 0, 0, 0)));
        t->outOfTrack = EndRule::ContinueStraight;
        TrackCart* c = cart(t, Vec3(0, 0, 1), Quat(1, 0, 0, 0), 100, train);
        body(c).setUseGravity(false);
        body(c).setVelocity(Vec3(0, 0, k.speed));
        // The first step gives the cart its guide, so the check for a missing guide after freezing
        // has something to prove.
        run(1);
        // Capturing starts after the first step, so only messages from the delayed call and later
        // steps are counted.
        engine::LogCapture log;
        c->MyInvoke();
        // The call has a delay of 10 s, and 499 steps of 0.02 s end just short of it. The 3 steps
        // further down bring the time to 10.04 s, past the limit even with rounding.
        run(499);  // 9.98 s
        EXPECT_TRUE(c->enabled()) << k.what;
        EXPECT_EQ(c->_orlixCode, 0);
        run(3);
        // The code becomes 1 in all four cases, frozen or not, which shows that the delayed call
        // ran and that only its outcome differs.
        EXPECT_EQ(c->_orlixCode, 1) << k.what;
        EXPECT_EQ(!c->enabled(), k.frozen) << k.what;
        EXPECT_EQ(body(c).isKinematic(), k.frozen) << k.what;
        EXPECT_EQ(log.count("Track Cart Active false in Track Cart Script"), k.frozen ? 1 : 0) << k.what;
        if (k.frozen) {
            EXPECT_FALSE(c->guide) << "a frozen cart keeps no guide";
        }
        scene.destroyImmediate(&c->object());
        scene.destroyImmediate(&t->object());
        // The train goes after its cart, and only the cases with a tag made one.
        if (train) scene.destroyImmediate(train);
    }
}

TEST_F(CartFixture, RollingOverKeepsOrFlipsTheSenseByTheJoin) {
    struct Case {
        const char* what;
        bool offEnd;        // the cart runs off A's end (+Z) or its start (-Z)
        Vec3 bStart;        // B's start, B pointing along bDirection
        float bYaw;         // degrees
        bool flips;
    };
    const Case cases[] = {
        {"end into start", true, Vec3(0, 0, 10), 0, false},
        {"end into end", true, Vec3(0, 0, 20), 180, true},
        {"start into end", false, Vec3(0, 0, -10), 0, false},
        {"start into start", false, Vec3(0, 0, 0), 180, true},
    };
    for (const Case& k : cases) {
        Track* a = piece("a", Vec3(0), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 10), Quat(1, 0, 0, 0)));
        // With a yaw of 180 degrees B runs towards -Z: from z 20 its end lies on A's end at 10,
        // and from z 0 its start lies on A's start.
        Track* b = piece("b", k.bStart, math::euler(0, k.bYaw, 0), SimpleTransform(Vec3(0, 0, 10), Quat(1, 0, 0, 0)));
        // A is linked at the end the cart runs off. B's link back goes to whichever of its ends
        // lies at the join, so the two pieces name each other whichever way B points.
        if (k.offEnd) a->SetNextTrack(b);
        else a->SetPrevTrack(b);
        (b->IsStartNearest(k.offEnd ? Vec3(0, 0, 10) : Vec3(0)) ? b->_prevTrack : b->_nextTrack) = a;
        TrackCart* c = cart(a, Vec3(0, 0, k.offEnd ? 8 : 2), k.offEnd ? math::identity() : math::euler(0, 180, 0));
        c->cartReversed = !k.offEnd;  // facing -Z on A means facing against A's direction
        body(c).setUseGravity(false);
        body(c).setVelocity(Vec3(0, 0, k.offEnd ? 4 : -4));
        // One second at 4 u/s carries the cart from 8 to 12, or from 2 to -2, which is 2 u onto B.
        run(50);
        EXPECT_EQ(c->CurrentTrack(), b) << k.what;
        // The flag starts as !offEnd, and a flip inverts it. For start into end it starts true and
        // stays true; for start into start it ends false.
        EXPECT_EQ(c->cartReversed, k.offEnd ? k.flips : !k.flips) << k.what;
        ASSERT_TRUE(c->LastTangent());
        // The stored tangent points the way the cart faces, even where the cart is reversed
        // against the piece.
        EXPECT_GT(glm::dot(c->LastTangent()->forward(), c->object().forward()), 0.999f) << k.what;
        scene.destroyImmediate(&c->object());
        scene.destroyImmediate(&a->object());
        scene.destroyImmediate(&b->object());
    }
}

TEST_F(CartFixture, VelocityOnTrackUsesTheLastTangent) {
    // A yaw of 90 degrees lays the piece along +X, so the track direction cannot be mistaken for
    // world Z.
    Track* t = piece("line", Vec3(0), math::euler(0, 90, 0), SimpleTransform(Vec3(0, 0, 50), Quat(1, 0, 0, 0)));
    TrackCart* c = cart(t, Vec3(2, 0, 0), math::euler(0, 90, 0));
    EXPECT_EQ(c->GetVelocityOnTrack(), Vec3(0)) << "no tangent yet";
    body(c).setUseGravity(false);
    body(c).setVelocity(Vec3(3, 0, 0));
    run(2);
    Vec3 v = c->GetVelocityOnTrack();
    EXPECT_NEAR(v.x, 3, 0.01f);
    EXPECT_NEAR(v.z, 0, 0.01f);
    // Only the part of the velocity along the given transform's forward counts, and a cart moving
    // along +X has none along +Z.
    SimpleTransform across(c->object().position(), Quat(1, 0, 0, 0));  // facing +Z, across the track
    EXPECT_NEAR(glm::length(c->GetVelocityOnTrack(across)), 0, 0.01f);
    // The body still moves, but without a tangent there is no track direction to measure along, so
    // the result is zero again.
    c->RemoveFromTrack();
    EXPECT_EQ(c->GetVelocityOnTrack(), Vec3(0));
}

TEST_F(CartFixture, PieceOnAMovingBody) {
    engine::Object* platform = scene.createObject("platform");
    auto* deck = platform->addComponent<engine::Rigidbody>();
    deck->setMass(1000);
    deck->setUseGravity(false);
    Track* t = piece("deck track", Vec3(0), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 100), Quat(1, 0, 0, 0)));
    // The piece must hang under the body before the cart's first step, as that step ties the guide
    // to the deck and not to the world.
    t->object().setParent(platform);
    TrackCart* c = cart(t, Vec3(0, 0, 2));
    body(c).setUseGravity(false);
    run(1);
    EXPECT_EQ(c->trackRB.get(), deck);
    EXPECT_EQ(c->guideJoint->connectedBody(), deck);

    // The drive's reaction pushes the deck back: 1000 N each way.
    drive(t, 50, 1000);
    // In one second 1000 N gives the 100 kg cart 10 u/s forward and the 1000 kg deck 1 u/s back,
    // so their relative speed is 11.
    run(50);
    EXPECT_NEAR(deck->velocity().z, -1, 0.1f);
    EXPECT_NEAR(body(c).velocity().z, 10, 0.5f);
    EXPECT_NEAR(glm::length(c->GetVelocityOnTrack()), 11, 0.5f) << "speed relative to the deck";

    // Leaving the track keeps the speed along it and drops the sideways speed relative to the deck.
    drive(t, 0, 0);
    // Relative to the deck the cart now moves 5 - 2 = 3 u/s sideways and 3 u/s along the track.
    // Dropping the sideways part leaves it the deck's own 2 u/s in x and its 3 u/s in z.
    deck->setVelocity(Vec3(2, 0, 0));
    body(c).setVelocity(Vec3(5, 0, 3));
    engine::LogCapture log;
    c->RemoveFromTrack();
    EXPECT_EQ(log.count("Repair Velocity"), 1);
    EXPECT_FALSE(c->guide);
    run(1);
    EXPECT_NEAR(body(c).velocity().x, 2, 0.05f);
    EXPECT_NEAR(body(c).velocity().z, 3, 0.05f);
}

TEST_F(CartFixture, PieceWithoutBrakesWarnsAndGivesNoForce) {
    Track* t = piece("bare", Vec3(0), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 50), Quat(1, 0, 0, 0)));
    drive(t, 5, 1000);
    // The drive stays set, so a cart that does not move shows that missing brakes suppress the
    // drive's force too.
    t->brakes.reset();
    TrackCart* c = cart(t, Vec3(0, 0, 2));
    body(c).setUseGravity(false);
    engine::LogCapture log;
    run(10);
    // The warning comes once for each of the 10 steps, not once per piece.
    EXPECT_EQ(log.count("No brakes object bare"), 10);
    EXPECT_NEAR(body(c).velocity().z, 0, 1e-3f);
}

TEST_F(CartFixture, PointPieceAbandonsTheStepWithoutCrashing) {
    // Start and end coincide, so the piece has no direction to ride along and no tangent is ever
    // stored.
    Track* t = piece("dot", Vec3(0), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0), Quat(1, 0, 0, 0)));
    TrackCart* c = cart(t, Vec3(0, 0, 1));
    engine::LogCapture log;
    run(10);
    EXPECT_EQ(c->CurrentTrack(), t);
    EXPECT_FALSE(c->LastTangent());
    // Ten steps give a single message, unlike the warning for missing brakes.
    EXPECT_EQ(log.count("Track cart cart on dot: end: This curve is a point. Move the start and end apart."), 1);
}

TEST_F(CartFixture, EventsAndCollisionsFollowTheCurrentPiece) {
    Track* a = piece("a", Vec3(0), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 10), Quat(1, 0, 0, 0)));
    // This piece is not linked to the first; the cart gets there only by the direct switch below.
    Track* b = piece("b", Vec3(0, 0, 30));
    std::vector<std::string> events;
    a->onCartEnter.subscribe([&](TrackCart&) { events.push_back("enter a"); });
    a->onCartLeave.subscribe([&](TrackCart&) { events.push_back("leave a"); });
    // The token is kept because this handler alone is removed later on.
    int tokenB = b->onCartEnter.subscribe([&](TrackCart&) { events.push_back("enter b"); });
    TrackCart* c = cart(a, Vec3(0, 0, 1));
    run(1);
    auto* box = c->object().getComponent<engine::BoxCollider>();
    // The piece a cart is on ignores the cart's collider. The entry has to leave the old piece on
    // a switch, or that piece would go on ignoring the cart.
    EXPECT_EQ(a->ignoredColliders.size(), 1u);
    EXPECT_EQ(a->ignoredColliders[0].get(), box);
    c->SwitchCurrentSectionTo(b);
    EXPECT_TRUE(a->ignoredColliders.empty());
    EXPECT_EQ(b->ignoredColliders.size(), 1u);
    // The second switch to the same piece must add nothing to the list; with the handler gone, an
    // enter event from it is not recorded.
    b->onCartEnter.unsubscribe(tokenB);
    c->SwitchCurrentSectionTo(b);
    // Start-up sets the cart's piece again, so the piece it was placed on sees it leave and enter.
    EXPECT_EQ((std::vector<std::string>{"leave a", "enter a", "leave a", "enter b"}), events);
}

// Track content that once broke carts: a cart turned 90 degrees against its guide went NaN for good, a piece
// of no length in a chain trapped a cart (its steps abandoned, it ran straight on), and a cart at rest on a
// join changed piece every step. Whatever joint holds the cart, it must stay finite, ride on and settle.
TEST_F(CartFixture, UnusualJoinsNeitherBreakNorTrapNorShakeACart) {
    const Quat straight = math::identity();
    struct Case {
        const char* what;
        std::function<TrackCart*()> lay;           // the pieces and the cart, moving as it should
        std::function<void(TrackCart*)> expect;    // where it ends after three seconds
    };
    const Case cases[] = {
        {"a join kinked by 90 degrees of yaw",
         [&] {
             Track* a = piece("a", Vec3(0), straight, SimpleTransform(Vec3(0, 0, 10), straight));
             Track* b = piece("b", Vec3(0, 0, 10), math::euler(0, 90, 0), SimpleTransform(Vec3(0, 0, 20), straight));
             a->SetNextTrack(b);
             b->SetPrevTrack(a);
             // Only the second piece drives, and only forwards, so the cart has to get round the
             // corner on its own 4 u/s before it is pushed along +X.
             drive(b, 3, 1000, Direction::Forward);
             TrackCart* c = cart(a, Vec3(0, 0, 8));
             body(c).setVelocity(Vec3(0, 0, 4));
             return c;
         },
         [&](TrackCart* c) {
             EXPECT_EQ(c->CurrentTrack()->object().name(), "b");
             EXPECT_GT(c->object().position().x, 3) << "driven on along the new heading";
             EXPECT_GT(glm::dot(c->object().forward(), Vec3(1, 0, 0)), 0.99f);
         }},
        {"a piece swung 90 degrees under a resting cart",
         [&] {
             Track* t = piece("swung", Vec3(0), straight, SimpleTransform(Vec3(0, 0, 20), straight));
             TrackCart* c = cart(t, Vec3(0, 0, 10));
             // These steps give the cart a guide with the old heading, so the swing below puts
             // piece and guide at right angles.
             run(5);
             // The piece is 20 u long, so turned to +X from x -10 its middle lies at the cart,
             // which should turn on the spot.
             t->object().setPosition(Vec3(-10, 0, 10));  // now across the cart, along +X
             t->object().setRotation(math::euler(0, 90, 0));
             return c;
         },
         [&](TrackCart* c) {
             EXPECT_EQ(c->CurrentTrack()->object().name(), "swung");
             // The absolute value accepts either sense, since a turn of 90 degrees to the left or
             // right is equally short.
             EXPECT_GT(std::fabs(glm::dot(c->object().forward(), Vec3(1, 0, 0))), 0.99f) << "turned with it";
             EXPECT_LT(glm::distance(c->object().position(), Vec3(0, 0, 10)), 0.1f);
         }},
        {"a piece of no length inside a chain",
         [&] {
             Track* a = piece("a", Vec3(0), straight, SimpleTransform(Vec3(0, 0, 10), straight));
             // This piece starts and ends at z 10, so it gives no direction and the cart has to be
             // passed through to the piece beyond.
             Track* dot = piece("dot", Vec3(0, 0, 10), straight, SimpleTransform(Vec3(0), straight));
             // A quarter circle to the right: running straight on would leave it.
             Track* b = piece("b", Vec3(0, 0, 10), straight, SimpleTransform(Vec3(10, 0, 10), math::euler(0, 90, 0)));
             b->outOfTrack = EndRule::ContinueStraight;
             a->SetNextTrack(dot);
             dot->SetPrevTrack(a);
             dot->SetNextTrack(b);
             b->SetPrevTrack(dot);
             drive(b, 4, 1000, Direction::Forward);
             TrackCart* c = cart(a, Vec3(0, 0, 8));
             body(c).setVelocity(Vec3(0, 0, 4));
             return c;
         },
         [&](TrackCart* c) {
             ASSERT_EQ(c->CurrentTrack()->object().name(), "b");
             EXPECT_FALSE(c->cartReversed) << "start-to-end joins keep the cart's sense";
             EXPECT_GT(c->object().position().x, 2) << "round the curve";
             EXPECT_LT(glm::distance(c->CurrentTrack()->NearestPointAbsolute(c->object().position()).position,
                                     c->object().position()), 0.1f);
         }},
        {"a cart put on a piece of no length",
         [&] {
             Track* dot = piece("dot", Vec3(0, 0, 10), straight, SimpleTransform(Vec3(0), straight));
             Track* b = piece("b", Vec3(0, 0, 10), straight, SimpleTransform(Vec3(0, 0, 20), straight));
             dot->SetNextTrack(b);
             b->SetPrevTrack(dot);
             drive(b, 4, 1000, Direction::Forward);
             // The cart is at rest and only the second piece has a drive, so it moves at all only
             // if it is handed on from the piece without length.
             return cart(dot, Vec3(0, 0, 10));
         },
         [&](TrackCart* c) {
             EXPECT_EQ(c->CurrentTrack()->object().name(), "b");
             // At 10 u/s² the cart has its 4 u/s after 0.4 s and could be near z 21 after 3 s, so
             // 14 allows for a slow start.
             EXPECT_GT(c->object().position().z, 14);
         }},
        {"a braked cart at rest exactly on a join",
         [&] {
             Track* a = piece("a", Vec3(0), straight, SimpleTransform(Vec3(0, 0, 10), straight));
             Track* b = piece("b", Vec3(0, 0, 10), straight, SimpleTransform(Vec3(0, 0, 10), straight));
             a->SetNextTrack(b);
             b->SetPrevTrack(a);
             // Both pieces brake alike, so the cart can be held whichever of the two it counts as
             // being on.
             for (Track* t : {a, b}) {
                 t->brakes->targetSpeed = 0;
                 t->brakes->maxForce = 1000;
             }
             // Here z 10 is both the end of the first piece and the start of the second, so
             // neither is nearer and rounding could tip the choice each step.
             return cart(a, Vec3(0, 0, 10));
         },
         [&](TrackCart* c) {
             EXPECT_TRUE(c->brakeJoint) << "held";
             EXPECT_LT(glm::distance(c->object().position(), Vec3(0, 0, 10)), 0.01f);
         }},
    };
    // A failed assertion ends only its own case.
    auto ride = [&](const Case& k) {
        TrackCart* c = k.lay();
        body(c).setUseGravity(false);
        int changes = 0;
        const engine::FixedJoint* hold = nullptr;
        bool holdKept = true;
        for (int step = 0; step < 150; ++step) {
            // Taken before the step, so that comparing afterwards counts every step that ends on a
            // different piece, including a change back and forth.
            const Track* before = c->CurrentTrack();
            run(1);
            ASSERT_TRUE(c->CurrentTrack()) << "left the line at step " << step;
            const Vec3 p = c->object().position();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "at step " << step;
            // The first two seconds are for settling: piece changes and welds made anew count only
            // in the last 50 steps.
            if (step < 100) continue;
            // The last second: it keeps to one piece, and a brake weld, once made, is the same weld.
            changes += c->CurrentTrack() != before;
            // Comparing the pointers catches a weld that is lost as well as one that is replaced.
            // The first weld passes, as there is none before it to compare with.
            if (hold && c->brakeJoint.get() != hold) holdKept = false;
            hold = c->brakeJoint.get();
        }
        EXPECT_EQ(changes, 0) << "changed piece in the last second";
        EXPECT_TRUE(holdKept) << "the brake weld was made again";
        k.expect(c);
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ride(k);
        // The list of roots is copied because destroying objects changes the scene's own list.
        // Clearing by roots also removes the pieces and guides of a case that ended early, which
        // ride() gives no access to.
        const std::vector<engine::Object*> left = scene.roots();
        for (engine::Object* o : left) scene.destroyImmediate(o);
    }
}

}  // namespace
}  // namespace track_test
