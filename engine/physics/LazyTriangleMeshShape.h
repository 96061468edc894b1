#pragma once
// The triangle shape of a static (or kinematic) MeshCollider: Bullet sees its bounds at once, but the triangles'
// search tree is built only when a body's or a ray's bounds first reach the shape. It reads the mesh's arrays in
// place when it can (world scale 1 and every index in range), else from a scaled, cleaned copy made with the
// tree. Internal to engine/physics.
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/core/Mesh.h"

namespace engine {

class LazyTriangleMeshShape : public btConcaveShape {
public:
    // nullptr when the mesh holds no usable triangle. The mesh must keep its arrays as they are until the
    // shape is dropped (its collider rebuilds the shape on every Mesh::markChanged).
    static std::unique_ptr<LazyTriangleMeshShape> create(std::shared_ptr<const Mesh> mesh, const Vec3& scale);
    ~LazyTriangleMeshShape() override;

    bool treeBuilt() const { return tree_ != nullptr; }

    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override;
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;
    void calculateLocalInertia(btScalar, btVector3& inertia) const override { inertia.setValue(0, 0, 0); }
    void setLocalScaling(const btVector3& scaling) override { scaling_ = scaling; }
    const btVector3& getLocalScaling() const override { return scaling_; }
    const char* getName() const override { return "LazyTriangleMesh"; }

private:
    LazyTriangleMeshShape(std::shared_ptr<const Mesh> mesh, const Vec3& scale, bool inPlace);
    void buildTree() const;

    std::shared_ptr<const Mesh> mesh_;
    Vec3 scale_;
    bool inPlace_;
    btVector3 localMin_, localMax_;
    btVector3 scaling_{1, 1, 1};
    // Made on first use.
    mutable std::vector<float> vertices_;
    mutable std::vector<int> indices_;
    mutable std::unique_ptr<btTriangleIndexVertexArray> arrays_;
    mutable std::unique_ptr<btBvhTriangleMeshShape> tree_;
};

}  // namespace engine
