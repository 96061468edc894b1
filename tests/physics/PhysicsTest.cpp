/*
 * Checks ray queries, contact response, collision filtering and the upkeep of static colliders in
 * a live scene. The tests build their objects with the fixture's helpers, then either query
 * Physics directly or run fixed steps and read the positions back. The ray tests run no steps, so
 * a query has to see colliders made or moved just before it. The stepping tests judge contact by
 * where a body ends up: a ball of radius 0.5 m that collided with a surface at y = 0 rests at 0.5,
 * and one that passed through is well below it.
 */
#include "engine/physics/Physics.h"

#include <memory>

#include "PhysicsFixture.h"
#include "engine/core/Mesh.h"
#include "engine/physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>

namespace physics_test {
namespace {

using engine::Physics;
using engine::RaycastHit;

// A flat square of two triangles at height y, 20 m wide, facing up.
std::shared_ptr<engine::Mesh> quad(float y) {
    auto m = std::make_shared<engine::Mesh>();
    m->positions = {{-10, y, -10}, {10, y, -10}, {10, y, 10}, {-10, y, 10}};
    // The winding makes the square face up: for 0, 2, 1 the edges (20, 0, 20) and (20, 0, 0) have
    // the cross product (0, 400, 0). The ray test's expected normal of +1 depends on this order.
    m->indices = {0, 2, 1, 0, 3, 2};
    m->markChanged();
    return m;
}

class PhysicsTest : public PhysicsFixture {
protected:
    // Unit boxes centred at z = 5, 10 and 15.
    std::vector<Object*> row() {
        std::vector<Object*> out;
        for (int i = 1; i <= 3; ++i) {
            Object* o = createAt("box" + std::to_string(i), Vec3(0, 0, 5.0f * float(i)));
            box(o);
            out.push_back(o);
        }
        return out;
    }
};

TEST_F(PhysicsTest, RaycastHitsTheNearestCollider) {
    auto boxes = row();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), 100, hit));
    EXPECT_EQ(hit.object, boxes[0]);
    // The first box is centred at z = 5 and is 1 m deep, so the ray meets its near face at 5 - 0.5
    // = 4.5, where the normal points back towards the origin.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);

    // The near face is at 4.5, so a reach of 4.4 ends 0.1 m short of it.
    EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), 4.4f, hit)) << "beyond maxDistance";
    EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(0, 0, -1), 100, hit));
    ASSERT_TRUE(Physics::raycast(Vec3(0, 0, 20), Vec3(0, 0, -3), 100, hit)) << "direction need not be unit";
    EXPECT_EQ(hit.object, boxes[2]);
}

TEST_F(PhysicsTest, RaycastAllListsEveryHitByDistance) {
    auto boxes = row();
    auto hits = Physics::raycastAll(Vec3(0), Vec3(0, 0, 1), 100);
    ASSERT_EQ(hits.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(hits[size_t(i)].object, boxes[size_t(i)]);
        // The near faces are at 4.5, 9.5 and 14.5, which is why a reach of 12 below finds just
        // two.
        EXPECT_NEAR(hits[size_t(i)].distance, 5.0f * float(i + 1) - 0.5f, 1e-3f);
    }
    EXPECT_EQ(Physics::raycastAll(Vec3(0), Vec3(0, 0, 1), 12).size(), 2u);
}

TEST_F(PhysicsTest, RaycastSkipsMaskedLayersAndOptionallyTriggers) {
    auto boxes = row();
    boxes[0]->setLayer(3);
    boxes[1]->getComponent<engine::BoxCollider>()->setTrigger(true);
    RaycastHit hit;
    // Clearing bit 3 hides the first box. The second is a trigger and still answers, because
    // triggers are included unless the last argument is false.
    ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), 100, hit, engine::kAllLayers & ~(1u << 3)));
    EXPECT_EQ(hit.object, boxes[1]);
    ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), 100, hit, engine::kAllLayers & ~(1u << 3), false));
    EXPECT_EQ(hit.object, boxes[2]);
}

TEST_F(PhysicsTest, RaycastFindsMovedAndBodyColliders) {
    Object* moving = createAt("moving", Vec3(0, 0, 50));
    body(moving, 1, false);
    Object* child = scene().createObject("part", moving);
    // The collider sits on a child 2 m in front of the body, so its near face is at 50 - 2 - 0.5 =
    // 47.5. The hit must name the child as its object but the parent's body as its rigidbody.
    child->setLocalPosition(Vec3(0, 0, -2));
    box(child);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), 100, hit));
    EXPECT_EQ(hit.object, child);
    EXPECT_EQ(hit.rigidbody, moving->getComponent<engine::Rigidbody>());
    EXPECT_NEAR(hit.distance, 47.5f, 1e-3f);
    // No step runs between the move and the query, so the ray itself must find the new pose: 30 -
    // 2 - 0.5 = 27.5.
    moving->setPosition(Vec3(0, 0, 30));
    ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), 100, hit));
    EXPECT_NEAR(hit.distance, 27.5f, 1e-3f);

    Object* fixed = createAt("fixed", Vec3(0, 0, 20));
    box(fixed);
    ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), 100, hit));
    EXPECT_EQ(hit.object, fixed);
    fixed->setPosition(Vec3(0, 0, 10));  // a static collider moved by code
    ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), 100, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST_F(PhysicsTest, MeshColliderRereadsItsMeshWhenItChanges) {
    Object* ground = createAt("ground", Vec3(0));
    auto* mc = ground->addComponent<engine::MeshCollider>();
    auto mesh = quad(0);
    mc->setMesh(mesh);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 100, hit));
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);

    // The vertices are edited in place and the collider keeps the same mesh pointer, so
    // markChanged is what tells it that its shape is out of date.
    for (auto& p : mesh->positions) p.y = 2;
    mesh->markChanged();
    ASSERT_TRUE(Physics::raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 100, hit));
    EXPECT_NEAR(hit.point.y, 2, 1e-3f);

    mc->setMesh(quad(-1));
    ASSERT_TRUE(Physics::raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 100, hit));
    EXPECT_NEAR(hit.point.y, -1, 1e-3f);
}

TEST_F(PhysicsTest, BallRestsOnAStaticMesh) {
    Object* ground = createAt("ground", Vec3(0));
    ground->addComponent<engine::MeshCollider>()->setMesh(quad(0));
    Object* ball = createAt("ball", Vec3(0, 1, 0));
    body(ball);
    sphere(ball, 0.5f);
    // 100 steps are 2 s, enough to drop the 0.5 m to the surface and settle.
    steps(100);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, IgnoredPairPassesThroughAndTheSamePairNotIgnoredCollides) {
    for (bool ignored : {true, false}) {
        // Each round needs a fresh scene, or the first round's ground and ball would still be
        // there in the second.
        runtime.resetScene();
        Object* ground = createAt("ground", Vec3(0));
        auto* groundCollider = ground->addComponent<engine::MeshCollider>();
        groundCollider->setMesh(quad(0));
        Object* ball = createAt("ball", Vec3(0, 1, 0));
        body(ball);
        auto* ballCollider = sphere(ball, 0.5f);
        Physics::ignoreCollision(*groundCollider, *ballCollider, ignored);
        // The pair is read back in the opposite order to the one it was set in, since ignoring has
        // no direction.
        EXPECT_EQ(Physics::getIgnoreCollision(*ballCollider, *groundCollider), ignored);
        steps(50);
        if (ignored)
            EXPECT_LT(ball->position().y, -1) << "passes through";
        else
            EXPECT_NEAR(ball->position().y, 0.5f, 0.05f);
    }
}

TEST_F(PhysicsTest, EndingTheIgnoringLetsThePairCollideAgain) {
    Object* ground = floor();
    Object* ball = createAt("ball", Vec3(0, 3, 0));
    body(ball);
    auto* ballCollider = sphere(ball, 0.5f);
    auto* groundCollider = ground->getComponent<engine::Collider>();
    Physics::ignoreCollision(*ballCollider, *groundCollider);
    // The ignoring is in force for 0.2 s of simulation before it ends, so the change has to reach
    // a pair that is already being stepped.
    steps(10);
    Physics::ignoreCollision(*ballCollider, *groundCollider, false);
    ball->setPosition(Vec3(0, 3, 0));
    steps(100);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, IgnoringOneColliderOfABodyKeepsItsOthersColliding) {
    Object* ground = floor();
    Object* cart = createAt("cart", Vec3(0, 2, 0));
    body(cart);
    Object* low = scene().createObject("low", cart);
    low->setLocalPosition(Vec3(0, -0.5f, 0));
    auto* lowCollider = box(low, Vec3(1, 0.2f, 1));
    Object* high = scene().createObject("high", cart);
    high->setLocalPosition(Vec3(0, 0.5f, 0));
    box(high, Vec3(1, 0.2f, 1));
    // With the low box ignored, the high one rests with its centre at half its 0.2 m thickness, y
    // = 0.1. If the low box still collided, it would carry the cart and the high box would stay at
    // 1.1.
    Physics::ignoreCollision(*lowCollider, *ground->getComponent<engine::Collider>());
    steps(150);
    // The low box sinks into the floor; the high one, 1 m above it, rests on it.
    EXPECT_NEAR(high->position().y, 0.1f, 0.05f);
}

TEST_F(PhysicsTest, LayerMatrixSeparatesLayers) {
    Object* ground = floor();
    ground->setLayer(4);
    Object* ball = createAt("ball", Vec3(0, 1, 0));
    ball->setLayer(5);
    body(ball);
    sphere(ball);
    // Set as 4, 5 and read back as 5, 4: the layer matrix is symmetric.
    Physics::ignoreLayerCollision(4, 5);
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(5, 4));
    steps(50);
    EXPECT_LT(ball->position().y, -1);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Counts the trigger entries its object hears of.
class EnterCounter : public engine::Behaviour {
public:
    // Never reset, so the single entry expected later also shows that the ball entered no trigger
    // while it waited.
    int enters = 0;
    void onTriggerEnter(engine::Collider&) override { ++enters; }
};

TEST_F(PhysicsTest, StaticCollidersJoinBulletOnlyWhileSomethingIsNear) {
    // A row of 200 static walls, 10 m apart, each 1 m thick; the ball waits clear of them, then is sent fast
    // into the last one from beyond the end of the row.
    for (int i = 0; i < 200; ++i) box(createAt("wall" + std::to_string(i), Vec3(0, 0, 10.0f * float(i))), Vec3(4, 4, 1));
    Object* far = createAt("far trigger", Vec3(500, 0, 0));
    box(far, Vec3(4, 4, 4))->setTrigger(true);
    Object* ball = createAt("ball", Vec3(10, 0, 0));
    body(ball, 1, false);
    auto* counter = ball->addComponent<EnterCounter>();
    sphere(ball, 0.5f);
    steps(30);
    btCollisionWorld& bullet = world().bulletWorld();
    // The scene holds 202 colliders: 200 walls, the trigger and the ball.
    EXPECT_LT(bullet.getNumCollisionObjects(), 10) << "the walls wait outside Bullet's world";

    // Put into the far trigger by code: it is there in that very step.
    ball->setPosition(Vec3(500, 0, 0));
    steps(1);
    EXPECT_EQ(counter->enters, 1);

    // Fast into a wall nothing was near: it stops there.
    ball->setPosition(Vec3(0, 0, 1990 + 20));
    ball->getComponent<engine::Rigidbody>()->setVelocity(Vec3(0, 0, -40));  // 0.8 m per step
    // From z = 2010 the ball has 19 m to go before it touches the wall, 24 steps at full speed.
    // The remaining steps show that the wall holds it.
    steps(50);
    EXPECT_NEAR(ball->position().z, 1990 + 1, 0.1f) << "against the last wall's far face";
    EXPECT_LT(bullet.getNumCollisionObjects(), 10);
}

TEST_F(PhysicsTest, AStaticColliderMovedOrAddedNearAMovingBodyStopsIt) {
    // The ball drifts along z while its neighbourhood is known; then a wall appears just ahead of it, moved
    // there from far away or newly made, and it must stop the ball all the same.
    for (bool made : {false, true}) {
        SCOPED_TRACE(made ? "a new wall" : "a wall moved from far away");
        // Both rounds share one scene, so the second runs at x = 100, clear of the first round's
        // ball and wall.
        Object* ball = createAt(std::string("ball ") + (made ? "b" : "a"), Vec3(made ? 100 : 0, 0, 0));
        body(ball, 1, false);
        sphere(ball, 0.5f);
        auto push = [&](int n) {  // 4 cm per step, whatever slows it
            for (int i = 0; i < n; ++i) {
                ball->getComponent<engine::Rigidbody>()->setVelocity(Vec3(0, 0, 2));
                steps(1);
            }
        };
        Object* wall = made ? nullptr : createAt("wall", Vec3(0, 0, 500));
        if (wall) box(wall, Vec3(4, 4, 1));
        push(10);
        // The wall's near face will be at z - 0.5 and the ball touches it at z - 1. That leaves 1
        // m to travel, 25 of the 150 steps that follow.
        const float z = ball->position().z + 2;
        if (made) box(wall = createAt("new wall", Vec3(100, 0, z)), Vec3(4, 4, 1));
        else wall->setPosition(Vec3(0, 0, z));
        push(150);
        EXPECT_NEAR(ball->position().z, z - 1, 0.1f) << "against the wall's near face";
    }
}

}  // namespace
}  // namespace physics_test
