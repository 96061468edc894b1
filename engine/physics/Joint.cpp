/*
 * Turns a joint's captured poses and settings into a Bullet six-axis constraint and keeps it
 * current. capture stores world poses and raises captureRequested_; build or refreshFrames later
 * derives both joint frames from them and clears the flag. build succeeds only once world_ is set,
 * because ownBody accepts only a body in that world. The limit, anchor and axis methods work on
 * constraint_, so they belong between a successful build and release.
 */
#include "engine/physics/Joint.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::toBt;
using bullet::toQuat;
using bullet::toVec3;

namespace {

// Rotation taking joint X to `axis` and joint Y to `secondary` made orthogonal; identity when degenerate.
Quat jointRotation(const Vec3& axis, const Vec3& secondary) {
    if (glm::length(axis) < 1e-6f) return math::identity();
    Vec3 x = glm::normalize(axis);
    Vec3 z = glm::cross(x, secondary);
    // A secondary axis parallel to the axis gives a zero cross product, which cannot be
    // normalised.
    if (glm::length(z) < 1e-6f) return math::identity();
    z = glm::normalize(z);
    // Y is rebuilt from the other two, so axis (1, 0, 0) with secondary (1, 1, 0) gives Z (0, 0,
    // 1) and Y (0, 1, 0).
    Vec3 y = glm::cross(z, x);
    return glm::quat_cast(glm::mat3(x, y, z));
}

// Bullet's shared fixed body has no mass and stands at the origin, so a frame on it is in world
// space.
btRigidBody& bodyOrWorld(Rigidbody* body) {
    return body ? *body->bulletBody() : btTypedConstraint::getFixedBody();
}

}  // namespace

Joint::Joint() = default;

Joint::~Joint() {
    if (world_) world_->removeJoint(*this);
}

void Joint::setConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    // Remembers whether a null connectedBody_ later means the world or a body that was lost.
    connectedToBody_ = body != nullptr;
    orphaned_ = false;
    recaptureWhenBuilt_ = false;
    capture();
}

void Joint::onEnable() {
    capture();
    scene().system<PhysicsWorld>().addJoint(*this);
}

void Joint::capture() {
    captureRequested_ = true;
    if (!object().activeInHierarchy()) return;  // captured again when enabled
    capturedOwnPosition_ = object().position();
    capturedOwnRotation_ = object().rotation();
    Rigidbody* connected = connectedBody_.get();
    // The identity pose stands for the world, so computeFrames needs no separate case for it.
    capturedConnectedPosition_ = connected ? connected->object().position() : Vec3(0);
    capturedConnectedRotation_ = connected ? connected->object().rotation() : math::identity();
}

void Joint::onDisable() {
    if (world_) world_->removeJoint(*this);
}

// Null while world_ is unset, and also when the body has no Bullet body or sits in another world.
Rigidbody* Joint::ownBody() const {
    Rigidbody* body = object().getComponent<Rigidbody>();
    return body && body->bulletBody() && body->world() && body->world() == world_ ? body : nullptr;
}

namespace {
bool moves(const Rigidbody* b) { return b && !b->isKinematic(); }
}  // namespace

bool Joint::movable() const { return moves(ownBody()) || moves(connectedBody_.get()); }

bool Joint::builtMovable() const { return moves(builtOwn_) || moves(builtConnected_); }

// Works from the captured poses, not the current ones, so movement since the capture does not
// shift what the joint holds.
void Joint::computeFrames(const Rigidbody* connected, btTransform& frameOwn, btTransform& frameConnected) {
    btTransform ownPose = toBt(capturedOwnPosition_, capturedOwnRotation_);
    btTransform connectedPose = toBt(capturedConnectedPosition_, capturedConnectedRotation_);
    Vec3 ownScale = object().lossyScale();
    Vec3 connectedScale = connected ? connected->object().lossyScale() : Vec3(1);

    Quat frameRotation = jointRotation(axis, secondaryAxis);
    frameOwn = btTransform(toBt(frameRotation), toBt(anchor * ownScale));
    btTransform frameWorld = ownPose * frameOwn;
    // Dividing by the scale makes the anchor local. With the joint frame at x = 6 and the
    // connected body unrotated at x = 2 with scale 2, the offset 4 is stored as 2, and multiplying
    // by the scale below gives 4 again.
    if (autoConfigureConnectedAnchor)
        connectedAnchor = toVec3(connectedPose.invXform(frameWorld.getOrigin())) / connectedScale;
    // The rotation comes from the capture even when the anchor is set by hand.
    connectedFrameRotation_ = toQuat(connectedPose.getRotation().inverse() * frameWorld.getRotation());
    frameConnected = btTransform(toBt(connectedFrameRotation_), toBt(connectedAnchor * connectedScale));
    // Recorded so that updateConnectedAnchor does not take this value for a change.
    appliedAnchor_ = connectedAnchor;
}

bool Joint::build(float jointErp) {
    Rigidbody* own = ownBody();
    Rigidbody* connected = connectedBody_.get();
    if (!own || own == connected) return false;
    if (connected && (!connected->bulletBody() || connected->world() != world_)) return false;
    // Two bodies that nothing moves cannot pull on each other: no constraint until one of them can move.
    if (!movable()) return false;

    btTransform frameOwn, frameConnected;
    computeFrames(connected, frameOwn, frameConnected);
    btRigidBody& ownBt = *own->bulletBody();
    btRigidBody& otherBt = bodyOrWorld(connected);
    // Each frame stays with its body when the order is swapped.
    constraint_ = swapBodies
                      ? std::make_unique<btGeneric6DofSpring2Constraint>(otherBt, ownBt, frameConnected, frameOwn)
                      : std::make_unique<btGeneric6DofSpring2Constraint>(ownBt, otherBt, frameOwn, frameConnected);
    for (int i = 0; i < 6; ++i) {
        constraint_->setParam(BT_CONSTRAINT_STOP_ERP, jointErp, i);
        // Zero constraint force mixing leaves the stops without added softness.
        constraint_->setParam(BT_CONSTRAINT_STOP_CFM, 0, i);
    }
    // A new constraint knows none of the limits, so applyLimits must not skip them as unchanged.
    limitsApplied_ = false;
    applyLimits();
    if (std::isfinite(breakForce) || std::isfinite(breakTorque)) {
        feedback_ = std::make_unique<btJointFeedback>();
        // Bullet keeps this raw pointer and writes into it while solving; feedback_ owns the
        // memory.
        constraint_->setJointFeedback(feedback_.get());
        constraint_->enableFeedback(true);
    }
    builtOwn_ = own;
    builtConnected_ = connected;
    connectedToBody_ = connected != nullptr;
    captureRequested_ = false;
    lastForce_ = lastTorque_ = Vec3(0);
    return true;
}

// The body pointers must match those the constraint was built with, since setFrames cannot
// exchange bodies.
bool Joint::canRefresh() const {
    return constraint_ && captureRequested_ && !recaptureWhenBuilt_ && builtOwn_ == ownBody() &&
           builtConnected_ == connectedBody_.get();
}

void Joint::refreshFrames() {
    btTransform frameOwn, frameConnected;
    computeFrames(builtConnected_, frameOwn, frameConnected);
    if (swapBodies)
        constraint_->setFrames(frameConnected, frameOwn);
    else
        constraint_->setFrames(frameOwn, frameConnected);
    captureRequested_ = false;
}

void Joint::applyLimits() {
    Limits l = limits();
    // Compares all six pairs, so limits that have not changed cost no calls into the constraint.
    if (limitsApplied_ && std::equal(l.lower, l.lower + 6, applied_.lower) && std::equal(l.upper, l.upper + 6, applied_.upper))
        return;
    applied_ = l;
    limitsApplied_ = true;
    for (int i = 0; i < 3; ++i) {
        constraint_->setLimit(i, l.lower[i], l.upper[i]);
        constraint_->setLimit(i + 3, l.lower[i + 3], l.upper[i + 3]);
    }
}

void Joint::updateConnectedAnchor() {
    // With automatic configuration on, computeFrames owns the anchor and edits to it are ignored
    // here.
    if (autoConfigureConnectedAnchor || connectedAnchor == appliedAnchor_) return;
    appliedAnchor_ = connectedAnchor;
    Vec3 scale = builtConnected_ ? builtConnected_->object().lossyScale() : Vec3(1);
    btTransform frameConnected(toBt(connectedFrameRotation_), toBt(connectedAnchor * scale));
    // Only the connected side moves; the own frame is read back from the constraint and passed in
    // unchanged.
    if (swapBodies)
        constraint_->setFrames(frameConnected, constraint_->getFrameOffsetB());
    else
        constraint_->setFrames(constraint_->getFrameOffsetA(), frameConnected);
}

void Joint::readFeedback() {
    if (!feedback_) return;
    bool ownIsA = !swapBodies;
    Vec3 force = toVec3(ownIsA ? feedback_->m_appliedForceBodyA : feedback_->m_appliedForceBodyB);
    Vec3 torque = toVec3(ownIsA ? feedback_->m_appliedTorqueBodyA : feedback_->m_appliedTorqueBodyB);
    const btTransform& ownFrame = ownIsA ? constraint_->getCalculatedTransformA() : constraint_->getCalculatedTransformB();
    Vec3 lever = toVec3(ownFrame.getOrigin() - builtOwn_->bulletBody()->getWorldTransform().getOrigin());
    lastForce_ = force;
    // A force (0, 10, 0) at lever (2, 0, 0) makes a torque of 20 about Z at the centre of mass;
    // subtracting it leaves 0 about the anchor.
    lastTorque_ = torque - glm::cross(lever, force);  // about the anchor rather than the centre of mass
}

void Joint::heldAxes(std::vector<Vec3>& linear, std::vector<Vec3>& angular) const {
    Limits l = limits();
    // Frame A belongs to the connected body when swapBodies is on.
    const btMatrix3x3& frame = constraint_->getCalculatedTransformA().getBasis();
    for (int i = 0; i < 3; ++i) {
        // A free axis has lower > upper, such as 1 and -1, and is left out; 0/0 is held.
        if (l.lower[i] <= l.upper[i]) linear.push_back(toVec3(frame.getColumn(i)));
        if (l.lower[i + 3] <= l.upper[i + 3]) angular.push_back(toVec3(frame.getColumn(i)));
    }
}

void Joint::release() {
    // The constraint goes first because it still points at the feedback. The captured poses stay
    // for a later build.
    constraint_.reset();
    feedback_.reset();
    builtOwn_ = nullptr;
    builtConnected_ = nullptr;
}

}  // namespace engine
