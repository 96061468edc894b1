/*
 * Bullet's own filter is asked first and the world's rules can only narrow its answer: a pair
 * needs a yes from both.
 */
#include "engine/physics/PhysicsDispatcher.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsDispatcher::PhysicsDispatcher(btCollisionConfiguration* configuration, PhysicsWorld& world)
    : btCollisionDispatcher(configuration), world_(world) {}

bool PhysicsDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    return btCollisionDispatcher::needsCollision(a, b) && world_.objectsMayCollide(*a, *b);
}

}  // namespace engine
