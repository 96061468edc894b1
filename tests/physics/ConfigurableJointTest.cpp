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
