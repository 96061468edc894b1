/*
 * Destroys the parent of an entering object tagged "car"; a tagged object without a parent is left
 * alone.
 */
#include "game/presentation/stopCar.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"

void stopCar::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("car")) return;
    if (engine::Object* vehicle = other.object().parent()) scene().destroy(vehicle);
}
