#pragma once
// MidStationWait — the platform volume of an intermediate station. The locomotive must stay below 2 u/s
// inside it for 5 s without a break; then the passengers board ("Passengers on Board! Go!"), the missed-stop
// volume beyond the platform is switched off, the platform signal turns green, the AI-train start point
// beyond the station (if any) is armed, and this volume switches itself off for good.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
class Rigidbody;
}  // namespace engine

class MidStationWait : public engine::Behaviour {
public:
    // --- scene ---
    engine::Ref<engine::Object> _midStationStopFail;     // the missed-stop volume beyond this platform
    engine::Ref<engine::Collider> _PAIstartpoint;        // optional: the next AI-train start point, off until the stop
    engine::Ref<engine::MeshRenderer> signalRedPhy;      // optional: the platform signal's lit red lamp
    engine::Ref<engine::MeshRenderer> signalGreenPhy;    // optional: its lit green lamp

    // --- found at start-up ---
    engine::Ref<engine::Rigidbody> _rigidbody;     // the locomotive's (tag "player_engine")
    engine::Ref<engine::Object> _UIMessagePopUp;   // the pop-up tagged "stationapproach"; child 0 holds the text
    engine::Vec2 _vec{0};                          // pop-up position; x from the scene, y set here
    std::string _leaveStationMsg = "Passengers on Board! Go!";

    static constexpr float kStopSpeed = 2;        // u/s: below it the train counts as stopped
    static constexpr float kStopTime = 5;         // s of unbroken stop at the platform
    static constexpr float kPopUpShown = 179;     // pop-up y in view
    static constexpr float kPopUpHidden = 490;    // pop-up y out of view
    static constexpr float kMessageTime = 3;      // s the boarding message stays up

    void start() override;
    void onTriggerStay(engine::Collider& other) override;
    // Leaving the platform ends the count: the stop is made inside it.
    void onTriggerExit(engine::Collider& other) override;
    void onDisable() override;

    // Moves the pop-up out of view; a timed call after the boarding message.
    void MessageClose();

private:
    engine::Routine waitThenBoard();
    void board();
    void movePopUp(float y);

    engine::RoutineHandle wait_;  // the 5 s count of the present stop
};
