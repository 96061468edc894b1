/*
 * Adds degreesPerSecond times the frame time to the local yaw each update.
 */
#include "game/menu/TurntableSpin.h"

#include "engine/core/Time.h"

void TurntableSpin::update() {
    engine::Vec3 e = object().localEulerAngles();
    e.y += degreesPerSecond * engine::Time::deltaTime();
    object().setLocalEulerAngles(e);
}
