/*
 * Rings the object's bell on the locomotive's first entry, guarded by a flag.
 */
#include "game/presentation/RoadCrossingEntryPoint.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"

void RoadCrossingEntryPoint::start() { _roadEntryPoint = false; }

void RoadCrossingEntryPoint::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("player_engine") || _roadEntryPoint) return;
    _roadEntryPoint = true;
    // Only trigger colliders are disabled; solid ones on the object keep working.
    for (engine::Collider* volume : object().getComponents<engine::Collider>())
        if (volume->isTrigger()) volume->setEnabled(false);
    if (auto* bell = object().getComponent<engine::AudioSource>()) {
        // The source is enabled first, so it may be authored disabled.
        bell->setEnabled(true);
        bell->play();
    }
}
