/*
 * Loads a weld in a stepped scene and checks when it breaks, what pose it holds and when it exists
 * in the solver at all. The table tests reset the scene per case, put a body, a joint, a probe and
 * a load on one object, step, then read the probe's count and the pose. The loads act from
 * fixedUpdate, so they last as long as the steps run, and the break arrives through the
 * onJointBreak callback on the welded object. The last test leaves breaking aside and switches the
 * body between kinematic and dynamic.
 */
#include "engine/physics/FixedJoint.h"

#include "PhysicsFixture.h"
#include "engine/physics/ConfigurableJoint.h"

namespace physics_test {
namespace {

// Pushes anew in every physics step, so the joint carries a lasting load and not one kick. The
// object must have a Rigidbody, since the lookup result is used directly.
class Pusher : public engine::Behaviour {
public:
    Vec3 force{0};  // N
    void fixedUpdate() override { object().getComponent<engine::Rigidbody>()->addForce(force); }
};

class Twister : public engine::Behaviour {
public:
    Vec3 torque{0};  // N·m
    void fixedUpdate() override { object().getComponent<engine::Rigidbody>()->addTorque(torque); }
};

// Moves a kinematic body by code every step.
class Mover : public engine::Behaviour {
public:
    Vec3 step{0};  // m per physics step
    void fixedUpdate() override { object().setPosition(object().position() + step); }
};

// Counts the calls as well as keeping the force, so a test can tell one break from a repeated one.
class BreakProbe : public engine::Behaviour {
public:
    int calls = 0;
    float force = 0;  // N
    void onJointBreak(float breakForce) override {
        ++calls;
        force = breakForce;
    }
};

class FixedJointTest : public PhysicsFixture {};

TEST_F(FixedJointTest, BreaksAboveItsBreakForceAndHoldsBelow) {
    struct Case {
        float push;  // N
        bool breaks;
    } cases[] = {{500, false}, {990, false}, {1010, true}, {5000, true}};
    for (const Case& c : cases) {
        runtime.resetScene();
        Object* o = createAt("cart", Vec3(0, 1, 0));
        // Gravity is off so that the push is the only load: 200 kg would weigh about 1962 N and
        // break the 1000 N weld by itself.
        body(o, 200, false);
        box(o);
        auto* j = o->addComponent<engine::FixedJoint>();
        j->breakForce = 1000;
        auto* probe = o->addComponent<BreakProbe>();
        o->addComponent<Pusher>()->force = Vec3(0, 0, c.push);
        // The Ref is asked after the steps whether the joint still exists, which the raw pointer
        // cannot tell.
        engine::Ref<engine::FixedJoint> ref(j);
        steps(30);
        EXPECT_EQ(probe->calls, c.breaks ? 1 : 0) << "push " << c.push;
        EXPECT_EQ(bool(ref), !c.breaks) << "a broken joint is destroyed";
        if (c.breaks) {
            EXPECT_GT(probe->force, 1000);
            // Once free, 1010 N on 200 kg gives about 5 m/s², so 0.6 s carries the cart roughly
            // 0.9 m, well past this bound.
            EXPECT_GT(o->position().z, 0.1f);
        } else {
            EXPECT_NEAR(o->position().z, 0, 0.01f);
        }
    }
}

TEST_F(FixedJointTest, WeldBesideTheCarryingJointsBreaksOnlyUnderAPushAlongTheFreeAxis) {
    // A heavy cart carried on a line by a light guide locked to the world, and a breakable weld to the world:
    // the cart's weight, which the weld shares, must not break it; a push along the line above 1000 N must.
    struct Case {
        float mass;  // kg
        float push;  // N along the line
        bool breaks;
    } cases[] = {{1000, 0, false}, {1000, 900, false}, {1000, 1100, true}, {20000, 0, false}, {20000, 900, false},
                 {20000, 1100, true}};
    for (const Case& c : cases) {
        runtime.resetScene();
        Object* cart = createAt("cart", Vec3(0, 1, 0));
        // Gravity stays on here. At 20000 kg the weight is about 196 kN, far above the weld's
        // limit, so the case without a push shows whether vertical load is charged to the weld.
        auto* cartBody = body(cart, c.mass);
        box(cart);
        Object* guide = createAt("guide", Vec3(0, 1, 0));
        body(guide, 1);
        auto* guideJoint = guide->addComponent<engine::ConfigurableJoint>();
        guideJoint->setAllMotions(engine::JointMotion::Locked);
        auto* trackJoint = guide->addComponent<engine::ConfigurableJoint>();
        trackJoint->setAllMotions(engine::JointMotion::Locked);
        // With z free this joint passes no load along the line, so the weld alone resists the
        // push; the other axes stay locked and carry the cart.
        trackJoint->zMotion = engine::JointMotion::Free;
        trackJoint->setConnectedBody(cartBody);
        auto* weld = cart->addComponent<engine::FixedJoint>();
        weld->breakForce = 1000;
        auto* probe = cart->addComponent<BreakProbe>();
        cart->addComponent<Pusher>()->force = Vec3(0, 0, c.push);
        steps(25);
        EXPECT_EQ(probe->calls, c.breaks ? 1 : 0) << "mass " << c.mass << " push " << c.push;
        // Holds for the broken cases too, because the guide still carries the cart after the weld
        // has gone.
        EXPECT_NEAR(cart->position().y, 1, 0.01f) << "carried either way";
        if (!c.breaks) {
            EXPECT_NEAR(cart->position().z, 0, 0.001f);
        }
    }
}

TEST_F(FixedJointTest, BreaksAboveItsBreakTorque) {
    struct Case {
        float torque;  // N·m
        bool breaks;
    } cases[] = {{300, false}, {700, true}};
    for (const Case& c : cases) {
        runtime.resetScene();
        Object* o = createAt("lever", Vec3(0, 1, 0));
        body(o, 10, false);
        box(o);
        auto* j = o->addComponent<engine::FixedJoint>();
        j->breakTorque = 500;
        auto* probe = o->addComponent<BreakProbe>();
        o->addComponent<Twister>()->torque = Vec3(0, c.torque, 0);
        steps(20);
        EXPECT_EQ(probe->calls, c.breaks ? 1 : 0) << "torque " << c.torque;
        // One check for both outcomes: the lever must have turned if the weld broke and must not
        // have if it held.
        EXPECT_EQ(engine::math::angle(o->rotation(), engine::math::identity()) > 1.0f, c.breaks);
        EXPECT_NEAR(o->position().y, 1, 0.01f) << "a pure torque does not move the anchor";
    }
}

TEST_F(FixedJointTest, WeldsABodyToAMovingKinematicBodyInTheCapturedPose) {
    Object* a = createAt("a", Vec3(0, 2, 0));
    auto* bodyA = body(a, 5, false);
    bodyA->setKinematic(true);
    // 0.02 m per step of 0.02 s is 1 m/s, so the 50 steps below take the body to z = 1.
    a->addComponent<Mover>()->step = Vec3(0, 0, 0.02f);
    Object* b = createAt("b", Vec3(1, 2, 0));
    // Gravity is on, so the weld has to carry this body as well as pull it along, keeping the 1 m
    // offset in x that it had when joined.
    body(b, 5, true);
    auto* j = b->addComponent<engine::FixedJoint>();
    j->setConnectedBody(bodyA);
    steps(50);
    EXPECT_NEAR(a->position().z, 1, 1e-4f);
    EXPECT_NEAR(b->position().z, a->position().z, 0.01f);
    EXPECT_NEAR(b->position().x, 1, 0.01f);
    EXPECT_NEAR(b->position().y, 2, 0.01f) << "held against gravity";
    EXPECT_LT(engine::math::angle(b->rotation(), engine::math::identity()), 0.5f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(FixedJointTest, WeldOfABodyThatNothingMovesWaitsUntilItCanMove) {
    // A kinematic body welded to the world: neither side moves under the solver, so there is nothing to hold.
    Object* o = createAt("crane", Vec3(0, 5, 0));
    auto* rb = body(o, 10);
    box(o);
    rb->setKinematic(true);
    auto* weld = o->addComponent<engine::FixedJoint>();
    steps(3);
    EXPECT_FALSE(weld->isBuilt());

    // Moved while kinematic, then let go: the weld holds it where it was let go, against gravity.
    o->setPosition(Vec3(2, 5, 0));
    // One step while still kinematic lets the world take in the new place before the body is let
    // go.
    steps(1);
    rb->setKinematic(false);
    // Unheld, the body would fall about 4.9 m in this second, against a tolerance of 1 cm.
    steps(50);
    EXPECT_TRUE(weld->isBuilt());
    EXPECT_NEAR(glm::distance(o->position(), Vec3(2, 5, 0)), 0, 0.01f);

    rb->setKinematic(true);
    steps(1);
    EXPECT_FALSE(weld->isBuilt()) << "kinematic again";
}

}  // namespace
}  // namespace physics_test
