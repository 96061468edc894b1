/*
 * Turns what Bullet reports along a ray into engine hits, with one entry per collider. Bullet asks
 * needsCollision about a candidate object, then passes its hits to addSingleResult, which finds
 * the collider, filters it and returns how far along the ray Bullet should still look. The public
 * filter fields are read during the cast, so set them before it starts, and call hits() after it.
 */
#include "engine/physics/RayCollector.h"

#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/Object.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::toVec3;

RayCollector::RayCollector(const PhysicsWorld& world, const Vec3& from, const Vec3& to, bool nearestOnly)
    : world_(world), from_(from), to_(to), nearestOnly_(nearestOnly) {
    // The default sub-simplex cast loses centimetres against large boxes; GJK stays exact.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
}

// Replaces Bullet's own group and mask test, so layers are judged later, per collider, in
// accepts().
bool RayCollector::needsCollision(btBroadphaseProxy* proxy) const {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return !excludeBody || world_.bodyOf(*object) != excludeBody;
}

bool RayCollector::accepts(const Collider& collider) const {
    if (collider.isTrigger() && !hitTriggers) return false;
    int layer = collider.object().layer();
    // The range test comes first because shifting by a negative count is undefined.
    return layer >= 0 && layer < kLayerCount && (layerMask & (1u << layer)) != 0;
}

btScalar RayCollector::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
    float fraction = result.m_hitFraction;
    Vec3 point = from_ + (to_ - from_) * fraction;
    // Inside a compound the child number arrives as the triangle index (part -1).
    int child = result.m_localShapeInfo && result.m_localShapeInfo->m_shapePart < 0 ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* collider = world_.colliderOf(*result.m_collisionObject, child, point);
    // A rejected hit leaves the fraction alone, so an ignored trigger in front does not hide the
    // wall behind it.
    if (!collider || !accepts(*collider)) return m_closestHitFraction;

    Vec3 normal = toVec3(normalInWorldSpace ? result.m_hitNormalLocal
                                            : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal);
    if (glm::length(normal) > 0) normal = glm::normalize(normal);
    RaycastHit hit{collider, &collider->object(), collider->attachedRigidbody(), point, normal,
                   glm::length(to_ - from_) * fraction};
    auto same = std::find_if(hits_.begin(), hits_.end(), [collider](const RaycastHit& h) { return h.collider == collider; });
    if (same == hits_.end())
        hits_.push_back(hit);
    else if (hit.distance < same->distance)
        *same = hit;
    m_collisionObject = result.m_collisionObject;
    // Shortens the ray to this hit; otherwise the fraction stays put and farther colliders are
    // still reported.
    if (nearestOnly_) m_closestHitFraction = fraction;
    return m_closestHitFraction;
}

std::vector<RaycastHit> RayCollector::hits() const {
    std::vector<RaycastHit> sorted = hits_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // A hit at 4 m followed by another collider's at 3 m leaves both stored, so only the first
    // after sorting is kept.
    if (nearestOnly_ && sorted.size() > 1) sorted.resize(1);
    return sorted;
}

}  // namespace engine
