/*
 * Mirrors a scene's bodies, colliders, joints and wheels into a Bullet world, steps that world and
 * carries the results back. Registration and setters mostly just record work: bodies and colliders
 * are marked dirty, static colliders are queued, and sync() later applies it all in a fixed order.
 * fixedStep() runs sync(), joints, wheels and forces, then the Bullet step, then writes poses
 * back, breaks joints and reports contacts. Ray casts call sync() too, so they see changes made
 * since the last step. Components are held by plain pointers, so each must be removed before it
 * goes away.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/IslandSolver.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsDispatcher.h"
#include "engine/physics/RayCollector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/StaticSet.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

using bullet::toBt;
using bullet::toQuat;
using bullet::toVec3;

namespace {

// Bullet objects point back at their component; the user index says which kind.
constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;
// Broadphase groups, so that pairs the rules would refuse (static with static, kinematic with static) are never
// even formed: dynamic bodies meet everything; kinematic bodies meet dynamic bodies and triggers; static solids
// meet dynamic bodies and triggers that ride on bodies; static triggers meet bodies and riding triggers.
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kStaticTriggerGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kRidingTriggerGroup = btBroadphaseProxy::CharacterFilter;
// Bullet forms a pair only when each side's mask contains the other side's group, so the masks
// have to agree. Two kinematic bodies never pair, because kKinematicMask lacks kKinematicGroup. A
// dynamic body accepts all groups, but still needs its own group in the other side's mask, which
// is why kDynamicGroup appears in each mask below.
constexpr int kDynamicMask = btBroadphaseProxy::AllFilter;
constexpr int kKinematicMask = kDynamicGroup | kStaticTriggerGroup | kRidingTriggerGroup;
constexpr int kStaticMask = kDynamicGroup | kRidingTriggerGroup;
constexpr int kStaticTriggerMask = kDynamicGroup | kKinematicGroup | kRidingTriggerGroup;
constexpr int kRidingTriggerMask = btBroadphaseProxy::AllFilter;

// m: contact points further apart than this do not count as touching.
constexpr float kContactSlop = 0.01f;
// m: rays are cut at this length so that an infinite distance stays finite for Bullet.
constexpr float kLongestRay = 1e6f;
// Static colliders join Bullet's world when a moving collider's bounds, grown by this much (m) and by two
// steps of its travel, reach them, and leave after this many steps out of reach.
constexpr float kReachMargin = 1.0f;
constexpr int kStaticLingerSteps = 25;

// Child shapes of compounds carry their collider, so the pair rules also hold between single colliders of
// bodies with several colliders.
bool childShapesMayCollide(const btCollisionShape* a, const btCollisionShape* b) {
    auto* ca = static_cast<const Collider*>(a->getUserPointer());
    auto* cb = static_cast<const Collider*>(b->getUserPointer());
    // A shape with no collider behind it, or whose collider is in no world, has no rules to ask,
    // so the pair is left to Bullet's ordinary tests.
    if (!ca || !cb || !ca->world()) return true;
    return ca->world()->pairAllowed(*ca, *cb);
}

// The part of v orthogonal to every direction in `held`.
Vec3 freePart(const Vec3& v, const std::vector<Vec3>& held) {
    // Builds an orthonormal basis of the held directions one by one, then takes each basis
    // direction out of v. With (1,0,0) and (1,1,0) held, the second is reduced to (0,1,0), and v =
    // (3,4,5) leaves (0,0,5). A direction that nearly repeats earlier ones has almost no length
    // left and is dropped, since normalising it would only amplify rounding. With nothing held, v
    // comes back whole.
    std::vector<Vec3> basis;
    for (const Vec3& h : held) {
        Vec3 e = h;
        for (const Vec3& b : basis) e -= b * glm::dot(e, b);
        if (glm::length(e) > 1e-3f) basis.push_back(glm::normalize(e));
    }
    Vec3 free = v;
    for (const Vec3& b : basis) free -= b * glm::dot(free, b);
    return free;
}

// Ids are handed out in rising order at registration, so sorting by them gives the same order on
// every run, which sorting by address would not.
bool byId(const Collider* a, const Collider* b) { return a->id() < b->id(); }

bool samePose(const Vec3& p1, const Quat& q1, const Vec3& p2, const Quat& q2) {
    return glm::length(p1 - p2) < 1e-6f && std::abs(math::dot(q1, q2)) > 1 - 1e-9f;
}

}  // namespace

// The parts are made in the order they need each other: the dispatcher takes the configuration,
// and the dynamics world takes plain pointers to all four parts, which must therefore outlive it.
PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene) {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<PhysicsDispatcher>(configuration_.get(), *this);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    // Islands whose joints hold bodies of very different mass (a light guide holding a heavy rail vehicle) are
    // solved directly, where iterative solving would need thousands of iterations; the rest iteratively.
    solver_ = std::make_unique<IslandSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          configuration_.get());
    dynamics_->setGravity(toBt(gravity_));
    statics_ = std::make_unique<StaticSet>(*dynamics_);
    // Static colliders keep their bounds until moved by code (updateColliderPose), saving work in big scenes.
    dynamics_->setForceUpdateAllAabbs(false);
    dynamics_->getSolverInfo().m_numIterations = solverIterations_;
    dynamics_->getSolverInfo().m_minimumSolverBatchSize = 1;  // small separate systems solve fastest
    layerMasks_.fill(kAllLayers);
    // These two hooks are global to Bullet, shared by all worlds in the process. Setting them
    // again for a second world does no harm, because the function finds the right world through
    // the collider and not through this object.
    gCompoundChildShapePairCallback = &childShapesMayCollide;
    gCompoundCompoundChildShapePairCallback = &childShapesMayCollide;
}

// Components whose object has already moved to another scene go to that scene's world first;
// otherwise releaseAll() would leave them registered nowhere.
PhysicsWorld::~PhysicsWorld() {
    handOverMovedComponents();
    releaseAll();
}

// Joints go first because a Bullet constraint refers to the rigid bodies it links, then the
// colliders' own objects, then the bodies. With world_ cleared, a later remove call on such a
// component returns at once. owner_ is set directly instead of through setOwner(), as the lists
// that one maintains are all cleared at the end.
void PhysicsWorld::releaseAll() {
    for (Joint* joint : joints_) {
        dropConstraint(*joint);
        joint->world_ = nullptr;
    }
    for (Collider* collider : colliders_) {
        if (collider->staticLeaf_) statics_->remove(*collider);
        else if (collider->object_) dynamics_->removeCollisionObject(collider->object_.get());
        collider->object_.reset();
        collider->attached_ = false;
        collider->owner_ = nullptr;
        collider->queued_ = false;
        collider->setStatic(false);
        collider->world_ = nullptr;
    }
    for (Rigidbody* body : bodies_) {
        removeFromWorld(*body);
        body->colliders_.clear();
        body->world_ = nullptr;
    }
    for (WheelCollider* wheel : wheels_) wheel->world_ = nullptr;
    joints_.clear();
    colliders_.clear();
    carried_.clear();
    riders_.clear();
    changed_.clear();
    bodies_.clear();
    wheels_.clear();
}

// ---------------------------------------------------------------- settings

void PhysicsWorld::setGravity(const Vec3& g) {
    gravity_ = g;
    dynamics_->setGravity(toBt(g));
    for (Rigidbody* body : bodies_) body->shapeDirty_ = true;  // each body's own gravity is set when rebuilt
}

void PhysicsWorld::setSolverIterations(int iterations) {
    solverIterations_ = std::max(1, iterations);
    dynamics_->getSolverInfo().m_numIterations = solverIterations_;
}

// The value is passed to Joint::build(), so changing it does not by itself rebuild a constraint
// that already stands.
void PhysicsWorld::setJointErp(float erp) { jointErp_ = std::clamp(erp, 0.0f, 1.0f); }

void PhysicsWorld::setLayerCollision(int layerA, int layerB, bool collide) {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
        Log::warning("Layer collision: layers must be 0 to 31");
        return;
    }
    // Both layers' masks are changed, which keeps the matrix symmetric and lets layersCollide()
    // read just one of them. Turning off layers 3 and 5 clears bit 5 in mask 3 and bit 3 in mask
    // 5.
    auto set = [collide](std::uint32_t& mask, int bit) { mask = collide ? (mask | (1u << bit)) : (mask & ~(1u << bit)); };
    set(layerMasks_[size_t(layerA)], layerB);
    set(layerMasks_[size_t(layerB)], layerA);
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
    // An unknown layer collides with everything. The test also keeps the array index and the shift
    // below within range.
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return true;
    return (layerMasks_[size_t(layerA)] & (1u << layerB)) != 0;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::addBody(Rigidbody& body) {
    // A body belongs to one world at a time: it must be removed from its old world before this
    // call has any effect.
    if (body.world_) return;
    body.world_ = this;
    body.id_ = nextId_++;
    bodies_.push_back(&body);
    btTransform pose = toBt(body.object().position(), body.object().rotation());
    // The Bullet body is made once and survives removeBody(), so a returning body skips this block
    // and only gets its pose and velocities set again below. It starts with an empty shape,
    // because its colliders are not known yet.
    if (!body.body_) {
        body.shape_ = std::make_unique<btEmptyShape>();
        // There is no motion state: poses are exchanged by hand in syncBodyPoses() and
        // writeBack().
        btRigidBody::btRigidBodyConstructionInfo info(body.mass_, nullptr, body.shape_.get());
        info.m_startWorldTransform = pose;
        body.body_ = std::make_unique<btRigidBody>(info);
        body.body_->setUserPointer(&body);
        body.body_->setUserIndex(kBodyTag);
    }
    body.body_->setWorldTransform(pose);
    body.body_->setInterpolationWorldTransform(pose);
    body.body_->setLinearVelocity(toBt(body.velocity_));
    body.body_->setAngularVelocity(toBt(body.angularVelocity_));
    body.poseVersion_ = body.object().transformVersion();
    // The body is not in Bullet's world yet. This flag makes the next sync() call rebuildBody(),
    // which adds it with its real shape and mass.
    body.shapeDirty_ = true;
    body.arriving_ = true;
    // Colliders on this object or below it may now belong to this body, so the owners are searched
    // again at the next sync().
    ownersDirty_ = true;
}

void PhysicsWorld::removeBody(Rigidbody& body) {
    if (body.world_ != this) return;
    body.staticReach_.reset();  // it names this world's colliders
    // Joints on the body rest until it is back, then hold the poses of that moment (destroyed, they stay inert:
    // see syncJoints).
    for (Joint* joint : joints_) {
        // Compares the bodies the constraint was built with, since those are the ones Bullet still
        // refers to, whatever the joint has been told to connect since.
        if (joint->builtOwn_ != &body && joint->builtConnected_ != &body) continue;
        dropConstraint(*joint);
        joint->recaptureWhenBuilt_ = true;
    }
    removeFromWorld(body);
    for (Collider* collider : colliders_) {
        if (collider->owner_ != &body) continue;
        if (collider->object_) dynamics_->removeCollisionObject(collider->object_.get());
        collider->object_.reset();
        collider->attached_ = false;
        setOwner(*collider, nullptr);
        collider->shapeDirty_ = true;
        queue(*collider);
    }
    body.colliders_.clear();
    // The velocities are saved in the component because addBody() sets them from there, so a body
    // that is taken out and put back keeps its motion.
    body.velocity_ = toVec3(body.body_->getLinearVelocity());
    body.angularVelocity_ = toVec3(body.body_->getAngularVelocity());
    std::erase(bodies_, &body);
    body.world_ = nullptr;
    ownersDirty_ = true;
}

void PhysicsWorld::bodyChanged(Rigidbody& body) { body.shapeDirty_ = true; }

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.world_) return;
    // world_ must be set before setOwner() and queue(), as both compare it with this world. No
    // shape is made here; the next sync() does that, through the queue for a static collider and
    // through carried_ for one on a body.
    collider.world_ = this;
    collider.id_ = nextId_++;
    collider.shapeDirty_ = true;
    colliders_.push_back(&collider);
    setOwner(collider, findOwner(collider));
    queue(collider);
}

void PhysicsWorld::removeCollider(Collider& collider) {
    if (collider.world_ != this) return;
    collider.staticReach_.reset();  // it names this world's colliders
    // Comes first, because it needs the old owner to take the collider out of that body's list and
    // compound.
    detach(collider);
    tracker_.forget(collider);
    std::erase(colliders_, &collider);
    setOwner(collider, nullptr);
    // setOwner() has just marked the collider static, since it has no owner and world_ still
    // points here. That mark has to be undone before the collider leaves.
    collider.setStatic(false);
    // A pointer left in the queue would be followed by the next sync() even if the collider no
    // longer existed.
    if (collider.queued_) std::erase(changed_, &collider);
    collider.queued_ = false;
    collider.world_ = nullptr;
    collider.shapeDirty_ = true;
}

// Only registers the joint. Its constraint is built by syncJoints() in a later fixedStep(), when
// the bodies it links have been brought up to date.
void PhysicsWorld::addJoint(Joint& joint) {
    if (joint.world_) return;
    joint.world_ = this;
    joint.id_ = nextId_++;
    joints_.push_back(&joint);
}

void PhysicsWorld::removeJoint(Joint& joint) {
    if (joint.world_ != this) return;
    dropConstraint(joint);
    std::erase(joints_, &joint);
    joint.world_ = nullptr;
}

void PhysicsWorld::addWheel(WheelCollider& wheel) {
    if (wheel.world_) return;
    wheel.world_ = this;
    wheel.id_ = nextId_++;
    wheels_.push_back(&wheel);
}

void PhysicsWorld::removeWheel(WheelCollider& wheel) {
    if (wheel.world_ != this) return;
    std::erase(wheels_, &wheel);
    wheel.world_ = nullptr;
}

// ---------------------------------------------------------------- structure

Rigidbody* PhysicsWorld::findOwner(const Collider& collider) const {
    // The nearest body wins, starting with the collider's own object and going up through its
    // parents. Bodies that are not registered in this world are passed over, so when the nearest
    // one is removed the collider falls to the next body above it, or becomes static.
    for (const Object* o = &collider.object(); o; o = o->parent())
        for (Rigidbody* body : o->getComponents<Rigidbody>())
            if (body->world_ == this) return body;
    return nullptr;
}

// The collider is detached while owner_ still names the old body, because detach() edits that
// body's list. Afterwards queue() takes it only if it has become static; with a new owner it is
// found through carried_ instead.
void PhysicsWorld::resolveOwners() {
    ownersDirty_ = false;
    for (Collider* collider : colliders_) {
        Rigidbody* owner = findOwner(*collider);
        if (owner == collider->owner_) continue;
        detach(*collider);
        setOwner(*collider, owner);
        collider->shapeDirty_ = true;
        queue(*collider);
    }
}

void PhysicsWorld::setOwner(Collider& collider, Rigidbody* owner) {
    // carried_ changes only when a collider gains its first owner or loses its last; passing from
    // one body to another leaves its place alone. Inserting by id keeps the list in registration
    // order.
    bool wasCarried = collider.owner_ != nullptr;
    collider.owner_ = owner;
    if (wasCarried != (owner != nullptr)) {
        if (owner)
            carried_.insert(std::upper_bound(carried_.begin(), carried_.end(), &collider, byId), &collider);
        else
            std::erase(carried_, &collider);
    }
    // A static collider is looked at only when it or an ancestor moves; those on bodies are looked at each step.
    collider.setStatic(owner == nullptr && collider.world_ == this);
}

void PhysicsWorld::queue(Collider& collider) {
    // Colliders on bodies are refreshed at each sync() anyway, so only static ones wait in the
    // queue. queued_ keeps a collider from being listed twice.
    if (collider.queued_ || collider.owner_ || collider.world_ != this) return;
    collider.queued_ = true;
    changed_.push_back(&collider);
}

void PhysicsWorld::colliderChanged(Collider& collider) { queue(collider); }

// A collider is present in Bullet in one of two ways: with an object of its own (static colliders
// and triggers) or as a child of its body's compound (solid colliders on bodies). The shape itself
// stays alive in shape_ until attach() replaces it, by which time Bullet no longer refers to it.
void PhysicsWorld::detach(Collider& collider) {
    if (collider.object_) {
        if (collider.staticLeaf_)
            statics_->remove(collider);
        else
            dynamics_->removeCollisionObject(collider.object_.get());
        collider.object_.reset();
        std::erase(riders_, &collider);
    } else if (collider.attached_ && collider.owner_) {
        auto& list = collider.owner_->colliders_;
        list.erase(std::remove(list.begin(), list.end(), &collider), list.end());
        // Rebuilt at once: the old compound must not keep pointing at this collider's shape.
        rebuildBody(*collider.owner_);
    }
    collider.attached_ = false;
    aabbsDirty_ = true;
}

void PhysicsWorld::attach(Collider& collider) {
    Rigidbody* owner = collider.owner_;
    // Only a dynamic body counts as moving. A kinematic one does not, so a mesh collider on it may
    // keep its triangles instead of a hull.
    bool moving = owner && !owner->isKinematic_;
    Vec3 scale = collider.object().lossyScale();
    collider.shape_.reset();
    collider.shape_ = collider.createShape(scale, moving);
    collider.builtScale_ = scale;
    collider.builtMoving_ = moving;
    collider.shapeDirty_ = false;
    // With no shape the collider stays unattached and is no longer dirty, so it is not tried again
    // until something marks it dirty or shapeOutdated() says so.
    if (!collider.shape_) return;
    collider.shape_->setUserPointer(&collider);
    collider.poseVersion_ = 0;
    // Called before attached_ is set and before an object exists, so for a collider on a body it
    // does no more than store the offset from that body, which the code below and rebuildBody()
    // use.
    updateColliderPose(collider);
    collider.attached_ = true;
    aabbsDirty_ = true;
    if (owner && !collider.isTrigger_) {
        auto& list = owner->colliders_;
        // The list is kept in id order. rebuildBody() adds the children in list order, so a
        // collider's index here is also its child index in the compound, which
        // updateColliderPose() relies on.
        auto at = std::find_if(list.begin(), list.end(), [&collider](Collider* c) { return c->id_ > collider.id_; });
        list.insert(at, &collider);
        // The compound is not touched here: sync() rebuilds dirty bodies after all colliders, so
        // several new colliders on one body cost a single rebuild.
        owner->shapeDirty_ = true;
        return;
    }
    collider.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *collider.object_;
    object.setCollisionShape(collider.shape_.get());
    object.setUserPointer(&collider);
    object.setUserIndex(kColliderTag);
    btTransform pose = owner ? owner->body_->getWorldTransform() * toBt(collider.offsetPosition_, collider.offsetRotation_)
                             : toBt(collider.worldCenter(), collider.object().rotation());
    object.setWorldTransform(pose);
    // Static objects rest like Bullet's own static bodies; those following a body stay awake to be updated.
    object.setActivationState(owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // A trigger riding on a body goes straight into Bullet's world. Static triggers and static
    // solids are handed to the StaticSet with their group and mask, and wait there until something
    // comes within reach. The no-response flag on triggers lets contacts be found without pushing
    // anything.
    if (collider.isTrigger_ && owner) {
        object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
        dynamics_->addCollisionObject(&object, kRidingTriggerGroup, kRidingTriggerMask);
        riders_.insert(std::upper_bound(riders_.begin(), riders_.end(), &collider, byId), &collider);
    } else if (collider.isTrigger_) {
        object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
        statics_->add(collider, kStaticTriggerGroup, kStaticTriggerMask);
    } else {
        object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        statics_->add(collider, kStaticGroup, kStaticMask);
    }
}

void PhysicsWorld::rebuildCollider(Collider& collider) {
    detach(collider);
    attach(collider);
}

void PhysicsWorld::removeFromWorld(Rigidbody& body) {
    if (!body.inWorld_) return;
    dynamics_->removeRigidBody(body.body_.get());
    body.inWorld_ = false;
}

// The body is taken out and added again, because Bullet fixes the group and mask when a body is
// added, and these differ between kinematic and dynamic bodies.
void PhysicsWorld::rebuildBody(Rigidbody& body) {
    removeFromWorld(body);
    std::unique_ptr<btCollisionShape> shape;
    if (body.colliders_.empty()) {
        shape = std::make_unique<btEmptyShape>();
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, int(body.colliders_.size()));
        for (Collider* c : body.colliders_)
            compound->addChildShape(toBt(c->offsetPosition_, c->offsetRotation_), c->shape_.get());
        shape = std::move(compound);
    }
    // Bullet is pointed at the new shape first; the assignment after it frees the old one.
    body.body_->setCollisionShape(shape.get());
    body.shape_ = std::move(shape);
    body.applyMassProperties();
    if (body.isKinematic_)
        dynamics_->addRigidBody(body.body_.get(), kKinematicGroup, kKinematicMask);
    else
        dynamics_->addRigidBody(body.body_.get(), kDynamicGroup, kDynamicMask);
    // Gravity is set after addRigidBody(), which would otherwise overwrite it with the world's,
    // and after the mass properties, because Bullet stores gravity as a force worked out from the
    // mass at the time of the call. The flag keeps later changes of the world's gravity away from
    // bodies that do not use it.
    int flags = body.body_->getFlags();
    if (body.useGravity_) {
        body.body_->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        body.body_->setGravity(toBt(gravity_));
    } else {
        body.body_->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        body.body_->setGravity(btVector3(0, 0, 0));
    }
    // Bodies never sleep, but one that nothing can touch and that only ever jumps where code puts it (a guide)
    // has nothing for Bullet to update: asleep, it keeps out of the broadphase's per-step work.
    bool inert = body.isKinematic_ && body.teleports_ && body.colliders_.empty();
    // Forced, because the ordinary setter refuses to leave DISABLE_DEACTIVATION, so a body that
    // becomes inert would never fall asleep.
    body.body_->forceActivationState(inert ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    body.inWorld_ = true;
    body.shapeDirty_ = false;
    aabbsDirty_ = true;
}

void PhysicsWorld::updateColliderPose(Collider& collider) {
    Object& o = collider.object();
    collider.poseVersion_ = o.transformVersion();
    Vec3 position = collider.worldCenter();
    Quat rotation = o.rotation();
    Rigidbody* owner = collider.owner_;
    if (!owner) {
        if (collider.object_ && collider.staticLeaf_) {
            collider.object_->setWorldTransform(toBt(position, rotation));
            statics_->moved(collider);
        }
        return;
    }
    // The offset is the collider's pose seen from the body. With the body at (10,0,0) turned 90
    // degrees about y and the collider's centre at (10,0,-2), the offset is (2,0,0). Both poses
    // come from the scene objects and not from Bullet, whose body may not have been given its new
    // pose yet.
    Quat bodyRotation = owner->object().rotation();
    Quat inverse = glm::inverse(bodyRotation);
    Vec3 offsetPosition = inverse * (position - owner->object().position());
    Quat offsetRotation = inverse * rotation;
    if (samePose(offsetPosition, offsetRotation, collider.offsetPosition_, collider.offsetRotation_)) return;
    collider.offsetPosition_ = offsetPosition;
    collider.offsetRotation_ = offsetRotation;
    // A collider with an object of its own is no child of the compound; the stored offset is all
    // it needs, and syncTriggerFollowers() applies it.
    if (!collider.attached_ || collider.object_) return;
    auto& list = owner->colliders_;
    auto index = int(std::find(list.begin(), list.end(), &collider) - list.begin());
    // A dirty body is about to get a new compound, and until then its list may no longer match the
    // old compound's child indices.
    if (!owner->shapeDirty_ && index < int(list.size()))
        static_cast<btCompoundShape*>(owner->shape_.get())->updateChildTransform(index, toBt(offsetPosition, offsetRotation), true);
    aabbsDirty_ = true;
}

template <class T>
std::vector<T*> PhysicsWorld::movedAway(const std::vector<T*>& components) const {
    // The result is a separate list because the caller removes components from the world's own
    // lists while walking it.
    std::vector<T*> out;
    for (T* c : components)
        if (&c->scene() != &scene_) out.push_back(c);
    return out;
}

void PhysicsWorld::handOverMovedComponents() {
    // Objects kept across scene loads change scene; their components follow them into that scene's world.
    for (Rigidbody* b : movedAway(bodies_)) {
        // Bodies move before colliders, so that addCollider() in the new world already finds the
        // owner registered there.
        removeBody(*b);
        b->scene().system<PhysicsWorld>().addBody(*b);
    }
    for (Collider* c : movedAway(colliders_)) {
        removeCollider(*c);
        c->scene().system<PhysicsWorld>().addCollider(*c);
    }
    for (Joint* j : movedAway(joints_)) {
        removeJoint(*j);
        j->scene().system<PhysicsWorld>().addJoint(*j);
    }
    for (WheelCollider* w : movedAway(wheels_)) {
        removeWheel(*w);
        w->scene().system<PhysicsWorld>().addWheel(*w);
    }
}

// Only leaves a note. The components are handed over at the next sync(), or when this world is
// destroyed.
void PhysicsWorld::objectsLeft() { handOverPending_ = true; }

void PhysicsWorld::refresh(Collider& c) {
    bool moved = c.object().transformVersion() != c.poseVersion_;
    bool moving = c.owner_ && !c.owner_->isKinematic_;
    // A shape has the scale built in, so a change of scale needs a new shape, while a mere move
    // only needs a new pose.
    if (moved && c.attached_ && c.object().lossyScale() != c.builtScale_) c.shapeDirty_ = true;
    // The body has switched between dynamic and kinematic, and the right kind of shape may differ,
    // such as a hull against plain triangles.
    if (c.attached_ && moving != c.builtMoving_) c.shapeDirty_ = true;
    if (c.shapeDirty_ || c.shapeOutdated())
        rebuildCollider(c);
    else if (moved)
        updateColliderPose(c);
}

void PhysicsWorld::sync() {
    if (handOverPending_) {
        handOverPending_ = false;
        handOverMovedComponents();
    }
    // Owners are settled before the colliders are refreshed, because the owner decides the kind of
    // shape and where it is attached. Bodies come after the colliders, which may mark them dirty,
    // and triggers come last, as they take their pose from the Bullet bodies.
    if (ownersDirty_) resolveOwners();
    // Colliders on bodies may move with them at any time; static ones only when they said so.
    for (Collider* c : carried_) refresh(*c);
    while (!changed_.empty()) {
        // The swap leaves changed_ empty, so a collider queued while this batch is refreshed lands
        // in the next round instead of altering the list being walked. queued_ is cleared before
        // refresh() for the same reason: the collider may then be queued again.
        std::swap(changed_, changing_);
        std::sort(changing_.begin(), changing_.end(), byId);  // registration order, as for the others
        for (Collider* c : changing_) {
            c->queued_ = false;
            refresh(*c);
        }
        changing_.clear();
    }
    for (Rigidbody* body : bodies_)
        if (body->shapeDirty_) rebuildBody(*body);
    syncBodyPoses();
    syncTriggerFollowers();
}

void PhysicsWorld::syncBodyPoses() {
    for (Rigidbody* body : bodies_) {
        unsigned version = body->object().transformVersion();
        // writeBack() stores the version after each step, so a different one means that code has
        // moved the object since.
        if (version == body->poseVersion_) continue;
        btTransform pose = toBt(body->object().position(), body->object().rotation());
        // A kinematic body travels from where the last step left it; one that has not been stepped yet was
        // nowhere before and simply appears where it is put, as does one that teleports.
        if (body->isKinematic_ && !body->kinematicMoved_ && !body->arriving_ && !body->teleports_) {
            // Recorded only for the first move since the last step. If a guide at x = 0 is put at
            // 1, a ray cast syncs, and it is then put at 3, the step still sweeps it from 0 to 3.
            const btTransform& from = body->body_->getWorldTransform();
            body->kinematicFromPosition_ = toVec3(from.getOrigin());
            body->kinematicFromRotation_ = toQuat(from.getRotation());
            body->kinematicMoved_ = true;
        }
        body->body_->setWorldTransform(pose);
        body->body_->setInterpolationWorldTransform(pose);
        body->poseVersion_ = version;
        aabbsDirty_ = true;
    }
}

void PhysicsWorld::syncTriggerFollowers() {
    for (Collider* collider : riders_) {
        collider->object_->setWorldTransform(collider->owner_->body_->getWorldTransform() *
                                             toBt(collider->offsetPosition_, collider->offsetRotation_));
        aabbsDirty_ = true;
    }
}

// ---------------------------------------------------------------- joints

void PhysicsWorld::dropConstraint(Joint& joint) {
    if (!joint.constraint_) return;
    // Bullet's world keeps a plain pointer to the constraint, so it is taken out before the joint
    // lets go of it.
    dynamics_->removeConstraint(joint.constraint_.get());
    joint.release();
}

void PhysicsWorld::syncJoints() {
    for (Joint* joint : joints_) {
        Joint& j = *joint;
        if (j.broken_ || j.orphaned_) continue;
        if (j.constraint_ && !j.builtMovable()) {
            // Both bodies stopped moving under the solver: nothing to hold until one moves again, from that pose.
            dropConstraint(j);
            j.recaptureWhenBuilt_ = true;
            continue;
        }
        // The usual case: the constraint stands and nobody asked for a new capture, so only its
        // limits and connected anchor are brought up to date.
        if (j.constraint_ && !j.captureRequested_) {
            j.applyLimits();
            j.updateConnectedAnchor();
            continue;
        }
        // A constraint that can take new frames in place is kept; the cases below drop it and
        // start over.
        if (j.canRefresh()) {
            j.refreshFrames();
            j.applyLimits();
            continue;
        }
        dropConstraint(j);
        // connectedToBody_ remembers that there was a body at the other end. Without this check
        // the missing body would look like a joint fixed to the world, and the joint would hold
        // its own body in place.
        if (j.connectedToBody_ && !j.connectedBody_) {
            j.orphaned_ = true;  // the connected body was destroyed
            continue;
        }
        if (j.ownBody() && !j.movable()) {
            j.recaptureWhenBuilt_ = true;  // holds nothing until a side can move, then the poses of that moment
            continue;
        }
        // A joint that has rested captures the present poses first. It waits until the connected
        // body, if there is one, is in this world as well.
        if (j.recaptureWhenBuilt_ && j.ownBody() && j.movable() && (!j.connectedBody_ || j.connectedBody_->world() == this)) {
            j.capture();
            j.recaptureWhenBuilt_ = false;
        }
        // Bullet's second argument means the opposite of enableCollision: true stops the linked
        // bodies from colliding with each other.
        if (j.build(jointErp_)) dynamics_->addConstraint(j.constraint_.get(), !j.enableCollision);
    }
}

void PhysicsWorld::heldDirections(const Joint& breakable, std::vector<Vec3>& linear, std::vector<Vec3>& angular) const {
    for (Joint* other : joints_) {
        // Joints with feedback are breakable themselves, so they do not count as holding anything.
        if (other == &breakable || !other->constraint_ || other->feedback_) continue;
        // Only joints on the breakable joint's own body count, whichever end of them it is. Those
        // that touch just its connected body are left out.
        if (other->builtOwn_ != breakable.builtOwn_ && other->builtConnected_ != breakable.builtOwn_) continue;
        other->heldAxes(linear, angular);
    }
}

void PhysicsWorld::detectBreaks() {
    // Broken joints are gathered first and handled afterwards, because the callbacks may destroy
    // joints and so change joints_. The references turn empty when their target is destroyed.
    std::vector<Ref<Joint>> broken;
    std::vector<Vec3> linear, angular;
    for (Joint* joint : joints_) {
        if (!joint->feedback_ || !joint->constraint_) continue;
        joint->readFeedback();
        // How a solver splits a load that several joints hold is arbitrary, so a breakable joint is judged only
        // by what it holds along the directions its body's unbreakable joints leave free.
        linear.clear();
        angular.clear();
        heldDirections(*joint, linear, angular);
        // With an unbreakable joint holding x, a force of (500,0,30) counts as 30, so a breakForce
        // of 100 is not exceeded. The comparison is strict: a load equal to the limit holds, and
        // an infinite limit never breaks.
        if (glm::length(freePart(joint->lastForce_, linear)) > joint->breakForce ||
            glm::length(freePart(joint->lastTorque_, angular)) > joint->breakTorque)
            broken.emplace_back(joint);
    }
    for (Ref<Joint>& ref : broken) {
        if (!ref) continue;  // destroyed by an earlier break's callback
        Joint& joint = *ref;
        // Listeners are told the whole force, including the part along held directions that was
        // left out of the judgement.
        float force = glm::length(joint.lastForce_);
        dropConstraint(joint);
        joint.broken_ = true;
        // The list is copied because a callback may add or destroy components on this very object.
        std::vector<Ref<Behaviour>> targets;
        for (auto& b : joint.object().components()) targets.emplace_back(b.get());
        for (auto& t : targets)
            if (t && t->isActiveAndEnabled()) t->onJointBreak(force);
        if (ref) scene_.destroy(ref.get());
    }
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::applyForces(float dt) {
    for (Rigidbody* body : bodies_) {
        btRigidBody& bt = *body->body_;
        body->applyPending(dt);
        // Taken after the pending forces have been applied and before Bullet solves the contacts.
        // By the time contacts are collected the bodies have already bounced, so
        // velocityBeforeStep() works from these copies.
        body->velocityBeforeStep_ = toVec3(bt.getLinearVelocity());
        body->angularVelocityBeforeStep_ = toVec3(bt.getAngularVelocity());
    }
}

void PhysicsWorld::fixedStep(float dt) {
    if (dt <= 0) return;
    sync();
    syncJoints();
    wheelsCasting_ = true;  // nothing moves between the sync above and the wheels' rays
    for (WheelCollider* wheel : wheels_) wheel->simulate(dt);
    wheelsCasting_ = false;
    applyForces(dt);
    // Must follow applyForces(), to use the velocities it leaves, and come before
    // sweepKinematicBodies(), since reachStatics() expects moved kinematic bodies at their target
    // pose.
    reachStatics(dt);
    sweepKinematicBodies();
    // With zero substeps Bullet makes exactly one step of length dt and keeps no left-over time of
    // its own; the caller decides the pace.
    dynamics_->stepSimulation(dt, 0, dt);
    landKinematicBodies();
    aabbsDirty_ = false;
    writeBack();
    detectBreaks();
    collectContacts();
    tracker_.dispatch();
    statics_->endStep(kStaticLingerSteps);
}

void PhysicsWorld::reachStatics(float dt) {
    auto reachFrom = [&](const btCollisionObject& o, const Vec3& velocity, std::shared_ptr<StaticReach>& last) {
        btVector3 min, max;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), min, max);
        // At 10 m/s and dt = 0.02 the bounds grow by 1 + 2 * 10 * 0.02 = 1.4 m on each side. A
        // kinematic body moved 3 m by code gets 7 m, whatever dt is, which covers the whole way
        // back to its start.
        float grow = kReachMargin + 2 * glm::length(velocity) * dt;
        btVector3 margin(grow, grow, grow);
        if (!last) last = std::make_shared<StaticReach>();
        statics_->reach(min - margin, max + margin, *last);
    };
    for (Rigidbody* body : bodies_) {
        if (body->colliders_.empty() || !body->inWorld_) continue;
        Vec3 velocity = toVec3(body->body_->getLinearVelocity());
        // A kinematic body moved by code travels from where it was: reach along the way.
        if (body->kinematicMoved_)
            velocity = (body->object().position() - body->kinematicFromPosition_) / std::max(dt, 1e-6f);
        reachFrom(*body->body_, velocity, body->staticReach_);
    }
    for (Collider* c : riders_) reachFrom(*c->object_, c->owner_->velocity(), c->staticReach_);
}

void PhysicsWorld::sweepKinematicBodies() {
    // Bullet derives a kinematic body's velocity from its interpolation pose to its pose. The body starts the
    // step where it was, with a previous pose mirrored about it, so that it moves towards its new pose.
    for (Rigidbody* body : bodies_) {
        // A body that was moved while kinematic and has since become dynamic must not be swept;
        // the solver moves it now.
        if (!body->isKinematic_) body->kinematicMoved_ = false;
        if (!body->kinematicMoved_) continue;
        btTransform target = body->body_->getWorldTransform();
        btTransform from = toBt(body->kinematicFromPosition_, body->kinematicFromRotation_);
        // From x = 2 to a target at 5 the mirrored pose is 2 * 2 - 5 = -1, so Bullet sees the same
        // 3 m between previous and present pose. Rotation works alike: from 10 to 30 degrees about
        // one axis gives 10 - 30 + 10 = -10 degrees.
        btTransform behind(from.getRotation() * target.getRotation().inverse() * from.getRotation(),
                           from.getOrigin() * 2 - target.getOrigin());
        body->body_->setWorldTransform(from);
        body->body_->setInterpolationWorldTransform(behind);
    }
}

// Bullet does not move kinematic bodies itself, so without this they would stay at the start pose,
// and syncBodyPoses() would not notice, because their objects have not moved since. Setting both
// poses alike also leaves no velocity over for the next step.
void PhysicsWorld::landKinematicBodies() {
    for (Rigidbody* body : bodies_) {
        if (!body->kinematicMoved_) continue;
        btTransform target = toBt(body->object().position(), body->object().rotation());
        body->body_->setWorldTransform(target);
        body->body_->setInterpolationWorldTransform(target);
        body->kinematicMoved_ = false;
    }
}

void PhysicsWorld::writeBack() {
    for (Rigidbody* body : bodies_) {
        // Code owns the pose of a kinematic body, so it is never overwritten from Bullet.
        if (body->isKinematic_) continue;
        const btTransform& pose = body->body_->getWorldTransform();
        body->object().setPositionAndRotation(toVec3(pose.getOrigin()), toQuat(pose.getRotation()));
    }
    // Only moves made by code after this point count as teleports.
    for (Rigidbody* body : bodies_) {
        // Read in a second pass, once all objects stand in place, because placing one object can
        // also move those below it and change their versions.
        body->poseVersion_ = body->object().transformVersion();
        body->arriving_ = false;
    }
    for (Collider* collider : carried_)
        if (collider->attached_) collider->poseVersion_ = collider->object().transformVersion();
}

// The velocity of a point is the body's own plus spin cross arm. Spinning at (0,2,0) rad/s, a
// point 3 m along x from the origin adds (0,0,-6) m/s. A static collider has none.
Vec3 PhysicsWorld::velocityBeforeStep(const Collider& collider, const Vec3& worldPoint) const {
    const Rigidbody* body = collider.owner_;
    if (!body) return Vec3(0);
    Vec3 origin = toVec3(body->body_->getWorldTransform().getOrigin());
    return body->velocityBeforeStep_ + glm::cross(body->angularVelocityBeforeStep_, worldPoint - origin);
}

void PhysicsWorld::collectContacts() {
    tracker_.beginStep();
    int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            Collider* a = colliderOf(*m->getBody0(), p.m_index0, toVec3(p.getPositionWorldOnA()));
            Collider* b = colliderOf(*m->getBody1(), p.m_index1, toVec3(p.getPositionWorldOnB()));
            // The pair is checked again per collider: Bullet works on whole bodies, and
            // objectsMayCollide() lets two bodies through as soon as one pair of their colliders
            // is allowed.
            if (!a || !b || !pairAllowed(*a, *b)) continue;
            float distance = p.getDistance();
            if (a->isTrigger_ || b->isTrigger_) {
                // Triggers need real penetration, while solids also count as touching across a
                // small gap: 0.005 m apart is a contact for solids but no overlap for a trigger.
                if (distance < 0) tracker_.addOverlap(*a, *b);
                continue;
            }
            if (distance > kContactSlop) continue;
            Vec3 point = toVec3(p.getPositionWorldOnB());
            // Velocity of b minus that of a, which matches the normal, as that points from b
            // towards a.
            Vec3 relative = velocityBeforeStep(*b, point) - velocityBeforeStep(*a, point);
            tracker_.addContact(*a, *b, point, toVec3(p.m_normalWorldOnB), distance, relative);
        }
    }
}

// ---------------------------------------------------------------- pair rules and lookups

bool PhysicsWorld::pairAllowed(const Collider& a, const Collider& b) const {
    // Colliders of one body never meet each other, and a trigger needs a body on at least one
    // side. Two static solids are not refused here; the broadphase masks already keep them from
    // forming a pair.
    if (&a == &b || !a.world_ || !b.world_) return false;
    if (a.owner_ && a.owner_ == b.owner_) return false;
    if ((a.isTrigger_ || b.isTrigger_) && !a.owner_ && !b.owner_) return false;
    if (!layersCollide(a.object().layer(), b.object().layer())) return false;
    return !a.isIgnoring(b);
}

bool PhysicsWorld::objectsMayCollide(const btCollisionObject& a, const btCollisionObject& b) const {
    // The colliders behind each object: itself, or the body's shape children.
    auto each = [](const btCollisionObject& o, auto&& fn) {
        if (o.getUserIndex() == kColliderTag) return fn(*static_cast<const Collider*>(o.getUserPointer()));
        if (o.getUserIndex() == kBodyTag)
            for (const Collider* c : static_cast<const Rigidbody*>(o.getUserPointer())->colliders_)
                if (fn(*c)) return true;
        return false;
    };
    // True as soon as one allowed pair is found. A body without colliders, or an object with
    // neither tag, gives false.
    return each(a, [&](const Collider& x) { return each(b, [&](const Collider& y) { return pairAllowed(x, y); }); });
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject& object, int index, const Vec3& worldPoint) const {
    // Such an object has a single collider, so the index is not needed. For a body, the index and
    // the point are both passed on to pick the right child.
    if (object.getUserIndex() == kColliderTag) return static_cast<Collider*>(object.getUserPointer());
    if (object.getUserIndex() != kBodyTag) return nullptr;
    auto* body = static_cast<Rigidbody*>(object.getUserPointer());
    return body->colliders_.empty() ? nullptr : body->colliderAtChild(index, worldPoint);
}

// A trigger riding on a body gives that body, and a static collider gives nullptr.
Rigidbody* PhysicsWorld::bodyOf(const btCollisionObject& object) const {
    if (object.getUserIndex() == kBodyTag) return static_cast<Rigidbody*>(object.getUserPointer());
    if (object.getUserIndex() == kColliderTag) return static_cast<Collider*>(object.getUserPointer())->owner_;
    return nullptr;
}

// ---------------------------------------------------------------- ray casts

std::vector<RaycastHit> PhysicsWorld::castRay(const Vec3& origin, const Vec3& direction, float maxDistance,
                                              std::uint32_t layerMask, bool hitTriggers, const Rigidbody* exclude,
                                              bool nearestOnly) {
    // Written as a negated test so that a NaN distance is refused too.
    if (glm::length(direction) < 1e-9f || !(maxDistance > 0)) return {};
    // The wheels cast right after fixedStep() has synced, so a sync for each of their rays would
    // be wasted work.
    if (!wheelsCasting_) sync();
    // The ray test finds its candidates by their stored bounds, so an object moved since these
    // were last updated could be missed.
    if (aabbsDirty_) dynamics_->updateAabbs();
    aabbsDirty_ = false;
    // The direction is normalised so that maxDistance is in metres whatever its length. An
    // infinite distance becomes 1e6 m.
    Vec3 to = origin + glm::normalize(direction) * std::min(maxDistance, kLongestRay);
    // Static colliders may be out of Bullet's world, so those along the ray have to be brought
    // within reach before the test below.
    statics_->reachAlong(toBt(origin), toBt(to));
    RayCollector collector(*this, origin, to, nearestOnly);
    collector.layerMask = layerMask;
    collector.hitTriggers = hitTriggers;
    collector.excludeBody = exclude;
    dynamics_->rayTest(toBt(origin), toBt(to), collector);
    return collector.hits();
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 std::uint32_t layerMask, bool hitTriggers) {
    return castRay(origin, direction, maxDistance, layerMask, hitTriggers, nullptr, false);
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           std::uint32_t layerMask, bool hitTriggers, const Rigidbody* exclude) {
    auto hits = castRay(origin, direction, maxDistance, layerMask, hitTriggers, exclude, true);
    // On a miss, hit keeps whatever the caller had in it.
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

}  // namespace engine
