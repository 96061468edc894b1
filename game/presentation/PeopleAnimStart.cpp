/*
 * Hides the crowd at start-up and shows it on the locomotive's first entry; `once` makes later
 * entries do nothing.
 */
#include "game/presentation/PeopleAnimStart.h"

#include "engine/physics/Collider.h"

void PeopleAnimStart::start() {
    if (stationPeople) stationPeople->setActive(false);
    once = true;
}

void PeopleAnimStart::onTriggerEnter(engine::Collider& other) {
    if (!once || !other.object().compareTag("player_engine")) return;
    if (stationPeople) stationPeople->setActive(true);
    once = false;
}
