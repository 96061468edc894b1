/*
 * Describes the physics components to the type registry by name, so that files can create them and
 * read or write their values. Values that need work on a change go through getter and setter
 * lambdas, while plain data is given as member pointers. Base types are registered before the
 * types that name them as base, and the enums come first of all. The names in quotes are what
 * scene files contain, so renaming one cuts off the files that use it.
 */
#include "engine/physics/PhysicsRegistry.h"

#include <cfloat>
#include <cmath>

#include "engine/core/Serialization.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

namespace {

// Scene files hold numbers only: an unbreakable joint is written as the largest float.
float toFile(float v) { return std::isinf(v) ? FLT_MAX : v; }
// Reverses toFile: FLT_MAX and anything above it becomes infinity, while a limit such as 500
// passes unchanged both ways. Infinity matters to PhysicsWorld::detectBreaks, where no finite load
// exceeds it.
float fromFile(float v) { return v >= FLT_MAX ? kInfinity : v; }

// Values go through the body's setters rather than straight into its fields, so a loaded value
// takes the same route as one set by code.
void registerBodies(TypeRegistry& r) {
    r.type<Rigidbody>("Rigidbody")
        .property<float>("mass", [](const Rigidbody& b) { return b.mass(); }, [](Rigidbody& b, const float& v) { b.setMass(v); })
        .property<float>("drag", [](const Rigidbody& b) { return b.drag(); }, [](Rigidbody& b, const float& v) { b.setDrag(v); })
        .property<float>("angularDrag", [](const Rigidbody& b) { return b.angularDrag(); },
                         [](Rigidbody& b, const float& v) { b.setAngularDrag(v); })
        .property<bool>("useGravity", [](const Rigidbody& b) { return b.useGravity(); },
                        [](Rigidbody& b, const bool& v) { b.setUseGravity(v); })
        .property<bool>("isKinematic", [](const Rigidbody& b) { return b.isKinematic(); },
                        [](Rigidbody& b, const bool& v) { b.setKinematic(v); });
}

// isTrigger and center are registered once on Collider, and the four shapes below name it as their
// base instead of repeating them.
void registerColliders(TypeRegistry& r) {
    r.type<Collider>("Collider")
        .property<bool>("isTrigger", [](const Collider& c) { return c.isTrigger(); }, [](Collider& c, const bool& v) { c.setTrigger(v); })
        .property<Vec3>("center", [](const Collider& c) { return c.center(); }, [](Collider& c, const Vec3& v) { c.setCenter(v); });
    r.type<BoxCollider, Collider>("BoxCollider")
        .property<Vec3>("size", [](const BoxCollider& c) { return c.size(); }, [](BoxCollider& c, const Vec3& v) { c.setSize(v); });
    r.type<SphereCollider, Collider>("SphereCollider")
        .property<float>("radius", [](const SphereCollider& c) { return c.radius(); },
                         [](SphereCollider& c, const float& v) { c.setRadius(v); });
    r.type<CapsuleCollider, Collider>("CapsuleCollider")
        .property<float>("radius", [](const CapsuleCollider& c) { return c.radius(); },
                         [](CapsuleCollider& c, const float& v) { c.setRadius(v); })
        .property<float>("height", [](const CapsuleCollider& c) { return c.height(); },
                         [](CapsuleCollider& c, const float& v) { c.setHeight(v); })
        .property<int>("direction", [](const CapsuleCollider& c) { return c.direction(); },
                       [](CapsuleCollider& c, const int& v) { c.setDirection(v); });
    // setMesh moves the observer registration from the old mesh to the new one and reports the
    // shape as changed; a bare write to the field would do neither. The same holds for convex,
    // whose setter also reports the change.
    r.type<MeshCollider, Collider>("MeshCollider")
        .property<std::shared_ptr<Mesh>>("mesh", [](const MeshCollider& c) { return c.mesh(); },
                                         [](MeshCollider& c, const std::shared_ptr<Mesh>& m) { c.setMesh(m); })
        .property<bool>("convex", [](const MeshCollider& c) { return c.convex(); }, [](MeshCollider& c, const bool& v) { c.setConvex(v); });
    // Registered by member pointer and without a base, so Collider's isTrigger and center are not
    // offered here.
    r.type<CharacterController>("CharacterController")
        .field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("stepOffset", &CharacterController::stepOffset);
    // Also stands apart from Collider in the registry, which is why center appears again as a
    // field of its own. Motor, brake and steering values are plain fields that the next simulate
    // call can read.
    r.type<WheelCollider>("WheelCollider")
        .field("radius", &WheelCollider::radius)
        .field("suspensionDistance", &WheelCollider::suspensionDistance)
        .field("suspensionSpring", &WheelCollider::suspensionSpring)
        .field("suspensionDamper", &WheelCollider::suspensionDamper)
        .field("motorTorque", &WheelCollider::motorTorque)
        .field("brakeTorque", &WheelCollider::brakeTorque)
        .field("steerAngle", &WheelCollider::steerAngle)
        .field("forwardFriction", &WheelCollider::forwardFriction)
        .field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .field("center", &WheelCollider::center);
}

}  // namespace

void registerPhysicsTypes(TypeRegistry& registry) {
    // The numbers must match the order of the enumerators in PhysicsTypes.h: VelocityChange is the
    // fourth there and so has 3. Inserting or reordering enumerators means changing these pairs
    // too.
    registry.enumeration<ForceMode>("ForceMode",
                                    {{"Force", 0}, {"Acceleration", 1}, {"Impulse", 2}, {"VelocityChange", 3}});
    registry.enumeration<JointMotion>("JointMotion", {{"Locked", 0}, {"Limited", 1}, {"Free", 2}});
    registerBodies(registry);
    registerColliders(registry);
    // Joints here: the connected body is a private field that scene files write directly.
    registry.type<Joint>("Joint")
        .field("connectedBody", &Joint::connectedBody_)
        .field("anchor", &Joint::anchor)
        .field("axis", &Joint::axis)
        .field("secondaryAxis", &Joint::secondaryAxis)
        .field("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor)
        .field("connectedAnchor", &Joint::connectedAnchor)
        .property<float>("breakForce", [](const Joint& j) { return toFile(j.breakForce); },
                         [](Joint& j, const float& v) { j.breakForce = fromFile(v); })
        .property<float>("breakTorque", [](const Joint& j) { return toFile(j.breakTorque); },
                         [](Joint& j, const float& v) { j.breakTorque = fromFile(v); })
        .field("enableCollision", &Joint::enableCollision)
        .field("swapBodies", &Joint::swapBodies);
    // Adds nothing to what Joint registers, but needs its own entry so that a file can name the
    // type.
    registry.type<FixedJoint, Joint>("FixedJoint");
    // The anchors, axes and break limits come from the Joint entry; only the motion of each axis
    // and the two limits are added.
    registry.type<ConfigurableJoint, Joint>("ConfigurableJoint")
        .field("xMotion", &ConfigurableJoint::xMotion)
        .field("yMotion", &ConfigurableJoint::yMotion)
        .field("zMotion", &ConfigurableJoint::zMotion)
        .field("angularXMotion", &ConfigurableJoint::angularXMotion)
        .field("angularYMotion", &ConfigurableJoint::angularYMotion)
        .field("angularZMotion", &ConfigurableJoint::angularZMotion)
        .field("linearLimit", &ConfigurableJoint::linearLimit)
        .field("angularLimit", &ConfigurableJoint::angularLimit);
}

}  // namespace engine
