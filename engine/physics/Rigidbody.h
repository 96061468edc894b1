#pragma once
// engine::Rigidbody — makes its object a simulated body. The colliders on the object and on its descendants
// (down to the next Rigidbody) form the body's shape; without colliders it still moves and carries joints.
//
// The body is created when the behaviour is enabled in an active object and removed when disabled, deactivated
// or destroyed. Before each physics step a pose set by code (a changed Object::transformVersion()) teleports the
// body; after the step the simulated pose is written back to the object. Bodies never fall asleep.
// The centre of mass is the object's origin.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/PhysicsTypes.h"

class btRigidBody;
class btCollisionShape;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;
struct StaticReach;

class Rigidbody : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }  // kg
    void setMass(float kg);
    float drag() const { return drag_; }  // 1/s: linear velocity loses drag × dt of itself per step
    void setDrag(float perSecond);
    float angularDrag() const { return angularDrag_; }  // 1/s, as drag for the angular velocity
    void setAngularDrag(float perSecond);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    // A kinematic body is moved only by setting its object's pose; forces and joints do not move it. Moved by
    // code, it travels to the new pose during the next physics step with the velocity that takes it there, so
    // bodies jointed to it or resting on it go along (queries see the new pose at once). Switching back to
    // dynamic keeps the pose and starts from zero velocity unless a velocity is set afterwards.
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool on);
    // With this on, a kinematic body moved by code jumps to its new pose instead of travelling there: it has no
    // velocity, and what is jointed to it is pulled onto the new pose by the joint. For anchors that code puts
    // where they should be each step (a rail vehicle's guide).
    bool teleportsWhenMoved() const { return teleports_; }
    void setTeleportsWhenMoved(bool on);

    Vec3 velocity() const;  // m/s
    void setVelocity(const Vec3& metresPerSecond);
    Vec3 angularVelocity() const;  // rad/s, world axes
    void setAngularVelocity(const Vec3& radiansPerSecond);
    // Velocity (m/s) of the body's material at a world point, rotation included.
    Vec3 getPointVelocity(const Vec3& worldPoint) const;
    float speed() const;  // m/s

    // Continuous modes accumulate and act during the next physics step; Impulse and VelocityChange change the
    // velocity at once. Nothing happens to a kinematic body.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    // N·m, world axes; Acceleration takes rad/s², Impulse N·m·s, VelocityChange rad/s. Torques of every mode
    // act at the next physics step, when the inertia of the body's shape is known.
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    // Colliders currently forming this body's shape, in registration order.
    const std::vector<Collider*>& colliders() const { return colliders_; }

    void onEnable() override;
    void onDisable() override;

    // --- used by PhysicsWorld and joints ---
    btRigidBody* bulletBody() const { return body_.get(); }
    PhysicsWorld* world() const { return world_; }
    // Collider of the body's shape at compound child `index`; `worldPoint` settles meshes whose index is ambiguous.
    Collider* colliderAtChild(int index, const Vec3& worldPoint) const;

private:
    friend class PhysicsWorld;

    void applyMassProperties();
    void applyDamping(float dt);
    // Hands the accumulated forces and torques to Bullet for the coming step of dt.
    void applyPending(float dt);
    Vec3 massScaled(const Vec3& v, ForceMode mode) const;

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool teleports_ = false;

    // Kept while no Bullet body exists (before the first enable).
    Vec3 velocity_{0};
    Vec3 angularVelocity_{0};
    Vec3 pendingForce_{0};   // N, acts in the next step
    Vec3 pendingTorque_{0};  // N·m
    Vec3 pendingAngularAcceleration_{0};  // rad/s²
    Vec3 pendingTorqueImpulse_{0};        // N·m·s
    Vec3 pendingSpin_{0};                 // rad/s

    PhysicsWorld* world_ = nullptr;
    std::uint64_t id_ = 0;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCollisionShape> shape_;  // compound of the colliders, or an empty shape
    std::vector<Collider*> colliders_;
    bool inWorld_ = false;
    bool shapeDirty_ = true;
    unsigned poseVersion_ = 0;  // object's transformVersion() when the body pose was last synced
    bool arriving_ = false;        // added since the last step
    bool kinematicMoved_ = false;  // moved by code since the last step, from the pose below
    Vec3 kinematicFromPosition_{0};
    Quat kinematicFromRotation_{1, 0, 0, 0};
    Vec3 velocityBeforeStep_{0};
    Vec3 angularVelocityBeforeStep_{0};
    std::shared_ptr<StaticReach> staticReach_;  // what its last query of the static colliders found
};

}  // namespace engine
