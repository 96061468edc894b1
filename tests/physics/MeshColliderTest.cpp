/*
 * Probes mesh colliders with rays cast straight down and with a falling ball, reading the height
 * of the hit to learn which surface was met. It covers the triangle tree that is built only on
 * demand, meshes with bad indices, scaling, and static colliders carried along by a parent. The
 * meshes are flat squares, so the expected heights follow directly from the mesh height, the scale
 * and the parent's position.
 */
#include "engine/physics/MeshCollider.h"

#include <memory>

#include "PhysicsFixture.h"
#include "engine/core/Mesh.h"
#include "engine/physics/Physics.h"

namespace physics_test {
namespace {

using engine::Physics;
using engine::RaycastHit;

// A flat square of two triangles at height y, `half` m from its centre to each side, facing up.
std::shared_ptr<engine::Mesh> square(float y, float half = 10) {
    auto m = std::make_shared<engine::Mesh>();
    m->positions = {{-half, y, -half}, {half, y, -half}, {half, y, half}, {-half, y, half}};
    // The order 0, 2, 1 turns the normal upwards: (2h, 0, 2h) × (2h, 0, 0) = (0, 4h², 0), with h
    // for half. The second triangle gives the same.
    m->indices = {0, 2, 1, 0, 3, 2};
    m->markChanged();
    return m;
}

using MeshColliderTest = PhysicsFixture;

TEST_F(MeshColliderTest, TrianglesAreSortedOnlyOnceSomethingComesNear) {
    // Two static squares far apart and a ball dropped onto the first.
    Object* near = createAt("near", Vec3(0));
    auto* nearCollider = near->addComponent<engine::MeshCollider>();
    nearCollider->setMesh(square(0));
    // The far square spans z from 490 to 510, out of reach of the ball, so its tree shows whether
    // building is done per collider.
    Object* far = createAt("far", Vec3(0, 0, 500));
    auto* farCollider = far->addComponent<engine::MeshCollider>();
    farCollider->setMesh(square(0));
    steps(5);
    EXPECT_FALSE(nearCollider->triangleTreeBuilt()) << "nothing near yet";

    Object* ball = createAt("ball", Vec3(0, 1, 0));
    body(ball);
    sphere(ball, 0.5f);
    // Two seconds are enough for the ball to drop the 0.5 m between its underside and the square
    // and settle.
    steps(100);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.05f) << "the ball rests on the near square";
    EXPECT_TRUE(nearCollider->triangleTreeBuilt());
    EXPECT_FALSE(farCollider->triangleTreeBuilt()) << "the far one is never reached";

    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(0, 10, 500), Vec3(0, -1, 0), 100, hit));
    EXPECT_EQ(hit.object, far);
    EXPECT_TRUE(farCollider->triangleTreeBuilt()) << "a ray reaching it sorts it";
}

TEST_F(MeshColliderTest, BrokenTrianglesAreSkippedAndScaleApplies) {
    struct Case {
        const char* what;
        bool broken;
        Vec3 scale;
        float expectedY;  // where a ray from above meets the surface
    };
    const Case cases[] = {
        {"read in place", false, Vec3(1), 1},
        {"an index out of range", true, Vec3(1), 1},
        {"scaled twice as high", false, Vec3(1, 2, 1), 2},
    };
    for (const Case& c : cases) {
        runtime.resetScene();
        auto mesh = square(1);
        if (c.broken) {
            // The mesh has only vertices 0 to 3, so index 99 points past the end. That triangle
            // has to be dropped while the two valid ones before it still take hits.
            mesh->indices.insert(mesh->indices.end(), {0, 1, 99});
            mesh->markChanged();
        }
        Object* ground = createAt("ground", Vec3(0));
        // The scale acts on the mesh height: y = 1 under a scale of 2 puts the surface at 2.
        ground->setLocalScale(c.scale);
        ground->addComponent<engine::MeshCollider>()->setMesh(mesh);
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast(Vec3(1, 10, 1), Vec3(0, -1, 0), 100, hit)) << c.what;
        EXPECT_NEAR(hit.point.y, c.expectedY, 1e-3f) << c.what;
    }
}

TEST_F(MeshColliderTest, StaticColliderFollowsAMovedAncestor) {
    Object* line = createAt("line", Vec3(0));
    Object* piece = scene().createObject("piece", line);
    // With half = 1 the square is too small to reach back to z = 0 once it has moved to z = 20, so
    // a hit there would mean a stale place.
    piece->addComponent<engine::MeshCollider>()->setMesh(square(0, 1));
    steps(2);
    RaycastHit hit;
    EXPECT_TRUE(Physics::raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 100, hit));

    // Only the parent is moved; the piece's own local position is left alone.
    line->setPosition(Vec3(0, 3, 20));
    steps(1);
    EXPECT_FALSE(Physics::raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 100, hit)) << "gone from its old place";
    ASSERT_TRUE(Physics::raycast(Vec3(0, 10, 20), Vec3(0, -1, 0), 100, hit));
    EXPECT_NEAR(hit.point.y, 3, 1e-3f);

    // Moved under another parent, it follows that one.
    Object* other = createAt("other", Vec3(50, 0, 0));
    // With false the piece keeps its local position, so it sits at the new parent's origin and not
    // at its former world place.
    piece->setParent(other, false);
    other->setPosition(Vec3(60, 0, 0));
    // No step runs between the move and the ray, so the query itself has to see the new pose.
    ASSERT_TRUE(Physics::raycast(Vec3(60, 10, 0), Vec3(0, -1, 0), 100, hit));
    EXPECT_EQ(hit.object, piece);
    line->setPosition(Vec3(0, 0, -40));
    ASSERT_TRUE(Physics::raycast(Vec3(60, 10, 0), Vec3(0, -1, 0), 100, hit)) << "the old parent no longer moves it";
}

}  // namespace
}  // namespace physics_test
