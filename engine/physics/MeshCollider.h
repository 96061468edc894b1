#pragma once
// engine::MeshCollider — collides with the triangles of an engine::Mesh (for example a generated track piece).
// Static colliders and those of kinematic bodies use the triangles as they are; on a dynamic body, or with
// `convex` set, the mesh's convex hull is used. The shape is rebuilt when the mesh's version changes or
// setMesh is called. Triangle meshes collide on both faces; a mesh trigger only sees shapes crossing its surface.
#include <memory>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/physics/Collider.h"

class btTriangleIndexVertexArray;

namespace engine {

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> mesh);
    bool convex() const { return convex_; }
    void setConvex(bool convex);

protected:
    std::unique_ptr<btCollisionShape> createShape(const Vec3& scale, bool moving) override;
    bool shapeOutdated() const override;

private:
    std::unique_ptr<btCollisionShape> createHull(const Vec3& scale);
    std::unique_ptr<btCollisionShape> createTriangles(const Vec3& scale);

    std::shared_ptr<Mesh> mesh_;
    bool convex_ = false;
    std::uint64_t builtVersion_ = 0;
    // Bullet's triangle shape reads these arrays in place.
    std::vector<float> vertices_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> triangles_;
};

}  // namespace engine
