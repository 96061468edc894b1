/*
 * When the locomotive enters, plays this object's sound, hands the bridge position to the camera
 * rig and disables its own triggers.
 */
#include "game/presentation/BridgeCameraON.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/presentation/CameraTransition.h"

void BridgeCameraON::start() {
    // A downloaded route's bridges come in a template that cannot point at the scene's camera.
    if (!_cameraTransition) _cameraTransition = scene().findComponent<CameraTransition>();
}

void BridgeCameraON::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("player_engine")) return;
    if (auto* sound = object().getComponent<engine::AudioSource>()) sound->play();
    if (_cameraTransition) _cameraTransition->CameraPositionForEnterBridge(_bridgeCamPos);
    // Only trigger colliders are disabled; solid ones on the same object stay. This happens even
    // if no camera rig was found.
    for (engine::Collider* volume : object().getComponents<engine::Collider>())
        if (volume->isTrigger()) volume->setEnabled(false);
}
