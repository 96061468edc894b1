#pragma once
// engine::WheelCollider — a ray-cast wheel for road vehicles. Put it on an object under (or on) a Rigidbody;
// the wheel's centre is the object's position plus center, its suspension runs along the object's down axis
// and it rolls along the object's forward axis turned by steerAngle about its up axis.
//
// Each physics step, before the bodies move: a ray of suspensionDistance + radius finds the ground; the spring
// and damper push the body up at the contact; motorTorque / radius drives along the rolling direction,
// brakeTorque / radius opposes the rolling speed, and sideways slip is cancelled up to sidewaysFriction times
// the suspension force. Drive and side forces act at the height of the body's centre, so that they do not roll
// or pitch it. Off the ground the wheel spins down under its brake.
#include "engine/core/Behaviour.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld;

class WheelCollider : public Behaviour {
public:
    float radius = 0.5f;              // m
    float suspensionDistance = 0.3f;  // m, full travel
    float suspensionSpring = 35000;   // N/m
    float suspensionDamper = 4500;    // N·s/m
    float motorTorque = 0;            // N·m, positive drives forwards
    float brakeTorque = 0;            // N·m, non-negative
    float steerAngle = 0;             // degrees about the wheel's up axis
    float forwardFriction = 1;        // times the suspension force, caps drive and brake forces
    float sidewaysFriction = 1;       // times the suspension force, caps the side force
    Vec3 center{0};                   // local offset of the wheel centre
    std::uint32_t layerMask = kAllLayers;  // what the wheel can stand on

    float rpm() const { return rpm_; }  // revolutions per minute, positive rolling forwards
    bool isGrounded() const { return grounded_; }
    const RaycastHit& groundHit() const { return groundHit_; }  // valid while grounded

    void onEnable() override;
    void onDisable() override;

    // Called by PhysicsWorld before each step.
    void simulate(float dt);

private:
    friend class PhysicsWorld;

    float rpm_ = 0;
    bool grounded_ = false;
    RaycastHit groundHit_;
    PhysicsWorld* world_ = nullptr;
    std::uint64_t id_ = 0;
};

}  // namespace engine
