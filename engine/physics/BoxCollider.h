#pragma once
// engine::BoxCollider — an axis-aligned box in the object's local frame.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    const Vec3& size() const { return size_; }  // m, full edge lengths before the object's scale
    void setSize(const Vec3& size);

protected:
    std::unique_ptr<btCollisionShape> createShape(const Vec3& scale, bool moving) override;

private:
    Vec3 size_{1};
};

}  // namespace engine
