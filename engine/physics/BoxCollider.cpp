#include "engine/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"

namespace engine {

void BoxCollider::setSize(const Vec3& size) {
    size_ = glm::abs(size);
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::createShape(const Vec3& scale, bool) {
    Vec3 half = size_ * glm::abs(scale) * 0.5f;
    auto shape = std::make_unique<btBoxShape>(bullet::toBt(half));
    // Keep the margin inside small boxes so that their size stays exact.
    shape->setMargin(std::min(0.04f, 0.2f * std::min(half.x, std::min(half.y, half.z))));
    return shape;
}

}  // namespace engine
