/*
 * Switches the listed vehicles off at start-up and on when the player's locomotive enters,
 * skipping empty references.
 */
#include "game/presentation/CarMover.h"

#include "engine/physics/Collider.h"

void CarMover::start() {
    for (const auto& car : cars)
        if (car) car->setActive(false);
}

void CarMover::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("player_engine")) return;
    for (const auto& car : cars)
        if (car) car->setActive(true);
}
