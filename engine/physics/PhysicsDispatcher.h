#pragma once
// engine::PhysicsDispatcher — Bullet's collision dispatcher with the engine's pair rules (enabled colliders,
// layer matrix, ignored pairs, triggers need a body on one side), asked for every candidate pair every step,
// so that changes to the rules act at once.
#include <btBulletDynamicsCommon.h>

namespace engine {

class PhysicsWorld;

class PhysicsDispatcher : public btCollisionDispatcher {
public:
    PhysicsDispatcher(btCollisionConfiguration* configuration, PhysicsWorld& world);
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

private:
    PhysicsWorld& world_;
};

}  // namespace engine
