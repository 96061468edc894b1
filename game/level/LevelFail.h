#pragma once
// LevelFail — the crash volume of an obstacle: a car of an AI train, or a block on the line (the volume tagged
// "start_fail_block", a child of its block). When any part of the player's train enters it the train is braked
// and frozen, the blast plays, the obstacle is recorded for the respawn and, 2 s later, the crash panel shows.
// Nothing happens once the level has failed or completed.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}
class GameController;
class SoundManager;
class SpeedController;

class LevelFail : public engine::Behaviour {
public:
    engine::Ref<GameController> _gameController;         // found as "GameController"
    engine::Ref<SoundManager> _soundManager;             // found as "Sound Manager All Sources"
    engine::Ref<engine::Object> _particleObject;         // found as "blast_particle"
    engine::Ref<engine::ParticleSystem> _BlastParticle;  // its particle system
    engine::Ref<SpeedController> _speedControllerScriptLF;  // found as "Speed Controller"

    // Set on a crash or a missed stop; cleared at every start-up of a crash volume and on respawn.
    static inline bool _levelFailed = false;

    static constexpr float kCrashPanelDelay = 2;  // s from the impact to the crash panel

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    // True for the tags of the player's train: locomotive, coaches, last coach.
    static bool isPlayerTrain(const engine::Object& o);

private:
    engine::Routine showCrashPanel();
};
