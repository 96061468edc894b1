/*
 * Holds the state common to all colliders and tells the PhysicsWorld when it changes. The null
 * checks on world_ let setters run while the collider is in no world.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->removeCollider(*this);
    // Partners drop this collider from their sets, so a later collider at the same address starts clean.
    for (const Collider* other : ignoring_) const_cast<Collider*>(other)->ignoring_.erase(this);
}

void Collider::setTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

// Moving the center alters only the pose, so the shape is not marked for rebuilding.
void Collider::setCenter(const Vec3& localOffset) {
    center_ = localOffset;
    poseVersion_ = 0;  // re-read the pose at the next step
    if (world_) world_->colliderChanged(*this);
}

void Collider::setIgnoring(Collider& other, bool ignore) {
    if (&other == this) return;
    if (ignore) {
        // Stored on both sides, so isIgnoring agrees whichever collider is asked and the
        // destructor can find every partner.
        ignoring_.insert(&other);
        other.ignoring_.insert(this);
    } else {
        ignoring_.erase(&other);
        other.ignoring_.erase(this);
    }
}

Vec3 Collider::worldCenter() const { return object().transformPoint(center_); }

void Collider::onEnable() { scene().system<PhysicsWorld>().addCollider(*this); }

void Collider::onDisable() {
    if (world_) world_->removeCollider(*this);
}

void Collider::onTransformChanged() {
    if (world_) world_->colliderChanged(*this);
}

void Collider::shapeChanged() {
    // Set even outside a world, so the change is not lost.
    shapeDirty_ = true;
    if (world_) world_->colliderChanged(*this);
}

}  // namespace engine
