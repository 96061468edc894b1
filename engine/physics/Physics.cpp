/*
 * Static entry points that look up the active scene's physics world on each call, so no world is
 * held across a scene change; the two functions for collider pairs go to the first collider
 * instead.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsWorld& Physics::world() { return Runtime::current().activeScene().system<PhysicsWorld>(); }

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      std::uint32_t layerMask, bool hitTriggers) {
    return world().raycast(origin, direction, maxDistance, hit, layerMask, hitTriggers);
}

std::vector<RaycastHit> Physics::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            std::uint32_t layerMask, bool hitTriggers) {
    return world().raycastAll(origin, direction, maxDistance, layerMask, hitTriggers);
}

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) { a.setIgnoring(b, ignore); }

bool Physics::getIgnoreCollision(const Collider& a, const Collider& b) { return a.isIgnoring(b); }

// The world stores which layers collide, so the flag is inverted here and again in the getter.
void Physics::ignoreLayerCollision(int layerA, int layerB, bool ignore) { world().setLayerCollision(layerA, layerB, !ignore); }

// The world answers true for layers outside 0 to 31, so this returns false for them.
bool Physics::getIgnoreLayerCollision(int layerA, int layerB) { return !world().layersCollide(layerA, layerB); }

Vec3 Physics::gravity() { return world().gravity(); }

void Physics::setGravity(const Vec3& metresPerSecondSquared) { world().setGravity(metresPerSecondSquared); }

}  // namespace engine
