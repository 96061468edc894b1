#pragma once
// engine::Joint — base of the joints. A joint sits on an object with a Rigidbody (the first body) and joins it
// to connectedBody, or to the world when that is none.
//
// Joint frame: on the first body at `anchor` (local, scaled with the object), turned so that joint X = axis and
// joint Y = secondaryAxis (made orthogonal); joint Z = X × Y. On the connected side the frame sits at
// connectedAnchor (the connected body's local frame, or world space without one); when
// autoConfigureConnectedAnchor is on, connectedAnchor is set so that both frames start at the same point.
// The relative pose of the two objects is captured when the joint is enabled (added to an active object) and
// again whenever setConnectedBody is called, even with the same body or none: locked axes then hold the bodies
// as they stood at that moment, even if code moves them before the next step. Anchors, axes and motions are read
// when the constraint is built at the next physics step. Linear axes are measured in the first body's joint frame.
//
// Breaking: after each step the force (N) and torque (N·m, about the anchor) the joint applied are compared with
// breakForce and breakTorque. Above either, the constraint is removed, onJointBreak(force) is called once on the
// behaviours of the joint's object and the joint component is destroyed (at the end of the frame). Only the part
// along (or about) directions that the first body's unbreakable joints leave free counts: a brake weld beside the
// joints that carry a vehicle breaks under a push along the free axis, never under the vehicle's weight, however
// the solver happens to share that weight.
// Destroying or disabling the joint, or removing either body, removes the constraint. A joint whose body is
// disabled rests until the body is back and then holds the poses of that moment; one whose connected body was
// destroyed stays inert until setConnectedBody is called.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

class btGeneric6DofSpring2Constraint;
class btTransform;
struct btJointFeedback;

namespace engine {

class PhysicsWorld;
class TypeRegistry;

class Joint : public Behaviour {
public:
    Joint();
    ~Joint() override;

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    // Re-captures the bodies' relative pose at the next physics step (also for the same body or none).
    void setConnectedBody(Rigidbody* body);

    Vec3 anchor{0};           // first body's local frame
    Vec3 axis{1, 0, 0};       // joint X in the first body's local frame
    Vec3 secondaryAxis{0, 1, 0};  // joint Y
    bool autoConfigureConnectedAnchor = true;
    Vec3 connectedAnchor{0};  // connected body's local frame, or world; read every step when auto is off
    float breakForce = kInfinity;   // N
    float breakTorque = kInfinity;  // N·m
    bool enableCollision = false;   // whether the two joined bodies collide with each other
    // Swaps the roles of the two bodies in the solver (the connected body's frame then measures the axes).
    bool swapBodies = false;

    // Force (N) and torque (N·m about the anchor) the joint applied to the first body in the last step
    // (measured for breakable joints only).
    Vec3 currentForce() const { return lastForce_; }
    Vec3 currentTorque() const { return lastTorque_; }
    bool isBuilt() const { return constraint_ != nullptr; }

    void onEnable() override;
    void onDisable() override;

protected:
    // Limits of the six degrees of freedom (0..2 linear X, Y, Z; 3..5 angular X, Y, Z), as lower/upper pairs:
    // lower > upper = free, 0/0 = locked.
    struct Limits {
        float lower[6];
        float upper[6];
    };
    virtual Limits limits() const = 0;

private:
    friend class PhysicsWorld;
    // Scene files set the connected body before the joint is first built, so they may write the field directly.
    friend void registerPhysicsTypes(TypeRegistry&);

    Rigidbody* ownBody() const;
    void capture();
    // Whether either body moves under the solver (dynamic); joints between two that do not build nothing.
    bool movable() const;
    bool builtMovable() const;  // the same for the bodies the constraint joins
    void computeFrames(const Rigidbody* connected, btTransform& frameOwn, btTransform& frameConnected);
    // Creates the constraint from the captured poses; false when the joint has no body of its own, or neither
    // side can move.
    bool build(float jointErp);
    // A capture between the bodies the constraint already joins moves its frames in place, without a rebuild.
    bool canRefresh() const;
    void refreshFrames();
    void applyLimits();
    void updateConnectedAnchor();
    void readFeedback();
    // Adds the world directions of the axes this joint holds (locked or limited), measured after the last step.
    void heldAxes(std::vector<Vec3>& linear, std::vector<Vec3>& angular) const;
    void release();

    Ref<Rigidbody> connectedBody_;
    bool connectedToBody_ = false;  // a body was connected when last captured (its loss removes the joint)
    bool captureRequested_ = true;
    bool orphaned_ = false;  // the connected body was destroyed; nothing is rebuilt until setConnectedBody
    bool recaptureWhenBuilt_ = false;  // a joined body left the world; capture again once both are back
    bool broken_ = false;

    PhysicsWorld* world_ = nullptr;
    std::uint64_t id_ = 0;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint_;
    std::unique_ptr<btJointFeedback> feedback_;
    Rigidbody* builtOwn_ = nullptr;
    Rigidbody* builtConnected_ = nullptr;
    Vec3 capturedOwnPosition_{0};  // world poses at the last capture
    Quat capturedOwnRotation_{1, 0, 0, 0};
    Vec3 capturedConnectedPosition_{0};
    Quat capturedConnectedRotation_{1, 0, 0, 0};
    Quat connectedFrameRotation_{1, 0, 0, 0};  // joint frame rotation on the connected side, from the capture
    Vec3 lastForce_{0};
    Vec3 lastTorque_{0};
    Limits applied_{};            // handed to the constraint, so unchanged limits are not set again
    bool limitsApplied_ = false;
    Vec3 appliedAnchor_{0};       // connectedAnchor as the constraint's frame holds it
};

}  // namespace engine
