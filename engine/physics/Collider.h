#pragma once
// engine::Collider — base of the collision shapes. A collider belongs to the Rigidbody on its object or on its
// nearest ancestor; without one it is static. A trigger collider detects overlaps (trigger enter/stay/exit) but
// never pushes. Disabling the behaviour or deactivating its object takes it out of the world.
#include <cstdint>
#include <memory>
#include <unordered_set>

#include "engine/core/Behaviour.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionShape;
class btCollisionObject;
struct btDbvtNode;

namespace engine {

struct StaticReach;

class PhysicsWorld;
class Rigidbody;

class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    // Offset of the shape in the object's local frame (scaled with the object).
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& localOffset);

    // The body this collider belongs to; nullptr while static or out of the world.
    Rigidbody* attachedRigidbody() const { return owner_; }
    // Pairwise ignoring (Physics::ignoreCollision); kept while the colliders exist.
    void setIgnoring(Collider& other, bool ignore);
    bool isIgnoring(const Collider& other) const { return ignoring_.count(&other) != 0; }

    // World pose of the shape: the object's pose moved by the scaled center.
    Vec3 worldCenter() const;

    void onEnable() override;
    void onDisable() override;
    void onTransformChanged() override;

    // --- used by PhysicsWorld ---
    PhysicsWorld* world() const { return world_; }
    std::uint64_t id() const { return id_; }

protected:
    // Builds the Bullet shape for an object of world scale `scale`; nullptr when there is nothing to collide
    // with (an empty mesh). `moving` asks for a shape fit for a dynamic body (convex for meshes).
    virtual std::unique_ptr<btCollisionShape> createShape(const Vec3& scale, bool moving) = 0;
    // Subclasses call this after a change of their shape's parameters.
    void shapeChanged();
    // True when the shape must be rebuilt although no parameter changed (a mesh's new version).
    virtual bool shapeOutdated() const { return false; }

private:
    friend class PhysicsWorld;
    friend class StaticSet;
    // Static colliders watch their pose, so that the world looks at them only when they move.
    void setStatic(bool on) { watchTransform(on); }

    bool isTrigger_ = false;
    Vec3 center_{0};
    std::unordered_set<const Collider*> ignoring_;

    PhysicsWorld* world_ = nullptr;
    std::uint64_t id_ = 0;
    Rigidbody* owner_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // for static and trigger colliders
    bool attached_ = false;
    bool queued_ = false;  // in the world's list of changed static colliders
    // Static ones: their box in the world's StaticSet, and whether Bullet's world holds them now.
    btDbvtNode* staticLeaf_ = nullptr;
    bool present_ = false;
    long reachedAt_ = 0;  // the set's step count when something last came near
    int staticGroup_ = 0, staticMask_ = 0;
    bool shapeDirty_ = true;
    bool builtMoving_ = false;
    Vec3 builtScale_{1};
    unsigned poseVersion_ = 0;
    Vec3 offsetPosition_{0};  // pose relative to the owner's body
    Quat offsetRotation_{1, 0, 0, 0};
    std::shared_ptr<StaticReach> staticReach_;  // a trigger riding a body: its last query of the statics
};

}  // namespace engine
