/*
 * Builds the primitive meshes and checks the geometry that drawing relies on: extents, equally
 * long vertex arrays, and triangles wound to face the right way. Closed shapes are compared with
 * the direction away from their centre; the flat plane and quad have no inside and are compared
 * with a fixed axis.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Primitives.h"

namespace engine {
namespace {

// Every triangle must face away from the mesh centre (cross(b - a, c - a) outward), or the renderer culls it.
TEST(Primitives, TrianglesWindOutwardAndNormalsAgree) {
    const struct {
        const char* name;
        std::function<std::shared_ptr<Mesh>()> make;
        // The full extent, not the radius: a cylinder of radius 0.5 and height 2 measures 1 × 2 ×
        // 1.
        Vec3 size;
    } cases[] = {
        {"cube", [] { return Primitives::cube(2); }, Vec3(2)},
        {"box", [] { return Primitives::box({1, 2, 3}); }, Vec3(1, 2, 3)},
        {"cylinder", [] { return Primitives::cylinder(0.5f, 2, 12); }, Vec3(1, 2, 1)},
        {"sphere", [] { return Primitives::sphere(1, 16, 8); }, Vec3(2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = c.make();
        ASSERT_GT(m->triangleCount(), 0u);
        ASSERT_EQ(m->normals.size(), m->positions.size());
        ASSERT_EQ(m->uvs.size(), m->positions.size());
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(m->bounds().size()[axis], c.size[axis], 1e-3f);
        // Counted and checked once after the loop, so a wrongly wound mesh gives one number and
        // not a failure for each triangle.
        int inward = 0;
        for (std::size_t t = 0; t < m->indices.size(); t += 3) {
            Vec3 a = m->positions[m->indices[t]], b = m->positions[m->indices[t + 1]], d = m->positions[m->indices[t + 2]];
            Vec3 n = glm::cross(b - a, d - a);
            // Where corners coincide the area is zero and there is no direction to test.
            if (glm::length(n) < 1e-8f) continue;  // the poles of a sphere
            Vec3 centroid = (a + b + d) / 3.f;
            // The shapes are convex and centred on the origin, so a triangle's centroid also
            // serves as its outward direction.
            if (glm::dot(n, centroid) <= 0) ++inward;
            // The stored normal of the first corner must lie on the same side as the winding, or
            // lighting and culling would disagree.
            if (glm::dot(n, m->normals[m->indices[t]]) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
}

TEST(Primitives, PlaneAndQuadFaceTheirDocumentedAxes) {
    auto plane = Primitives::plane(4, 6);
    EXPECT_NEAR(plane->bounds().size().x, 4, 1e-5f);
    EXPECT_NEAR(plane->bounds().size().z, 6, 1e-5f);
    auto quad = Primitives::quad(2, 1);
    for (const auto& [mesh, facing] : {std::pair{plane, Vec3(0, 1, 0)}, std::pair{quad, Vec3(0, 0, -1)}}) {
        const auto& p = mesh->positions;
        const auto& i = mesh->indices;
        for (std::size_t t = 0; t < i.size(); t += 3)
            EXPECT_GT(glm::dot(glm::cross(p[i[t + 1]] - p[i[t]], p[i[t + 2]] - p[i[t]]), facing), 0);
    }
}

}  // namespace
}  // namespace engine
