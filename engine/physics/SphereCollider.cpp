/*
 * Builds a Bullet sphere from a radius kept at zero or above: radius 0.5 under scale (1, -3, 2)
 * gives 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

namespace engine {

void SphereCollider::setRadius(float radius) {
    radius_ = std::max(0.0f, radius);
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::createShape(const Vec3& scale, bool) {
    Vec3 s = glm::abs(scale);
    return std::make_unique<btSphereShape>(radius_ * std::max(s.x, std::max(s.y, s.z)));
}

}  // namespace engine
