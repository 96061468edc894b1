/*
 * Writes the names of both objects to the debug log on a collision or trigger entry and changes no
 * game state.
 */
#include "game/level/PlayerCollisionDetact.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace {

// Asked before the messages are built, so contacts cost no string work at quieter log levels.
bool debugging() { return engine::Log::level() <= engine::LogLevel::Debug; }

}  // namespace

void PlayerCollisionDetact::onCollisionEnter(const engine::Collision& collision) {
    if (!debugging()) return;
    engine::Log::debug("GameObjct Name==" + object().name());
    engine::Log::debug("Collision Name==" + (collision.object ? collision.object->name() : std::string()));
}

void PlayerCollisionDetact::onTriggerEnter(engine::Collider& other) {
    if (!debugging()) return;
    engine::Log::debug("GameObjct Name==Tigger==" + object().name());
    engine::Log::debug("Collision Name==Tigger==" + other.object().name());
}
