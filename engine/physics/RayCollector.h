#pragma once
// engine::RayCollector — gathers a ray's hits against the engine's colliders: the nearest only, or the nearest
// hit of each collider. Skips colliders outside the layer mask, triggers when asked, and one body's colliders.
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld;

class RayCollector : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const PhysicsWorld& world, const Vec3& from, const Vec3& to, bool nearestOnly);

    std::uint32_t layerMask = kAllLayers;
    bool hitTriggers = true;
    const Rigidbody* excludeBody = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;
    // Hits sorted by distance (one per collider).
    std::vector<RaycastHit> hits() const;

private:
    bool accepts(const Collider& collider) const;

    const PhysicsWorld& world_;
    Vec3 from_, to_;
    bool nearestOnly_;
    std::vector<RaycastHit> hits_;
};

}  // namespace engine
