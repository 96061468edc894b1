/*
 * Fails the run when a part of the player's train enters the volume. The trigger sets the shared
 * LevelFail flag, stops the train through the speed controller and leaves the crash panel to a
 * routine that waits one frame.
 */
#include "game/level/MidStationNotStopSimFail.h"

#include "engine/physics/Collider.h"
#include "engine/platform/device/Device.h"
#include "game/driving/SpeedController.h"
#include "game/level/GameController.h"
#include "game/level/LevelComplete.h"
#include "game/level/LevelFail.h"
#include "game/level/SceneLookup.h"

void MidStationNotStopSimFail::start() {
    _gameController = SceneLookup::component<GameController>(scene(), "GameController", object().name());
    _playerEngine = scene().findWithTag("player_engine");
    _speedControllerScriptMF = SceneLookup::component<SpeedController>(scene(), "Speed Controller", object().name());
}

void MidStationNotStopSimFail::onTriggerEnter(engine::Collider& other) {
    // If several parts of the train enter, the flag set below lets only the first through. A level
    // already completed can no longer be failed here.
    if (!LevelFail::isPlayerTrain(other.object()) || LevelFail::_levelFailed || LevelComplete::_levelCompleted) return;
    LevelFail::_levelFailed = true;
    if (SpeedController* cab = _speedControllerScriptMF.get()) {
        cab->PowerBreakbuttonDown();
        cab->PowerBreakbuttonUp();
        cab->AllRigidbodyKinameticTrue();
    }
    engine::Device::vibrate();
    startRoutine(showCrashPanel());
}

engine::Routine MidStationNotStopSimFail::showCrashPanel() {
    co_await engine::nextFrame();
    if (_gameController) _gameController->CrashPanelActive();
}
