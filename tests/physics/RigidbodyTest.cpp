/*
 * Checks how a body responds to forces, impulses, drag, kinematic switching and poses set by code,
 * with expected values worked out from the fixed step of 0.02 s. Most tests turn gravity off so
 * that one effect can be read alone. Later ones cover a body's ties to its surroundings: colliders
 * that join and outlive it, a scene load that it survives, and repeated runs that must agree
 * exactly. Setters and impulses act at once, while continuous forces need steps to show.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::ForceMode;

// Adds the same force every physics step, as game code does in fixedUpdate.
class Pusher : public engine::Behaviour {
public:
    Vec3 force{0};
    ForceMode mode = ForceMode::Force;
    void fixedUpdate() override { object().getComponent<engine::Rigidbody>()->addForce(force, mode); }
};

class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, FreeFallMatchesHalfGTSquaredWithinOneStep) {
    Object* o = createAt("ball", Vec3(0, 100, 0));
    auto* rb = body(o);
    sphere(o);
    const int n = 50;
    steps(n);
    float t = n * kStep;
    float g = 9.81f;
    // Stepping adds velocity before it moves the body, so the fall comes out slightly long: 9.81 ×
    // 0.02² × (1 + 2 + ... + 50) is about 5.00 m against the exact 4.905. The tolerance, one step
    // at final speed, is about 0.196 m.
    EXPECT_NEAR(o->position().y, 100 - 0.5f * g * t * t, g * t * kStep);
    EXPECT_NEAR(rb->velocity().y, -g * t, 1e-3f);
    EXPECT_NEAR(o->position().x, 0, 1e-6f);
}

TEST_F(RigidbodyTest, ContinuousForcesChangeVelocityAtTheirRate) {
    struct Case {
        float mass;  // kg
        Vec3 force;
        ForceMode mode;
        // For Force this is force over mass: 10 N on 2 kg gives 5, and 1000 N on 50 kg gives 20.
        // For Acceleration the mass drops out, so 3 stays 3 on 50 kg.
        Vec3 expectedAfterOneSecond;  // m/s
    } cases[] = {
        {2, {10, 0, 0}, ForceMode::Force, {5, 0, 0}},
        {50, {0, 0, 1000}, ForceMode::Force, {0, 0, 20}},
        {50, {0, 0, 3}, ForceMode::Acceleration, {0, 0, 3}},
    };
    for (const Case& c : cases) {
        runtime.resetScene();
        Object* o = scene().createObject("body");
        auto* rb = o->addComponent<engine::Rigidbody>();
        rb->setMass(c.mass);
        rb->setUseGravity(false);
        rb->setAngularDrag(0);
        auto* p = o->addComponent<Pusher>();
        p->force = c.force;
        p->mode = c.mode;
        // 50 steps of 0.02 s make the one second that the expected values assume.
        steps(50);
        Vec3 v = rb->velocity();
        EXPECT_NEAR(v.x, c.expectedAfterOneSecond.x, 1e-3f) << "mass " << c.mass;
        EXPECT_NEAR(v.z, c.expectedAfterOneSecond.z, 1e-3f) << "mass " << c.mass;
    }
}

TEST_F(RigidbodyTest, ImpulsesChangeVelocityAtOnce) {
    Object* o = createAt("body", Vec3(0));
    auto* rb = body(o, 4, false);
    rb->addForce(Vec3(8, 0, 0), ForceMode::Impulse);
    // 8 N·s on 4 kg gives 2 m/s, readable before any step has run.
    EXPECT_NEAR(rb->velocity().x, 2, 1e-6f);
    // VelocityChange disregards the mass: the 4 kg body gains the full 3 m/s.
    rb->addForce(Vec3(0, 0, 3), ForceMode::VelocityChange);
    EXPECT_NEAR(rb->velocity().z, 3, 1e-6f);
    steps(10);
    EXPECT_NEAR(o->position().x, 2 * 10 * kStep, 1e-4f);
    EXPECT_NEAR(o->position().z, 3 * 10 * kStep, 1e-4f);
}

TEST_F(RigidbodyTest, ForceAtOffsetPointAlsoTurnsTheBody) {
    Object* o = createAt("body", Vec3(0));
    auto* rb = body(o, 1, false);
    box(o);
    // The point is 1 m from the centre along x, so the impulse has a lever arm and turns the body
    // besides moving it.
    rb->addForceAtPosition(Vec3(0, 0, 1), Vec3(1, 0, 0), ForceMode::Impulse);
    steps(1);
    EXPECT_NEAR(rb->velocity().z, 1, 1e-4f);
    // r × F = (1,0,0) × (0,0,1) = (0,-1,0)
    EXPECT_LT(rb->angularVelocity().y, -0.1f);
    // Taken after the step through the body's turned pose, so the offset from the centre matches
    // the velocities read with it.
    Vec3 tip = o->transformPoint(Vec3(1, 0, 0));
    Vec3 expected = rb->velocity() + glm::cross(rb->angularVelocity(), tip - o->position());
    Vec3 got = rb->getPointVelocity(tip);
    EXPECT_NEAR(glm::length(got - expected), 0, 1e-5f);
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresForcesAndFollowsItsPose) {
    Object* o = createAt("body", Vec3(1, 2, 3));
    auto* rb = body(o);
    box(o);
    rb->setKinematic(true);
    auto* p = o->addComponent<Pusher>();
    p->force = Vec3(1000, 0, 0);
    // An impulse along y and a lasting force along x are both tried, with gravity on as well; none
    // of them may move a kinematic body.
    rb->addForce(Vec3(0, 50, 0), ForceMode::Impulse);
    steps(20);
    // Compared exactly, because the simulation must not write even a rounding error into a
    // kinematic pose.
    EXPECT_EQ(o->position(), Vec3(1, 2, 3));

    o->setPosition(Vec3(5, 2, 3));
    steps(1);
    EXPECT_EQ(o->position(), Vec3(5, 2, 3));
}

TEST_F(RigidbodyTest, SwitchingBackFromKinematicKeepsPoseAndStartsAtRest) {
    Object* o = createAt("body", Vec3(0, 10, 0));
    auto* rb = body(o, 1, false);
    box(o);
    rb->setVelocity(Vec3(5, 0, 0));
    steps(5);
    rb->setKinematic(true);
    Vec3 held = o->position();
    o->setPosition(held + Vec3(0, 0, 1));  // moved by code while kinematic
    steps(5);
    rb->setKinematic(false);
    // The 5 m/s from before the switch must not come back, nor may the jump of 1 m made while
    // kinematic turn into speed.
    EXPECT_EQ(rb->velocity(), Vec3(0));
    steps(5);
    EXPECT_NEAR(glm::length(o->position() - (held + Vec3(0, 0, 1))), 0, 1e-5f);
}

TEST_F(RigidbodyTest, KinematicMovesTravelOrJump) {
    struct Case {
        const char* what;
        bool teleports;
        bool movedBeforeFirstStep;
        float expectedSpeed;  // m/s of the kinematic body during the step that takes it 1 m on
    };
    // A kinematic body that travels gets its speed from the distance covered in the step: 1 m in
    // 0.02 s is 50 m/s. Jumping, or being placed before the first step, gives none.
    const Case cases[] = {
        {"travels by default", false, false, 1 / kStep},
        {"jumps when it teleports", true, false, 0},
        {"appears where it was put before its first step", false, true, 0},
    };
    for (const Case& c : cases) {
        runtime.resetScene();
        Object* platform = createAt("platform", Vec3(0));
        auto* rb = body(platform, 1, false);
        box(platform);
        rb->setKinematic(true);
        rb->setTeleportsWhenMoved(c.teleports);
        // These steps give the body an earlier pose in the world to travel from; the case that
        // skips them has none.
        if (!c.movedBeforeFirstStep) steps(2);
        platform->setPosition(Vec3(1, 0, 0));
        steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f) << c.what;
        EXPECT_EQ(platform->position(), Vec3(1, 0, 0)) << c.what;
    }
}

TEST_F(RigidbodyTest, PoseSetByCodeTeleportsTheBody) {
    Object* o = createAt("body", Vec3(0, 0, 0));
    auto* rb = body(o, 1, false);
    rb->setVelocity(Vec3(1, 0, 0));
    steps(10);
    EXPECT_NEAR(o->position().x, 0.2f, 1e-4f);
    // Sets x back to 0 as well, so the next 10 steps at 1 m/s end at 0.2 again and not at 0.4.
    o->setPosition(Vec3(0, 7, 0));
    steps(10);
    EXPECT_NEAR(o->position().x, 0.2f, 1e-4f);  // continues from the new place, velocity kept
    EXPECT_NEAR(o->position().y, 7, 1e-5f);
}

TEST_F(RigidbodyTest, CollidersJoinTheBodyWhateverTheOrderAndStayBehindWhenItGoes) {
    floor();
    Object* o = createAt("crate", Vec3(0, 3, 0));
    box(o);  // static at first
    Object* part = scene().createObject("part", o);
    part->setLocalPosition(Vec3(0, 0, 2));
    box(part);
    steps(2);
    EXPECT_EQ(o->getComponent<engine::BoxCollider>()->attachedRigidbody(), nullptr);
    // The body arrives after its colliders and must take in both the one on its own object and the
    // one on the child.
    auto* rb = body(o);
    steps(100);
    EXPECT_EQ(part->getComponent<engine::BoxCollider>()->attachedRigidbody(), rb);
    EXPECT_NEAR(o->position().y, 0.5f, 0.05f) << "fell as one body and rests on both boxes";
    EXPECT_NEAR(part->position().y, 0.5f, 0.05f);

    // Removes just the Rigidbody component; the object, its child and their boxes remain.
    scene().destroyImmediate(rb);
    engine::RaycastHit hit;
    // The ray comes down at z = 2, where only the child's box is, so a hit shows that this
    // collider is still in the world.
    ASSERT_TRUE(world().raycast(Vec3(0, 5, 2), Vec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.object, part);
    EXPECT_EQ(hit.rigidbody, nullptr) << "left behind as a static collider";
}

TEST_F(RigidbodyTest, BodyKeptAcrossASceneLoadGoesOnInTheNewWorld) {
    Object* o = createAt("kept", Vec3(0, 10, 0));
    auto* rb = body(o);
    sphere(o);
    steps(10);
    // Moves the object to the persistent scene, whose own physics world is the one queried below.
    runtime.dontDestroyOnLoad(*o);
    runtime.resetScene();  // the first scene and its world are gone
    steps(10);
    // The speed covers all 20 steps, about -3.92 m/s. Had the change of world dropped it, only the
    // last 10 steps would count, about -1.96.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 20 * kStep, 0.05f) << "kept falling";
    engine::RaycastHit hit;
    ASSERT_TRUE(runtime.persistentScene().system<engine::PhysicsWorld>().raycast(Vec3(0, 20, 0), Vec3(0, -1, 0), 30, hit));
    EXPECT_EQ(hit.object, o);
}

TEST_F(RigidbodyTest, DragTakesItsShareOfVelocityEachStep) {
    Object* o = createAt("body", Vec3(0));
    auto* rb = body(o, 1, false);
    rb->setDrag(2);
    rb->setVelocity(Vec3(10, 0, 0));
    steps(1);
    // 10 × (1 - 2 × 0.02) = 9.6. The tolerance is tight enough to tell this from exponential
    // decay, which would give about 9.608.
    EXPECT_NEAR(rb->velocity().x, 10 * (1 - 2 * kStep), 1e-3f);
}

TEST_F(RigidbodyTest, IdenticalRunsGiveIdenticalResults) {
    // Rebuilds the same pile from nothing in a fresh scene, so whatever differs between two runs
    // comes from the simulation and not from the setup.
    auto run = [this] {
        engine::Scene& s = runtime.resetScene();
        Object* ground = s.createObject("floor");
        ground->setPosition(Vec3(0, -0.5f, 0));
        ground->addComponent<engine::BoxCollider>()->setSize(Vec3(20, 1, 20));
        std::vector<Object*> boxes;
        for (int i = 0; i < 8; ++i) {
            Object* b = s.createObject("box");
            // The offsets in x and z and the growing turn make an uneven pile with many contacts;
            // box 4, for one, starts at (0.3, 5.0, 0.2).
            b->setPosition(Vec3(0.3f * float(i % 3), 0.6f + 1.1f * float(i), 0.2f * float(i % 2)));
            b->setEulerAngles(Vec3(0, 17.0f * float(i), 5));
            b->addComponent<engine::Rigidbody>();
            b->addComponent<engine::BoxCollider>();
            boxes.push_back(b);
        }
        steps(150);
        // Positions are copied out as values, because the next run resets the scene and the
        // objects go with it.
        std::vector<Vec3> out;
        for (Object* b : boxes) out.push_back(b->position());
        return out;
    };
    auto first = run();
    auto second = run();
    ASSERT_EQ(first.size(), second.size());
    // No tolerance: small differences grow through contacts, so equality after 150 steps means
    // that the steps before agreed too.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "box " << i;
    // The pile settled on the floor rather than falling through.
    for (const Vec3& p : first) EXPECT_GT(p.y, 0.3f);
}

}  // namespace
}  // namespace physics_test
