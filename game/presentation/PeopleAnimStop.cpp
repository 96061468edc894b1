/*
 * Hides the crowd on the locomotive's first entry; start shows it beforehand only when `main` is
 * set.
 */
#include "game/presentation/PeopleAnimStop.h"

#include "engine/physics/Collider.h"

void PeopleAnimStop::start() {
    if (main && stationPeople) stationPeople->setActive(true);
    once = true;
}

void PeopleAnimStop::onTriggerEnter(engine::Collider& other) {
    if (!once || !other.object().compareTag("player_engine")) return;
    if (stationPeople) stationPeople->setActive(false);
    once = false;
}
