/*
 * Sets the terrain's active state from MainStation at start, then from disable, inverted, whenever
 * the player's locomotive enters.
 */
#include "game/rules/TerrainManager.h"

#include "engine/physics/Collider.h"
#include "game/track/TurnArrows.h"

void TerrainManager::start() {
    Oxbrin::Track::hideOwnRenderer(object());
    if (terrain) terrain->setActive(MainStation);
}

void TerrainManager::onTriggerEnter(engine::Collider& other) {
    if (other.object().compareTag("player_engine") && terrain) terrain->setActive(!disable);
}
