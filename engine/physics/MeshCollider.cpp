/*
 * Builds one of two Bullet shapes for a mesh and notes the mesh version it was built from, so a
 * later version mismatch tells the physics world to build again.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/LazyTriangleMeshShape.h"

namespace engine {

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
    if (mesh_) mesh_->removeObserver(this);
}

void MeshCollider::setMesh(std::shared_ptr<Mesh> mesh) {
    if (mesh_) mesh_->removeObserver(this);
    mesh_ = std::move(mesh);
    if (mesh_) mesh_->addObserver(this);
    shapeChanged();
}

void MeshCollider::setConvex(bool convex) {
    convex_ = convex;
    shapeChanged();
}

bool MeshCollider::triangleTreeBuilt() const {
    auto* lazy = dynamic_cast<const LazyTriangleMeshShape*>(triangles_);
    return lazy && lazy->treeBuilt();
}

bool MeshCollider::shapeOutdated() const { return mesh_ && mesh_->version() != builtVersion_; }

std::unique_ptr<btCollisionShape> MeshCollider::createShape(const Vec3& scale, bool moving) {
    // Noted before the early return, so an empty mesh also counts as up to date and is not rebuilt
    // at each refresh.
    builtVersion_ = mesh_ ? mesh_->version() : 0;
    // The old shape may already be freed here: PhysicsWorld::attach resets it before asking for a
    // new one.
    triangles_ = nullptr;
    if (!mesh_ || mesh_->triangleCount() == 0) return nullptr;
    if (convex_ || moving) return createHull(scale);
    std::unique_ptr<btCollisionShape> shape = LazyTriangleMeshShape::create(mesh_, scale);
    triangles_ = shape.get();
    return shape;
}

std::unique_ptr<btCollisionShape> MeshCollider::createHull(const Vec3& scale) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false postpones the bounds, which recalcLocalAabb then computes once for all points.
    for (const Vec3& p : mesh_->positions) hull->addPoint(btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    return hull;
}

}  // namespace engine
