/*
 * Sends bodies through trigger boxes and onto a floor, and checks which enter, stay, exit and
 * collision callbacks each side gets and in what order. Probes on the objects append one line per
 * callback to a single list held by the fixture, so counts and order can be read from it after
 * stepping. Tests that loop over variants reset the scene and empty the list before each one.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace physics_test {
namespace {

using Events = std::vector<std::string>;

// Records every physics callback as "kind:other object" (with the step number for triggers).
class Probe : public engine::Behaviour {
public:
    // Points at the fixture's list; probe() sets it before a step can deliver a callback.
    Events* log = nullptr;
    std::string label;
    bool disableTriggerOnEnter = false;
    // Copies, so contacts and velocities can be examined after the step that reported them.
    std::vector<engine::Collision> collisions;

    void onTriggerEnter(engine::Collider& other) override {
        record("enter", other);
        // Recorded first, then switched off from inside the callback, while the step's events are
        // being delivered.
        if (disableTriggerOnEnter) object().getComponent<engine::Collider>()->setEnabled(false);
    }
    void onTriggerStay(engine::Collider& other) override { record("stay", other); }
    void onTriggerExit(engine::Collider& other) override { record("exit", other); }
    void onCollisionEnter(const engine::Collision& c) override {
        collisions.push_back(c);
        log->push_back(label + " collision:" + c.object->name());
    }

private:
    void record(const std::string& kind, engine::Collider& other) {
        // Gives lines such as "gate enter:ball". The tests match whole lines, so a change of
        // format here has to be made in their strings too.
        log->push_back(label + " " + kind + ":" + other.object().name());
    }
};

int count(const Events& e, const std::string& line) { return int(std::count(e.begin(), e.end(), line)); }
// A missing line gives the list's size, which is later than any real index. An order check alone
// can therefore pass when the later event never came, so the counts are checked as well.
int indexOf(const Events& e, const std::string& line) {
    return int(std::find(e.begin(), e.end(), line) - e.begin());
}

class ContactTrackerTest : public PhysicsFixture {
protected:
    Events events;

    Probe* probe(Object* o, const std::string& label) {
        auto* p = o->addComponent<Probe>();
        p->log = &events;
        p->label = label;
        return p;
    }

    // A 2 m trigger box at the origin and a ball 3 m before it moving through at 5 m/s (0.1 m per step).
    Object* trigger = nullptr;
    Object* ball = nullptr;
    // Called by each test and not by the constructor, because a scene reset removes both objects
    // and the pointers have to be set anew. The ball flies without gravity, so its path stays on
    // the z axis.
    void throughTrigger() {
        trigger = createAt("gate", Vec3(0));
        box(trigger, Vec3(2))->setTrigger(true);
        ball = createAt("ball", Vec3(0, 0, -3));
        body(ball, 1, false)->setVelocity(Vec3(0, 0, 5));
        sphere(ball, 0.25f);
    }
};

TEST_F(ContactTrackerTest, BodyPassingThroughATriggerGetsEnterStaysThenExit) {
    throughTrigger();
    probe(trigger, "gate");
    probe(ball, "ball");
    // From z = -3 to z = 5.
    steps(80);  // 8 m: in and out again
    for (const std::string side : {"gate", "ball"}) {
        std::string other = side == std::string("gate") ? "ball" : "gate";
        EXPECT_EQ(count(events, side + " enter:" + other), 1) << side;
        EXPECT_EQ(count(events, side + " exit:" + other), 1) << side;
        // Inside while the ball's centre is within 2.5 m: about 25 steps, one of them the enter.
        int stays = count(events, side + " stay:" + other);
        // Half the box (1) plus the ball's radius (0.25) gives an overlap from z = -1.25 to 1.25,
        // which is 2.5 m or 25 steps. The range allows for contact being noticed a step or so
        // early or late.
        EXPECT_GE(stays, 20) << side;
        EXPECT_LE(stays, 26) << side;
        EXPECT_LT(indexOf(events, side + " enter:" + other), indexOf(events, side + " stay:" + other));
        auto lastStay = std::find(events.rbegin(), events.rend(), side + " stay:" + other);
        // Turns the reverse iterator into a forward index: the distance from the last stay to
        // rend, less one.
        EXPECT_LT(int(events.rend() - lastStay - 1), indexOf(events, side + " exit:" + other));
    }
}

TEST_F(ContactTrackerTest, TriggerDisabledInItsOwnEnterFiresOnce) {
    throughTrigger();
    probe(trigger, "gate")->disableTriggerOnEnter = true;
    steps(80);
    EXPECT_EQ(count(events, "gate enter:ball"), 1);
    EXPECT_EQ(count(events, "gate stay:ball"), 0);
    // The exit is still owed after the collider goes off, so each enter keeps its matching exit.
    EXPECT_EQ(count(events, "gate exit:ball"), 1);
    EXPECT_LT(indexOf(events, "gate enter:ball"), indexOf(events, "gate exit:ball"));
}

TEST_F(ContactTrackerTest, DeactivatingOrDisablingAnOverlappingColliderProducesTheExit) {
    for (bool deactivate : {true, false}) {
        // Reset first and clear second, so lines logged while the old scene goes away are dropped
        // too.
        runtime.resetScene();
        events.clear();
        throughTrigger();
        probe(trigger, "gate");
        probe(ball, "ball");
        // 30 steps of 0.1 m bring the ball's centre to the middle of the gate.
        steps(30);  // well inside
        ASSERT_EQ(count(events, "gate enter:ball"), 1);
        ASSERT_EQ(count(events, "gate exit:ball"), 0);
        if (deactivate)
            ball->setActive(false);
        else
            ball->getComponent<engine::Collider>()->setEnabled(false);
        steps(1);
        EXPECT_EQ(count(events, "gate exit:ball"), 1) << "deactivate " << deactivate;
        // A deactivated object's behaviours hear nothing; a disabled collider's object still does.
        EXPECT_EQ(count(events, "ball exit:gate"), deactivate ? 0 : 1);
        // Comparing the size of the whole list catches a late line of any kind, from either probe.
        int before = int(events.size());
        steps(5);
        EXPECT_EQ(int(events.size()), before) << "no stays after the exit";
    }
}

TEST_F(ContactTrackerTest, ReturningInsideEntersAgain) {
    throughTrigger();
    probe(trigger, "gate");
    steps(30);
    auto* c = ball->getComponent<engine::Collider>();
    c->setEnabled(false);
    steps(1);
    // Even at full speed the ball covers only 0.2 m in these two steps and is still well inside,
    // so the second enter comes from the collider's return and not from crossing the edge.
    c->setEnabled(true);
    steps(1);
    EXPECT_EQ(count(events, "gate enter:ball"), 2);
    EXPECT_EQ(count(events, "gate exit:ball"), 1);
}

// Moves its object by code every step.
class Mover : public engine::Behaviour {
public:
    Vec3 step{0};  // m per physics step
    void fixedUpdate() override { object().setPosition(object().position() + step); }
};

TEST_F(ContactTrackerTest, KinematicBodiesAndTriggersRidingOnBodiesTriggerToo) {
    for (bool ridingTrigger : {false, true}) {
        runtime.resetScene();
        events.clear();
        // Either a solid kinematic ball moved through a static trigger, or a trigger on a kinematic ball moved
        // through a static solid box.
        Object* gate = createAt("gate", Vec3(0));
        // The two setTrigger calls take opposite values, so exactly one of the pair is a trigger
        // in each pass.
        box(gate, Vec3(2))->setTrigger(!ridingTrigger);
        probe(gate, "gate");
        Object* mover = createAt("ball", Vec3(0, 0, -3));
        body(mover, 1, false)->setKinematic(true);
        sphere(mover, 0.25f)->setTrigger(ridingTrigger);
        mover->addComponent<Mover>()->step = Vec3(0, 0, 0.1f);
        steps(80);
        EXPECT_EQ(count(events, "gate enter:ball"), 1) << "riding trigger " << ridingTrigger;
        EXPECT_EQ(count(events, "gate exit:ball"), 1) << "riding trigger " << ridingTrigger;
        // -3 + 80 * 0.1 = 5; the solid box in the second pass must not hold the ball back.
        EXPECT_NEAR(mover->position().z, 5, 1e-3f) << "kinematic: moved only by code";
    }
}

TEST_F(ContactTrackerTest, StaticCollidersDoNotTriggerEachOther) {
    Object* gate = createAt("gate", Vec3(0));
    box(gate, Vec3(2))->setTrigger(true);
    probe(gate, "gate");
    // Overlaps the gate, but neither object has a rigidbody, so the overlap alone must raise
    // nothing.
    Object* wall = createAt("wall", Vec3(0.5f, 0, 0));
    box(wall);
    steps(5);
    EXPECT_TRUE(events.empty());
}

TEST_F(ContactTrackerTest, ChildColliderEventsReachTheBodyObjectToo) {
    trigger = createAt("gate", Vec3(0));
    box(trigger, Vec3(2))->setTrigger(true);
    Object* cart = createAt("cart", Vec3(0, 0, -3));
    body(cart, 1, false)->setVelocity(Vec3(0, 0, 5));
    // The cart has the body but no collider of its own, so its enter can only come from the
    // child's collider.
    Object* bumper = scene().createObject("bumper", cart);
    bumper->setLocalPosition(Vec3(0, 0, 1));
    sphere(bumper, 0.25f);
    probe(cart, "cart");
    probe(bumper, "bumper");
    // The bumper starts at z = -2 and touches the gate at -1.25, about 8 steps in; after 20 it is
    // at 0, still inside, so one enter each is due.
    steps(20);
    EXPECT_EQ(count(events, "cart enter:gate"), 1);
    EXPECT_EQ(count(events, "bumper enter:gate"), 1);
}

TEST_F(ContactTrackerTest, CollisionEnterReportsContactAndRelativeVelocityOnce) {
    Object* ground = floor();
    Object* b = createAt("ball", Vec3(0, 2, 0));
    body(b, 1, true);
    sphere(b, 0.5f);
    Probe* ballProbe = probe(b, "ball");
    Probe* floorProbe = probe(ground, "floor");
    // The fall takes about 0.55 s, or 28 steps. The ball lies on the floor for the rest, and the
    // single collision shows that resting contact does not report enter again.
    steps(100);  // falls 1.5 m, then rests
    ASSERT_EQ(ballProbe->collisions.size(), 1u);
    ASSERT_EQ(floorProbe->collisions.size(), 1u);
    const engine::Collision& c = ballProbe->collisions.front();
    EXPECT_EQ(c.object, ground);
    // Describes the other side, and the floor has no rigidbody.
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].point.y, 0, 0.05f);
    EXPECT_GT(c.contacts[0].normal.y, 0.9f);  // from the floor towards the ball
    // Falling 1.5 m gives about 5.4 m/s; the floor's speed relative to the ball points up.
    EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.5f), 0.3f);
    // The floor's report mirrors the ball's: the other object is the ball, and both the normal and
    // the relative velocity change sign.
    const engine::Collision& f = floorProbe->collisions.front();
    EXPECT_EQ(f.object, b);
    EXPECT_LT(f.contacts[0].normal.y, -0.9f);
    EXPECT_NEAR(f.relativeVelocity.y, -c.relativeVelocity.y, 1e-4f);
    EXPECT_NEAR(b->position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace physics_test
