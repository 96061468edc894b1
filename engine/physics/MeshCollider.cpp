#include "engine/physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::setMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    shapeChanged();
}

void MeshCollider::setConvex(bool convex) {
    convex_ = convex;
    shapeChanged();
}

bool MeshCollider::shapeOutdated() const { return mesh_ && mesh_->version() != builtVersion_; }

std::unique_ptr<btCollisionShape> MeshCollider::createShape(const Vec3& scale, bool moving) {
    builtVersion_ = mesh_ ? mesh_->version() : 0;
    if (!mesh_ || mesh_->triangleCount() == 0) return nullptr;
    return (convex_ || moving) ? createHull(scale) : createTriangles(scale);
}

std::unique_ptr<btCollisionShape> MeshCollider::createHull(const Vec3& scale) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vec3& p : mesh_->positions) hull->addPoint(btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    return hull;
}

std::unique_ptr<btCollisionShape> MeshCollider::createTriangles(const Vec3& scale) {
    // Bullet reads the arrays in place, so the collider keeps its own scaled copy.
    vertices_.clear();
    vertices_.reserve(mesh_->positions.size() * 3);
    for (const Vec3& p : mesh_->positions) {
        vertices_.push_back(p.x * scale.x);
        vertices_.push_back(p.y * scale.y);
        vertices_.push_back(p.z * scale.z);
    }
    indices_.clear();
    std::size_t vertexCount = mesh_->positions.size();
    for (std::size_t t = 0; t + 2 < mesh_->indices.size(); t += 3) {
        std::uint32_t a = mesh_->indices[t], b = mesh_->indices[t + 1], c = mesh_->indices[t + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;  // a broken triangle is skipped
        indices_.insert(indices_.end(), {int(a), int(b), int(c)});
    }
    if (indices_.empty()) return nullptr;
    btIndexedMesh part;
    part.m_numTriangles = int(indices_.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = int(vertexCount);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices_.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    triangles_ = std::make_unique<btTriangleIndexVertexArray>();
    triangles_->addIndexedMesh(part, PHY_INTEGER);
    return std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true);
}

}  // namespace engine
