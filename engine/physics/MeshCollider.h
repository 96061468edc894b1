#pragma once
// engine::MeshCollider — collides with the triangles of an engine::Mesh (for example a generated track piece).
// Static colliders and those of kinematic bodies use the triangles as they are; on a dynamic body, or with
// `convex` set, the mesh's convex hull is used. The shape is rebuilt when the mesh changes (Mesh::markChanged)
// or setMesh is called. Triangle meshes collide on both faces; a mesh trigger only sees shapes crossing its
// surface.
//
// A triangle collider costs nothing until something comes near it: it reads the mesh's own arrays in place
// (no copy at scale 1) and builds its search tree only when a body's or a ray's bounds first reach it. Change
// the mesh's arrays only together with markChanged(), as every user of a mesh must.
#include <memory>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider, private MeshObserver {
public:
    MeshCollider();
    ~MeshCollider() override;

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> mesh);
    bool convex() const { return convex_; }
    void setConvex(bool convex);
    // Whether the triangles' search tree has been built (it is, once something came near them).
    bool triangleTreeBuilt() const;

protected:
    std::unique_ptr<btCollisionShape> createShape(const Vec3& scale, bool moving) override;
    bool shapeOutdated() const override;

private:
    void meshChanged() override { shapeChanged(); }
    std::unique_ptr<btCollisionShape> createHull(const Vec3& scale);

    std::shared_ptr<Mesh> mesh_;
    bool convex_ = false;
    std::uint64_t builtVersion_ = 0;
    const btCollisionShape* triangles_ = nullptr;  // the current triangle shape, owned by the world
};

}  // namespace engine
