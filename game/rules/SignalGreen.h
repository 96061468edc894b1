#pragma once
// SignalGreen — the trigger volume at a signal where the player waits while an AI train crosses the line.
//
// The locomotive entering it marks that the player has reached the signal (AITrainStartPoint::signalFine = 1).
// If the crossing train had already cleared the signal by then (_RedSignalFine false) the wait is rewarded
// (CheckpointReward, and "RED_LIGHT_STOP" + 1); a player who reaches it while it is red earns nothing, and
// meets the crossing train (a crash, LevelFail). The crossing train's last coach (tag "player_ai_lastcoach")
// leaving the volume turns the signal green: on the HUD (green lamp pulsing, red lamp and stop message gone,
// all dark again 6 s later) and at the trackside (each lit red or yellow lamp swapped for its green one).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class MeshRenderer;
}  // namespace engine
class LevelTimer;

class SignalGreen : public engine::Behaviour {
public:
    // --- found at start-up ---
    engine::Ref<engine::Image> _Signal, _redLight, _greenLight;  // the HUD's signal, by tag
    engine::Ref<engine::Object> _stopTrainMsg;                   // the green lamp's parent's child 3
    engine::Ref<LevelTimer> _levelTimerClass;                    // "Level Time and XP"

    // --- scene, each optional: the trackside signal's lit lamps and their green-state counterparts ---
    engine::Ref<engine::MeshRenderer> _redPhysical, _yellowPhysical, _redPhysical2;
    engine::Ref<engine::MeshRenderer> _redPhysical_Green, _yellowPhysical_Green, _redPhysical2_Green;
    engine::Ref<engine::Object> _redPhysicalGO, _yellowPhysicalGO, _redPhysical2GO;
    engine::Ref<engine::Object> _redPhysical_GreenGO, _yellowPhysical_GreenGO, _redPhysical2_GreenGO;

    static constexpr float kSignalOffDelay = 6;  // s the HUD's green signal stays up

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    // Darkens the HUD's signal; a timed call after the signal turned green.
    void SignalOFF();

private:
    void turnTracksideGreen();
};
