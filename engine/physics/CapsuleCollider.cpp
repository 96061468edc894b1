/*
 * Holds a capsule's dimensions and axis, and builds the matching Bullet shape for the object's
 * scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"

namespace engine {

void CapsuleCollider::setRadius(float radius) {
    radius_ = std::max(0.0f, radius);
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = std::max(0.0f, height);
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::warning("CapsuleCollider direction must be 0, 1 or 2; got " + std::to_string(axis));
        return;
    }
    direction_ = axis;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::createShape(const Vec3& scale, bool) {
    Vec3 s = glm::abs(scale);
    float along = s[direction_];
    // The cross-section must stay round, so the larger cross scale wins: direction 1 with scale
    // (2, 1, 3) uses 3.
    float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    float radius = radius_ * across;
    // Bullet takes the length between the cap centres: height 2 and radius 0.5 give 1. A height
    // below twice the radius gives 0, a sphere.
    float cylinder = std::max(0.0f, height_ * along - 2 * radius);
    switch (direction_) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default: return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

}  // namespace engine
