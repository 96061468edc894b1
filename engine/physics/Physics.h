#pragma once
// engine::Physics — scene-wide physics queries and settings. Everything acts on the physics world of the
// active scene (Runtime::current().activeScene()), except ignoreCollision, which acts on the two colliders.
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class PhysicsWorld;

class Physics {
public:
    static PhysicsWorld& world();

    // Nearest hit along the ray within maxDistance (m); false when nothing is hit. Trigger colliders are hit
    // unless hitTriggers is false. `direction` need not be normalised.
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                        std::uint32_t layerMask = kAllLayers, bool hitTriggers = true);
    // Every collider hit (its nearest hit), sorted by distance.
    static std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                              std::uint32_t layerMask = kAllLayers, bool hitTriggers = true);

    // An ignored pair neither collides nor produces trigger events; ending the ignoring lets them collide again.
    static void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool getIgnoreCollision(const Collider& a, const Collider& b);
    // The layer collision matrix of the active scene's world.
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool getIgnoreLayerCollision(int layerA, int layerB);

    static Vec3 gravity();  // m/s²
    static void setGravity(const Vec3& metresPerSecondSquared);
};

}  // namespace engine
