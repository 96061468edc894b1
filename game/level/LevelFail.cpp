/*
 * Handles an impact of the player's train: checks that the run is still open, stops the train
 * through the cab controls, marks the run as failed, leaves the hit object with the controller and
 * ends in a delayed coroutine that opens the panel. start() collects the collaborators by name,
 * and each is tested before use, so a missing one skips only its own step.
 */
#include "game/level/LevelFail.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/device/Device.h"
#include "engine/render/ParticleSystem.h"
#include "game/driving/SpeedController.h"
#include "game/level/GameController.h"
#include "game/level/LevelComplete.h"
#include "game/level/SceneLookup.h"
#include "game/presentation/SoundManager.h"

bool LevelFail::isPlayerTrain(const engine::Object& o) {
    return o.compareTag("player_engine") || o.compareTag("player_coach") || o.compareTag("player_last_coach");
}

void LevelFail::start() {
    _levelFailed = false;
    _gameController = SceneLookup::component<GameController>(scene(), "GameController", "LevelFail");
    _soundManager = SceneLookup::component<SoundManager>(scene(), "Sound Manager All Sources", "LevelFail");
    _BlastParticle = SceneLookup::component<engine::ParticleSystem>(scene(), "blast_particle", "LevelFail");
    _particleObject = _BlastParticle ? &_BlastParticle->object() : nullptr;
    _speedControllerScriptLF = SceneLookup::component<SpeedController>(scene(), "Speed Controller", "LevelFail");
}

void LevelFail::onTriggerEnter(engine::Collider& other) {
    // Locomotive and coaches can each enter the volume; the static flag, shared by all crash
    // volumes, lets only the first contact through.
    if (!isPlayerTrain(other.object()) || _levelFailed || LevelComplete::_levelCompleted) return;
    if (SpeedController* cab = _speedControllerScriptLF.get()) {
        // The press is paired with its release before the freeze, so the button is not left down.
        cab->PowerBreakbuttonDown();
        cab->PowerBreakbuttonUp();
        cab->AllRigidbodyKinameticTrue();
    }
    _levelFailed = true;
    // The body that carries this volume (an AI train's car) stops where it is.
    auto* volume = object().getComponent<engine::Collider>();
    if (engine::Rigidbody* body = volume ? volume->attachedRigidbody() : nullptr) body->setKinematic(true);
    engine::Device::vibrate();
    engine::Object* parent = object().parent();
    // The tag is looked for on the parent, not on this volume; any other parent leaves
    // _hittedAITrain as it was.
    if (_gameController && parent && (parent->compareTag("ai_train") || parent->compareTag("general_ai_train")))
        _gameController->_hittedAITrain = parent;
    // Here the tag is on the volume itself, while its parent is what gets recorded.
    if (object().compareTag("start_fail_block")) {
        engine::Log::info("True");
        if (_gameController) _gameController->_hittedObj = parent;
    }
    if (_particleObject && _BlastParticle) {
        _particleObject->setPosition(object().position());
        _BlastParticle->play();
    }
    if (_soundManager) _soundManager->CrashSound();
    startRoutine(showCrashPanel());
}

engine::Routine LevelFail::showCrashPanel() {
    co_await engine::seconds(kCrashPanelDelay);
    if (_gameController) _gameController->CrashPanelActive();
}
