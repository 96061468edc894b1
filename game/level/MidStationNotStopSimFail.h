#pragma once
// MidStationNotStopSimFail — the missed-stop volume beyond a platform. Any part of the player's train that
// enters it before the stop was made fails the run like a crash: the train is braked and frozen and the crash
// panel shows a frame later. The platform switches this volume off once the stop is made.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameController;
class SpeedController;

class MidStationNotStopSimFail : public engine::Behaviour {
public:
    engine::Ref<GameController> _gameController;             // found as "GameController"
    engine::Ref<engine::Object> _playerEngine;               // tagged "player_engine"
    engine::Ref<SpeedController> _speedControllerScriptMF;   // found as "Speed Controller"

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine showCrashPanel();
};
