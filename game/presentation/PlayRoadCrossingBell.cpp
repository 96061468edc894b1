/*
 * start() caches the sound manager, and the trigger callback reacts to the player's locomotive
 * alone.
 */
#include "game/presentation/PlayRoadCrossingBell.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/presentation/SoundManager.h"

void PlayRoadCrossingBell::start() {
    if (engine::Object* manager = scene().find("Sound Manager All Sources"))
        _soundManager = manager->getComponent<SoundManager>();
}

void PlayRoadCrossingBell::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("player_engine")) return;
    if (_soundManager) _soundManager->PlayCrossingSound();
    // Only trigger colliders are switched off; solid ones on the same object keep colliding. This
    // happens even when no sound manager was found.
    for (engine::Collider* volume : object().getComponents<engine::Collider>())
        if (volume->isTrigger()) volume->setEnabled(false);
}
