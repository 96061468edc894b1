#pragma once
// engine::SphereCollider — a sphere scaled by the largest component of the object's scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }  // m, before the object's scale
    void setRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> createShape(const Vec3& scale, bool moving) override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
