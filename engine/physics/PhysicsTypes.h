#pragma once
// Small shared types of engine/physics: force modes, joint motions, contact and ray-cast records.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Object;
class Rigidbody;

// How Rigidbody::addForce interprets its vector.
enum class ForceMode {
    Force,          // N, continuous: acts during the next physics step
    Acceleration,   // m/s², continuous, independent of mass
    Impulse,        // N·s, changes the velocity at once
    VelocityChange  // m/s, changes the velocity at once, independent of mass
};

// Motion allowed along or about one axis of a configurable joint.
enum class JointMotion { Locked, Limited, Free };

// Layer masks select layers by bit (bit n = layer n, 32 layers).
constexpr std::uint32_t kAllLayers = 0xffffffffu;
constexpr int kLayerCount = 32;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct ContactPoint {
    Vec3 point{0};       // world position
    Vec3 normal{0};      // world, unit: points from the other collider towards this one
    float separation = 0;  // m, negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a behaviour receives in onCollisionEnter. Pointers are valid during the call only.
struct Collision {
    Collider* thisCollider = nullptr;  // the receiving side's collider
    Collider* collider = nullptr;      // the other collider
    Object* object = nullptr;          // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the other collider's body; nullptr for a static collider
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity{0};  // m/s: the other side's velocity minus this side's at the first contact, before the step
};

struct RaycastHit {
    Collider* collider = nullptr;
    Object* object = nullptr;      // the collider's object
    Rigidbody* rigidbody = nullptr;  // the collider's body, nullptr when static
    Vec3 point{0};     // world
    Vec3 normal{0};    // world, unit, facing the ray
    float distance = 0;  // m from the ray origin
};

}  // namespace engine
