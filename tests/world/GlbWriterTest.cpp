/*
 * Builds meshes with MeshBuilder and checks them triangle by triangle. One test sends a box, a
 * roof and a cylinder through glbBytes and the engine's loadMeshBytes, then compares the result
 * with the mesh it started from. The other checks a lone box without any file step. Both judge
 * facing by the normal that faceNormal derives from index order.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderAssets.h"
#include "tools/scenegen/GlbWriter.h"
#include "tools/scenegen/MeshBuilder.h"

using namespace railcab::world;

namespace {

// Swapping two indices of a triangle negates the result. A triangle without area gives NaN, which
// fails the greater-than checks below.
glm::vec3 faceNormal(const engine::Mesh& m, size_t triangle) {
    const glm::vec3& a = m.positions[m.indices[triangle * 3]];
    const glm::vec3& b = m.positions[m.indices[triangle * 3 + 1]];
    const glm::vec3& c = m.positions[m.indices[triangle * 3 + 2]];
    return glm::normalize(glm::cross(b - a, c - a));
}

}  // namespace

TEST(GlbWriter, MeshesReadBackAsBuiltThroughTheEngineLoader) {
    MeshBuilder b;
    // Off-centre and turned, so that a mirrored axis or a flipped winding shows.
    b.box({{3, 1, -2}, glm::angleAxis(0.4f, glm::vec3(0, 1, 0))}, {2, 1, 4}, {1, 0, 0, 1});
    b.roof({{-5, 0, 1}}, 3, 2, 1.5f, {0, 1, 0, 1});
    b.cylinder({{0, 0, 6}}, 1, 0, 2, 6, {0, 0, 1, 1});
    std::shared_ptr<engine::Mesh> built = b.finish();
    std::vector<std::uint8_t> bytes = glbBytes(*built);
    std::string error;
    std::shared_ptr<engine::Mesh> read = engine::loadMeshBytes(bytes, "test.glb", error);
    ASSERT_NE(read, nullptr) << error;
    // Equal counts keep the loop's indexing by `t` valid for both meshes.
    ASSERT_EQ(read->vertexCount(), built->vertexCount());
    ASSERT_EQ(read->triangleCount(), built->triangleCount());
    ASSERT_EQ(read->colors.size(), built->vertexCount());
    ASSERT_EQ(read->uvs.size(), built->vertexCount());
    for (size_t t = 0; t < built->triangleCount(); ++t) {
        // Same corners in the same frame, facing the same way.
        for (int k = 0; k < 3; ++k) {
            glm::vec3 p = read->positions[read->indices[t * 3 + k]];
            bool found = false;
            // Any corner may match, so this accepts reordered corners; a reversed winding is
            // caught by the normals below, whose dot product would be near -1.
            for (int j = 0; j < 3; ++j) found |= glm::length(p - built->positions[built->indices[t * 3 + j]]) < 1e-5f;
            EXPECT_TRUE(found) << "triangle " << t;
        }
        EXPECT_GT(glm::dot(faceNormal(*read, t), faceNormal(*built, t)), 0.999f) << "triangle " << t;
        EXPECT_EQ(read->colors[read->indices[t * 3]], built->colors[built->indices[t * 3]]);
        // Exact, and only for the first corner, so a triangle must also start at the same corner.
        EXPECT_EQ(read->uvs[read->indices[t * 3]], built->uvs[built->indices[t * 3]]) << "triangle " << t;
    }
}

TEST(MeshBuilder, BoxFacesPointOutwards) {
    MeshBuilder b;
    b.box({{0, 0, 0}}, {2, 2, 2}, glm::vec4(1));
    std::shared_ptr<engine::Mesh> m = b.finish();
    // Six faces of two triangles.
    ASSERT_EQ(m->triangleCount(), 12u);
    for (size_t t = 0; t < m->triangleCount(); ++t) {
        // A top triangle's centroid lies at y = 2, so its offset from the box centre has y = 1:
        // the dot product is 1 facing out, -1 facing in.
        glm::vec3 centre = (m->positions[m->indices[t * 3]] + m->positions[m->indices[t * 3 + 1]] +
                            m->positions[m->indices[t * 3 + 2]]) / 3.0f;
        // The box stands on its base: its centre is 1 u up.
        EXPECT_GT(glm::dot(faceNormal(*m, t), centre - glm::vec3(0, 1, 0)), 0) << "triangle " << t;
    }
}
