#pragma once
// engine::CapsuleCollider — a capsule along one local axis (0 = X, 1 = Y, 2 = Z).
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }  // m
    void setRadius(float radius);
    float height() const { return height_; }  // m, end to end including the caps
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int axis);

protected:
    std::unique_ptr<btCollisionShape> createShape(const Vec3& scale, bool moving) override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace engine
