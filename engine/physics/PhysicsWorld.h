#pragma once
// engine::PhysicsWorld — one Bullet dynamics world per scene (`scene.system<engine::PhysicsWorld>()`).
// Bodies, colliders, joints and wheels register themselves when enabled in an active object.
//
// Each physics step (fixedStep, after every fixedUpdate):
//   bring Bullet up to date with the scene (new and removed components, shapes, poses set by code, joints to
//   (re)build) → wheels → accumulated forces → one Bullet step of dt → poses written back to the objects →
//   joint breaks → trigger and collision callbacks (rules in ContactTracker.h).
// Each island of joined or touching bodies is solved by the cheapest solver that keeps it stiff: a direct (MLCP)
// solver where a joint holds bodies of very different mass, the sequential impulse solver elsewhere
// (IslandSolver.h). Results depend only on the inputs: everything is kept and visited in registration order.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsTypes.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class IslandSolver;
class Joint;
class PhysicsDispatcher;
class Rigidbody;
class StaticSet;
class WheelCollider;

class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void fixedStep(float dt) override;
    void objectsLeft() override;

    // --- settings ---
    Vec3 gravity() const { return gravity_; }  // m/s², default (0, -9.81, 0)
    void setGravity(const Vec3& g);
    // Iterations of the iterative solver, which the direct one also falls back to on a system it cannot solve
    // (default 10).
    int solverIterations() const { return solverIterations_; }
    void setSolverIterations(int iterations);
    // Share of a joint's position error corrected per step, 0..1 (default 0.8).
    float jointErp() const { return jointErp_; }
    void setJointErp(float erp);
    void setLayerCollision(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;

    // --- queries (see Physics.h) ---
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 std::uint32_t layerMask = kAllLayers, bool hitTriggers = true, const Rigidbody* exclude = nullptr);
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       std::uint32_t layerMask = kAllLayers, bool hitTriggers = true);
    // Whether a trigger pair overlapped in the last step.
    bool overlapping(const Collider& a, const Collider& b) const { return tracker_.overlapping(a, b); }
    // Bring Bullet up to date with the scene; steps and queries do this themselves.
    void sync();
    // The Bullet world itself, for benchmarks that compare a step with Bullet's own.
    btDiscreteDynamicsWorld& bulletWorld() { return *dynamics_; }

    // --- used by the components ---
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void bodyChanged(Rigidbody& body);  // mass, kinematic flag or gravity changed: rebuilt at the next sync
    // A static collider moved or changed shape: looked at in the next sync.
    void colliderChanged(Collider& collider);
    void addJoint(Joint& joint);
    void removeJoint(Joint& joint);
    void addWheel(WheelCollider& wheel);
    void removeWheel(WheelCollider& wheel);

    // Pair rules, asked by the dispatcher for every candidate pair.
    bool pairAllowed(const Collider& a, const Collider& b) const;
    bool objectsMayCollide(const btCollisionObject& a, const btCollisionObject& b) const;
    // The collider behind a Bullet object (for a body: its child `index`, disambiguated by a world point).
    Collider* colliderOf(const btCollisionObject& object, int index, const Vec3& worldPoint) const;
    Rigidbody* bodyOf(const btCollisionObject& object) const;

private:
    template <class T>
    std::vector<T*> movedAway(const std::vector<T*>& components) const;
    void handOverMovedComponents();
    void resolveOwners();
    void setOwner(Collider& collider, Rigidbody* owner);
    void queue(Collider& collider);
    void refresh(Collider& collider);
    Rigidbody* findOwner(const Collider& collider) const;
    void attach(Collider& collider);
    void detach(Collider& collider);
    void rebuildBody(Rigidbody& body);
    void removeFromWorld(Rigidbody& body);
    void rebuildCollider(Collider& collider);
    void updateColliderPose(Collider& collider);
    void syncBodyPoses();
    void syncTriggerFollowers();
    void syncJoints();
    void dropConstraint(Joint& joint);
    void applyForces(float dt);
    Vec3 velocityBeforeStep(const Collider& collider, const Vec3& worldPoint) const;
    void sweepKinematicBodies();
    void landKinematicBodies();
    void writeBack();
    void detectBreaks();
    // World directions along (linear) and about (angular) which the other, unbreakable joints of a breakable
    // joint's first body hold it.
    void heldDirections(const Joint& breakable, std::vector<Vec3>& linear, std::vector<Vec3>& angular) const;
    void collectContacts();
    // Static colliders near what moves join Bullet's world for this step.
    void reachStatics(float dt);
    void releaseAll();
    std::vector<RaycastHit> castRay(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                                    bool hitTriggers, const Rigidbody* exclude, bool nearestOnly);

    Scene& scene_;
    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<PhysicsDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<IslandSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<StaticSet> statics_;

    Vec3 gravity_{0, -9.81f, 0};
    int solverIterations_ = 10;
    float jointErp_ = 0.8f;
    std::array<std::uint32_t, kLayerCount> layerMasks_;

    // Everything in registration order (ids grow), so that results depend only on the inputs.
    std::uint64_t nextId_ = 1;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> carried_;   // on a body: looked at every step
    std::vector<Collider*> riders_;    // triggers riding on a body, with their own Bullet object
    std::vector<Collider*> changed_;   // static ones moved or changed since the last sync, in that order
    std::vector<Collider*> changing_;  // reused while changed_ is worked off
    std::vector<Joint*> joints_;
    std::vector<WheelCollider*> wheels_;
    bool handOverPending_ = false;  // objects left for another scene: hand their components over
    bool ownersDirty_ = false;
    bool aabbsDirty_ = true;
    bool wheelsCasting_ = false;
    ContactTracker tracker_;
};

}  // namespace engine
