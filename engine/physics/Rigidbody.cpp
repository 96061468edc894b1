/*
 * Holds a body's settings and queued pushes and passes them on to its Bullet body. Mass, gravity,
 * kinematic and teleport changes are reported to the world, while velocities go straight to Bullet
 * once a body exists and wait in fields until then. Forces and torques pile up between steps until
 * applyPending hands them over and clears them; linear impulses skip that queue and change the
 * velocity at once.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bullet::toBt;
using bullet::toVec3;

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // The world lists bodies by raw pointer, so one still registered has to leave before its
    // memory goes.
    if (world_) world_->removeBody(*this);
}

void Rigidbody::setMass(float kg) {
    // Written as a negation so that NaN is turned away too; addForce divides by mass_.
    if (!(kg > 0)) {
        Log::warning("Rigidbody mass must be positive; keeping " + std::to_string(mass_) + " kg");
        return;
    }
    mass_ = kg;
    if (world_) world_->bodyChanged(*this);
}

// A negative drag would speed the body up. No bodyChanged is needed, since applyDamping reads both
// drags anew each step.
void Rigidbody::setDrag(float perSecond) { drag_ = std::max(0.0f, perSecond); }
void Rigidbody::setAngularDrag(float perSecond) { angularDrag_ = std::max(0.0f, perSecond); }

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    if (world_) world_->bodyChanged(*this);
}

void Rigidbody::setKinematic(bool on) {
    // Setting the same value again must not throw away the pushes queued below.
    if (on == isKinematic_) return;
    isKinematic_ = on;
    if (!on) {
        // The body resumes from rest; the velocity Bullet derived from kinematic moves is dropped.
        velocity_ = Vec3(0);
        angularVelocity_ = Vec3(0);
        if (body_) {
            body_->setLinearVelocity(btVector3(0, 0, 0));
            body_->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    pendingForce_ = pendingTorque_ = pendingAngularAcceleration_ = pendingTorqueImpulse_ = pendingSpin_ = Vec3(0);
    if (world_) world_->bodyChanged(*this);
}

void Rigidbody::setTeleportsWhenMoved(bool on) {
    if (on == teleports_) return;
    teleports_ = on;
    if (world_) world_->bodyChanged(*this);
}

Vec3 Rigidbody::velocity() const { return body_ ? toVec3(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(const Vec3& metresPerSecond) {
    velocity_ = metresPerSecond;
    if (body_) body_->setLinearVelocity(toBt(metresPerSecond));
}

Vec3 Rigidbody::angularVelocity() const { return body_ ? toVec3(body_->getAngularVelocity()) : angularVelocity_; }

void Rigidbody::setAngularVelocity(const Vec3& radiansPerSecond) {
    angularVelocity_ = radiansPerSecond;
    if (body_) body_->setAngularVelocity(toBt(radiansPerSecond));
}

Vec3 Rigidbody::getPointVelocity(const Vec3& worldPoint) const {
    Vec3 origin = body_ ? toVec3(body_->getWorldTransform().getOrigin()) : object().position();
    // A spin of (0, 2, 0) rad/s adds (0, 0, -6) m/s at a point 3 m along x from the origin.
    return velocity() + glm::cross(angularVelocity(), worldPoint - origin);
}

float Rigidbody::speed() const { return glm::length(velocity()); }

// Brings the mass-independent modes into force or impulse units: an acceleration of 3 on 2 kg
// becomes a force of 6.
Vec3 Rigidbody::massScaled(const Vec3& v, ForceMode mode) const {
    return (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) ? v * mass_ : v;
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (isKinematic_) return;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        pendingForce_ += massScaled(force, mode);
        return;
    }
    // Applied at once, so velocity() shows it before the next step. An impulse of 10 on 5 kg adds
    // 2 m/s; for VelocityChange the mass cancels out.
    setVelocity(velocity() + massScaled(force, mode) / mass_);
}

void Rigidbody::addRelativeForce(const Vec3& localForce, ForceMode mode) {
    addForce(object().transformDirection(localForce), mode);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (isKinematic_) return;
    // In force or impulse units, so that the torque's lever arm applies to the same quantity.
    bool continuous = mode == ForceMode::Force || mode == ForceMode::Acceleration;
    Vec3 scaled = massScaled(force, mode);
    ForceMode unit = continuous ? ForceMode::Force : ForceMode::Impulse;
    Vec3 origin = body_ ? toVec3(body_->getWorldTransform().getOrigin()) : object().position();
    // The converted unit is passed on, not the caller's mode, or the mass would be multiplied in
    // twice. A force of 10 along y, applied 2 m along x from the origin, gives a torque of 20
    // about z.
    addForce(scaled, unit);
    addTorque(glm::cross(worldPoint - origin, scaled), unit);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    if (isKinematic_) return;
    // Kept in four sums because Bullet divides torques and torque impulses by the inertia, while
    // accelerations and spin changes must bypass it.
    switch (mode) {
        case ForceMode::Force: pendingTorque_ += torque; break;
        case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; break;
        case ForceMode::Impulse: pendingTorqueImpulse_ += torque; break;
        case ForceMode::VelocityChange: pendingSpin_ += torque; break;
    }
}

// A body that is not kinematic must have its Bullet body by now. The sums are cleared for
// kinematic bodies too, so nothing carries over into a later step.
void Rigidbody::applyPending(float dt) {
    if (!isKinematic_) {
        if (pendingForce_ != Vec3(0)) body_->applyCentralForce(toBt(pendingForce_));
        if (pendingTorque_ != Vec3(0)) body_->applyTorque(toBt(pendingTorque_));
        if (pendingTorqueImpulse_ != Vec3(0)) body_->applyTorqueImpulse(toBt(pendingTorqueImpulse_));
        // An angular acceleration of 3 rad/s² over a 0.02 s step adds 0.06 rad/s.
        Vec3 spin = pendingSpin_ + pendingAngularAcceleration_ * dt;
        if (spin != Vec3(0)) body_->setAngularVelocity(body_->getAngularVelocity() + toBt(spin));
        applyDamping(dt);
    }
    pendingForce_ = pendingTorque_ = pendingAngularAcceleration_ = pendingTorqueImpulse_ = pendingSpin_ = Vec3(0);
}

void Rigidbody::onEnable() {
    // On a first enable there is no Bullet body yet, so a velocity set beforehand is kept.
    if (body_) velocity_ = angularVelocity_ = Vec3(0);  // a body coming back after a disable starts from rest
    scene().system<PhysicsWorld>().addBody(*this);
}

void Rigidbody::onDisable() {
    if (world_) world_->removeBody(*this);
}

void Rigidbody::applyMassProperties() {
    if (!body_) return;
    int flags = body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (isKinematic_) {
        body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Zero mass is Bullet's way of saying immovable; it also makes setMassProps raise the
        // static flag.
        body_->setMassProps(0, btVector3(0, 0, 0));
    } else {
        body_->setCollisionFlags(flags);
        btVector3 inertia(mass_, mass_, mass_);
        if (!colliders_.empty()) shape_->calculateLocalInertia(mass_, inertia);
        // Has to follow setCollisionFlags: flags may still carry the static bit from a kinematic
        // spell, and setMassProps clears it for a non-zero mass.
        body_->setMassProps(mass_, inertia);
    }
    // Bullet caches the inverse inertia in world axes, so it must be recomputed from the new
    // values.
    body_->updateInertiaTensor();
}

void Rigidbody::applyDamping(float dt) {
    // Bullet scales velocity by (1 - d)^dt per step; choose d so that one step scales it by 1 - drag × dt.
    auto damping = [dt](float drag) {
        // With drag 5 and dt 0.02, keep is 0.9 and the damping 1 - 0.9^50, about 0.995, which
        // Bullet turns back into a factor of 0.9. At drag 50 or more keep reaches 0 and the body
        // stops within the step.
        float keep = std::max(0.0f, 1.0f - drag * dt);
        return keep <= 0 ? 1.0f : 1.0f - std::pow(keep, 1.0f / dt);
    };
    body_->setDamping(damping(drag_), damping(angularDrag_));
}

// Relies on colliders_ and the compound's children being in the same order, as one index serves
// both.
Collider* Rigidbody::colliderAtChild(int index, const Vec3& worldPoint) const {
    if (colliders_.empty() || !shape_->isCompound()) return nullptr;
    if (colliders_.size() == 1) return colliders_.front();
    auto* compound = static_cast<btCompoundShape*>(shape_.get());
    bool indexReliable = true;
    // One concave child makes every index doubtful, since a small triangle number looks just like
    // a child number.
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (compound->getChildShape(i)->isConcave()) indexReliable = false;
    if (indexReliable && index >= 0 && index < int(colliders_.size())) return colliders_[size_t(index)];
    // A triangle mesh inside the compound reports triangle numbers instead: pick the child whose box holds the point.
    btVector3 local = body_->getWorldTransform().invXform(toBt(worldPoint));
    Collider* best = nullptr;
    float bestDistance = 1e30f;
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        btVector3 lo, hi;
        compound->getChildShape(i)->getAabb(compound->getChildTransform(i), lo, hi);
        // Clamps the point into the child's box, so the squared distance is 0 inside it. For a box
        // from -1 to 1, a point at x = 3 clamps to 1 and scores 4.
        btVector3 nearest = local;
        nearest.setMax(lo);
        nearest.setMin(hi);
        float d = (nearest - local).length2();
        // Strictly less, so where boxes overlap the earliest child wins and the answer stays
        // repeatable.
        if (d < bestDistance) {
            bestDistance = d;
            best = colliders_[size_t(i)];
        }
    }
    return best;
}

}  // namespace engine
