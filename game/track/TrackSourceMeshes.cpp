/*
 * Builds the rail and tie meshes out of axis-aligned boxes and hands them to the track pieces
 * below this object. Rail() and Tie() place boxes with addBar, which makes six quads through
 * addQuad. awake() then builds one rail, one tie and one material and shares them by pointer among
 * the pieces that lack their own.
 */
#include "game/track/TrackSourceMeshes.h"

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/track/Track.h"

namespace Oxbrin::Track {

using engine::Vec2;
using engine::Vec3;

namespace {

// One flat quad a-b-c-d with its own vertices, wound so that its front faces along `normal`.
void addQuad(engine::Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& normal) {
    // The cross product shows which side the corners face; if it points against normal, swapping b
    // and d reverses their order. Callers may therefore list corners either way round: addBar
    // gives top and bottom in the same order, and the bottom is the one flipped here.
    if (glm::dot(glm::cross(b - a, c - a), normal) < 0) std::swap(b, d);
    auto base = std::uint32_t(mesh.positions.size());
    for (const Vec3& p : {a, b, c, d}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(normal);
        // Across the profile and along the track, so a texture tiles once per unit.
        mesh.uvs.push_back(Vec2(p.x + p.y, p.z + 0.5f));
    }
    // Triangles a-b-c and a-c-d share a diagonal. base was read before the four vertices went in,
    // so it is the index of a.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
}

// A bar of the rail profile from z = -0.5 to +0.5: four sides crossing z = 0 and two end caps.
void addBar(engine::Mesh& mesh, const Vec3& lo, const Vec3& hi) {
    const float z0 = lo.z, z1 = hi.z;
    addQuad(mesh, {lo.x, hi.y, z0}, {lo.x, hi.y, z1}, {hi.x, hi.y, z1}, {hi.x, hi.y, z0}, {0, 1, 0});
    addQuad(mesh, {lo.x, lo.y, z0}, {lo.x, lo.y, z1}, {hi.x, lo.y, z1}, {hi.x, lo.y, z0}, {0, -1, 0});
    addQuad(mesh, {lo.x, lo.y, z0}, {lo.x, lo.y, z1}, {lo.x, hi.y, z1}, {lo.x, hi.y, z0}, {-1, 0, 0});
    addQuad(mesh, {hi.x, lo.y, z0}, {hi.x, lo.y, z1}, {hi.x, hi.y, z1}, {hi.x, hi.y, z0}, {1, 0, 0});
    addQuad(mesh, {lo.x, lo.y, z0}, {hi.x, lo.y, z0}, {hi.x, hi.y, z0}, {lo.x, hi.y, z0}, {0, 0, -1});
    addQuad(mesh, {lo.x, lo.y, z1}, {hi.x, lo.y, z1}, {hi.x, hi.y, z1}, {lo.x, hi.y, z1}, {0, 0, 1});
}

}  // namespace

std::shared_ptr<engine::Mesh> TrackSourceMeshes::Rail(float gauge) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->setName("rail");
    for (float side : {-0.5f, 0.5f}) {
        // With gauge 1.5 the centre lines lie at x = -0.75 and 0.75, so the foot on the positive
        // side spans 0.68 to 0.82.
        float x = side * gauge;
        addBar(*mesh, {x - 0.07f, 0.0f, -0.5f}, {x + 0.07f, 0.02f, 0.5f});    // foot
        addBar(*mesh, {x - 0.01f, 0.02f, -0.5f}, {x + 0.01f, 0.13f, 0.5f});   // web
        addBar(*mesh, {x - 0.035f, 0.13f, -0.5f}, {x + 0.035f, 0.17f, 0.5f}); // head
    }
    mesh->markChanged();
    return mesh;
}

std::shared_ptr<engine::Mesh> TrackSourceMeshes::Tie() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->setName("tie");
    addBar(*mesh, {-1.3f, -0.18f, -0.125f}, {1.3f, 0.0f, 0.125f});
    mesh->markChanged();
    return mesh;
}

void TrackSourceMeshes::awake() {
    rail_ = Rail(gauge);
    tie_ = Tie();
    material_ = std::make_shared<engine::Material>();
    material_->setName("track");
    material_->color = color;
    for (Track* piece : object().getComponentsInChildren<Track>(true)) {
        // Meshes a piece already has are kept; only empty slots are filled.
        if (!piece->railMesh) piece->railMesh = rail_;
        if (!piece->tieMesh) piece->tieMesh = tie_;
        engine::Object& o = piece->object();
        if (!o.getComponent<engine::MeshRenderer>()) o.addComponent<engine::MeshRenderer>()->setMaterial(material_);
    }
}

}  // namespace Oxbrin::Track
