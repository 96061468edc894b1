/*
 * Turns the locomotive's contact with a trigger volume into a single level completion. Each stay
 * event reads the body's speed and either starts the rest_ coroutine or stops it; when the
 * coroutine runs out, complete() passes the result to the sound manager and the controller. The
 * static flags here and in LevelFail shut each other out: while one is set, the other outcome is
 * refused.
 */
#include "game/level/LevelComplete.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/GameController.h"
#include "game/level/LevelFail.h"
#include "game/level/SceneLookup.h"
#include "game/presentation/SoundManager.h"

void LevelComplete::start() {
    repeat = 0;
    _levelCompleted = false;
    _gameController = SceneLookup::component<GameController>(scene(), "GameController", "LevelComplete");
    _soundManager = SceneLookup::component<SoundManager>(scene(), "Sound Manager All Sources", "LevelComplete");
}

void LevelComplete::onTriggerStay(engine::Collider& other) {
    if (!other.object().compareTag("player_engine")) return;
    engine::Rigidbody* body = other.attachedRigidbody();
    // A collider without a rigidbody reads as standing still.
    const float speed = body ? body->speed() : 0;
    const bool running = !_levelCompleted && !LevelFail::_levelFailed;
    if (speed < kRestSpeed && running) {
        Temp = &other.object();
        // One count per unbroken rest: a count started at a later slow step would only end later.
        if (!rest_.running()) rest_ = startRoutine(restThenComplete());
    } else if (speed != 0 && running) {
        // While the run is open, this branch means 0.2 u/s or more: creeping at 0.1 keeps the
        // count going, 0.3 throws it away.
        stopRoutine(rest_);
    }
    engine::Log::debug("complete level stay");
}

void LevelComplete::onTriggerExit(engine::Collider& other) {
    if (other.object().compareTag("player_engine")) stopRoutine(rest_);
}

engine::Routine LevelComplete::restThenComplete() {
    co_await engine::seconds(kRestTime);
    complete();
}

void LevelComplete::complete() {
    // A crash during the count (an AI train into the standing train) ends the run; it does not complete too.
    if (LevelFail::_levelFailed) return;
    // Set before the repeat guard; LevelFail reads it and ignores impacts from here on.
    _levelCompleted = true;
    if (repeat != 0) return;
    repeat = 1;
    if (auto* volume = object().getComponent<engine::Collider>()) volume->setEnabled(false);
    if (_soundManager) _soundManager->LevelCompleteSound();
    if (auto* body = Temp ? Temp->getComponent<engine::Rigidbody>() : nullptr) body->setKinematic(true);
    if (_gameController) _gameController->CompletePanelActive();
}
