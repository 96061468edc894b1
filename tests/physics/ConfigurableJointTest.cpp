#include "engine/physics/ConfigurableJoint.h"

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::ConfigurableJoint;
using engine::JointMotion;

class Pusher : public engine::Behaviour {
public:
    Vec3 force{0};  // N, world
    void fixedUpdate() override { object().getComponent<engine::Rigidbody>()->addForce(force); }
};

// Each step moves the guide sideways by `shift` and re-assigns its locked joint's connected body around the move,
// the way a rail vehicle's guide is re-anchored on the track.
class Reanchor : public engine::Behaviour {
public:
    ConfigurableJoint* joint = nullptr;
    engine::Rigidbody* other = nullptr;
    Vec3 target{0};
    void fixedUpdate() override {
        engine::Rigidbody* remembered = joint->connectedBody();
        joint->setConnectedBody(remembered ? nullptr : other);
        object().setPosition(target);
        joint->setConnectedBody(remembered);
    }
};

// Keeps a guide on the circle of radius `radius` about the origin at the point nearest the cart's predicted
// position, facing along the circle, re-anchoring its locked joint each step; pushes the cart forwards.
class CircleGuide : public engine::Behaviour {
public:
    ConfigurableJoint* guideJoint = nullptr;
    engine::Rigidbody* cart = nullptr;
    float radius = 100;  // m
    float drive = 0;     // N along the cart's forward axis
    void fixedUpdate() override {
        Vec3 ahead = cart->object().position() + cart->velocity() * 0.02f;
        Vec3 flat = glm::normalize(Vec3(ahead.x, 0, ahead.z));
        Vec3 tangent(flat.z, 0, -flat.x);  // clockwise seen from above, which is forwards from (−r, 0, 0)
        guideJoint->setConnectedBody(cart);
        object().setPositionAndRotation(flat * radius + Vec3(0, 1, 0), engine::math::lookRotation(tangent));
        guideJoint->setConnectedBody(nullptr);
        cart->addForce(cart->object().forward() * drive);
    }
};

class ConfigurableJointTest : public PhysicsFixture {
protected:
    ConfigurableJoint* lockAllBut(Object* o, JointMotion z) {
        auto* j = o->addComponent<ConfigurableJoint>();
        j->setAllMotions(JointMotion::Locked);
        j->zMotion = z;
        return j;
    }
};

TEST_F(ConfigurableJointTest, OnlyLinearZFreeKeepsBodyOnItsLineAndLetsItSlide) {
    struct Case {
        float mass;   // kg
        float push;   // N sideways
        float drive;  // N along the line
    } cases[] = {{1, 50, 2}, {1000, 40000, 2000}, {20000, 500000, 40000}};
    for (const Case& c : cases) {
        runtime.resetScene();
        Object* o = scene().createObject("cart");
        o->setPosition(Vec3(0, 1, 0));
        o->addComponent<engine::Rigidbody>()->setMass(c.mass);
        box(o);
        lockAllBut(o, JointMotion::Free);
        o->addComponent<Pusher>()->force = Vec3(c.push, 0, c.drive);
        steps(50);
        EXPECT_NEAR(o->position().x, 0, 0.01f) << "mass " << c.mass;
        EXPECT_NEAR(o->position().y, 1, 0.01f) << "mass " << c.mass;
        float t = 50 * kStep;
        float expectedZ = 0.5f * c.drive / c.mass * t * t;
        EXPECT_NEAR(o->position().z, expectedZ, 0.05f * expectedZ + 0.01f) << "mass " << c.mass;
        EXPECT_NEAR(engine::math::angle(o->rotation(), engine::math::identity()), 0, 0.5f);
    }
}

TEST_F(ConfigurableJointTest, LineFollowsTheJointFrameAxes) {
    Object* o = createAt("cart", Vec3(0));
    o->setEulerAngles(Vec3(0, 90, 0));  // forward now +X
    body(o, 1, false);
    lockAllBut(o, JointMotion::Free);
    o->addComponent<Pusher>()->force = Vec3(10, 0, 10);
    steps(25);
    EXPECT_GT(o->position().x, 0.5f);
    EXPECT_NEAR(o->position().z, 0, 0.01f);
}

TEST_F(ConfigurableJointTest, ReassigningTheConnectedBodyReanchorsALockedJoint) {
    // A light guide locked to the world carries a heavy cart on a line along its forward axis.
    Object* guide = createAt("guide", Vec3(0, 1, 0));
    auto* guideBody = body(guide, 1, true);
    Object* cart = createAt("cart", Vec3(0, 1, 0));
    auto* cartBody = body(cart, 2000, true);
    box(cart);
    auto* guideJoint = guide->addComponent<ConfigurableJoint>();
    guideJoint->setAllMotions(JointMotion::Locked);
    auto* trackJoint = guide->addComponent<ConfigurableJoint>();
    trackJoint->setAllMotions(JointMotion::Locked);
    trackJoint->zMotion = JointMotion::Free;
    trackJoint->setConnectedBody(cartBody);
    steps(5);
    EXPECT_NEAR(cart->position().y, 1, 0.01f);

    // Moved by code without re-assigning, the locked joint pulls the guide back to where it was captured.
    guide->setPosition(Vec3(0.5f, 1, 0));
    steps(20);
    EXPECT_NEAR(guide->position().x, 0, 0.02f);

    // With the re-assignment the guide stays at its new place and the cart follows onto the new line.
    auto* re = guide->addComponent<Reanchor>();
    re->joint = guideJoint;
    re->other = cartBody;
    re->target = Vec3(2, 1, 0);
    steps(40);
    EXPECT_NEAR(guide->position().x, 2, 0.02f);
    EXPECT_NEAR(cart->position().x, 2, 0.05f);
    EXPECT_NEAR(cart->position().y, 1, 0.05f);
    (void)guideBody;
}

TEST_F(ConfigurableJointTest, GuideReanchoredAlongACurveCarriesAHeavyCartRoundIt) {
    const float r = 100;
    Vec3 start(-r, 1, 0);
    engine::Quat facing = engine::math::lookRotation(Vec3(0, 0, 1));
    Object* cart = createAt("cart", start);
    cart->setRotation(facing);
    auto* cartBody = body(cart, 20000);
    box(cart, Vec3(3, 3, 15));
    Object* guide = createAt("guide", start);
    guide->setRotation(facing);
    body(guide, 1);
    auto* guideJoint = guide->addComponent<ConfigurableJoint>();
    guideJoint->setAllMotions(JointMotion::Locked);
    guideJoint->swapBodies = true;
    auto* trackJoint = guide->addComponent<ConfigurableJoint>();
    trackJoint->setAllMotions(JointMotion::Locked);
    trackJoint->zMotion = JointMotion::Free;
    trackJoint->setConnectedBody(cartBody);
    auto* follow = guide->addComponent<CircleGuide>();
    follow->guideJoint = guideJoint;
    follow->cart = cartBody;
    follow->radius = r;
    follow->drive = 100000;  // 5 m/s²
    steps(250);              // 5 s: about 62 m round the circle
    Vec3 p = cart->position();
    float travelled = glm::length(p - start);
    EXPECT_GT(travelled, 40);
    EXPECT_NEAR(glm::length(Vec3(p.x, 0, p.z)), r, 0.05f) << "stays on the curve";
    EXPECT_NEAR(p.y, 1, 0.05f);
    Vec3 flat = glm::normalize(Vec3(p.x, 0, p.z));
    Vec3 tangent(flat.z, 0, -flat.x);
    EXPECT_LT(engine::math::angle(cart->rotation(), engine::math::lookRotation(tangent)), 1.0f) << "turns with it";
}

TEST_F(ConfigurableJointTest, JointHoldsThePoseCapturedWhenAddedEvenIfMovedBeforeTheStep) {
    // The guide is made at the cart's pose and joined to it, then moved onto the line before any step:
    // the cart is pulled onto the guide's line and turned to its rotation.
    Vec3 cartStart(0.3f, 1, 0);
    Object* cart = createAt("cart", cartStart);
    cart->setEulerAngles(Vec3(0, 5, 0));
    auto* cartBody = body(cart, 500, false);
    box(cart);
    Object* guide = createAt("guide", cartStart);
    guide->setRotation(cart->rotation());
    auto* guideBody = body(guide, 1, false);
    guideBody->setKinematic(true);
    auto* j = guide->addComponent<ConfigurableJoint>();
    j->setConnectedBody(cartBody);
    j->setAllMotions(JointMotion::Locked);
    j->zMotion = JointMotion::Free;
    guide->setPositionAndRotation(Vec3(0, 1, 0), engine::math::identity());
    steps(30);
    EXPECT_NEAR(cart->position().x, 0, 0.01f);
    EXPECT_LT(engine::math::angle(cart->rotation(), engine::math::identity()), 0.2f);
}

TEST_F(ConfigurableJointTest, OneAxisLinearLimitStopsTheBodyAtTheLimit) {
    struct Case {
        bool autoAnchor;
        float limit;            // m
        float expectedStopZ;    // m
    } cases[] = {{true, 1.0f, 1.0f}, {false, 1.0f, 3.0f}, {true, 0.25f, 0.25f}};
    for (const Case& c : cases) {
        runtime.resetScene();
        Object* o = createAt("cart", Vec3(0, 0, 0));
        body(o, 100, false);
        auto* j = o->addComponent<ConfigurableJoint>();
        j->setAllMotions(JointMotion::Free);
        j->zMotion = JointMotion::Limited;
        j->linearLimit = c.limit;
        j->autoConfigureConnectedAnchor = c.autoAnchor;
        if (!c.autoAnchor) j->connectedAnchor = Vec3(0, 0, 2);  // world point: the stop is limit beyond it
        o->addComponent<Pusher>()->force = Vec3(0, 0, 500);
        steps(100);
        EXPECT_NEAR(o->position().z, c.expectedStopZ, 0.03f) << "limit " << c.limit;
        EXPECT_NEAR(o->getComponent<engine::Rigidbody>()->velocity().z, 0, 0.05f);
    }
}

TEST_F(ConfigurableJointTest, ConnectedAnchorChangedEachStepMovesTheStop) {
    Object* o = createAt("cart", Vec3(0));
    body(o, 10, false);
    auto* j = o->addComponent<ConfigurableJoint>();
    j->setAllMotions(JointMotion::Free);
    j->zMotion = JointMotion::Limited;
    j->linearLimit = 0.5f;
    j->autoConfigureConnectedAnchor = false;
    j->connectedAnchor = Vec3(0, 0, 1);
    o->addComponent<Pusher>()->force = Vec3(0, 0, 100);
    steps(60);
    EXPECT_NEAR(o->position().z, 1.5f, 0.03f);
    j->connectedAnchor = Vec3(0, 0, 3);
    steps(80);
    EXPECT_NEAR(o->position().z, 3.5f, 0.03f);
}

TEST_F(ConfigurableJointTest, DestroyingTheConnectedBodyRemovesTheConstraint) {
    Object* anchor = createAt("anchor", Vec3(0, 5, 0));
    auto* anchorBody = body(anchor, 1, false);
    anchorBody->setKinematic(true);
    Object* hanging = createAt("hanging", Vec3(0, 4, 0));
    body(hanging, 1, true);
    auto* j = hanging->addComponent<ConfigurableJoint>();
    j->setAllMotions(JointMotion::Locked);
    j->setConnectedBody(anchorBody);
    steps(10);
    EXPECT_NEAR(hanging->position().y, 4, 0.01f);
    scene().destroyImmediate(anchor);
    steps(10);
    EXPECT_LT(hanging->position().y, 3.9f);
    EXPECT_FALSE(j->isBuilt());
}

TEST_F(ConfigurableJointTest, JointRestsWhileItsConnectedBodyIsAwayAndHoldsAgainWhenItIsBack) {
    Object* anchor = createAt("anchor", Vec3(0, 5, 0));
    auto* anchorBody = body(anchor, 1, false);
    anchorBody->setKinematic(true);
    Object* hanging = createAt("hanging", Vec3(0, 4, 0));
    auto* hangingBody = body(hanging, 1, true);
    auto* j = hanging->addComponent<ConfigurableJoint>();
    j->setAllMotions(JointMotion::Locked);
    j->setConnectedBody(anchorBody);
    steps(10);
    anchor->setActive(false);
    steps(10);
    EXPECT_FALSE(j->isBuilt());
    float fallen = hanging->position().y;
    EXPECT_LT(fallen, 3.9f);
    hangingBody->setVelocity(Vec3(0));
    anchor->setActive(true);
    steps(10);
    EXPECT_TRUE(j->isBuilt());
    EXPECT_NEAR(hanging->position().y, fallen, 0.01f) << "held where it was when the anchor came back";
}

TEST_F(ConfigurableJointTest, DisablingTheJointFreesTheBody) {
    Object* o = createAt("body", Vec3(0, 3, 0));
    body(o);
    auto* j = o->addComponent<ConfigurableJoint>();
    j->setAllMotions(JointMotion::Locked);
    steps(10);
    EXPECT_NEAR(o->position().y, 3, 0.01f);
    j->setEnabled(false);
    steps(10);
    EXPECT_LT(o->position().y, 2.9f);
}

}  // namespace
}  // namespace physics_test
