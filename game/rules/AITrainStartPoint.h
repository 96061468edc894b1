#pragma once
// AITrainStartPoint — the trigger volume that sets a crossing AI train moving and shows the player a red signal.
// At wake-up (journeys 1..16) the AI train `_ownTrain` is frozen where it stands. When the player's locomotive
// enters the volume the train is released, its start piece gets the drive (`_AITrainSpeed`, force 10), the
// trackside signal turns red and, `_signalWaitTime` s later, so does the HUD's signal (SignalRed); on journey 1
// the stop-train message shows with it. The red-signal task that SignalGreen judges is armed: _RedSignalFine
// true, signalFine 0. The trigger fires once; a station stop may switch its collider on later (MidStationWait).
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/rules/AITrainCars.h"

namespace engine {
class Image;
class MeshRenderer;
}  // namespace engine
namespace Oxbrin::Track {
class Track;
}

class AITrainStartPoint : public engine::Behaviour {
public:
    // --- scene ---
    engine::Ref<Oxbrin::Track::Track> aiTrainTrack;  // the AI train's start piece
    float _AITrainSpeed = 0;                         // u/s, its drive's target speed
    engine::Ref<engine::Object> _ownTrain;
    float _signalWaitTime = 0;                       // s from the trigger to the HUD's red signal
    engine::Ref<engine::MeshRenderer> signalRedPhy, signalGreenPhy;  // optional: the trackside lit lamps

    // --- found at start-up, by tag ---
    engine::Ref<engine::Image> _Signal, _redLight, _greenLight;
    engine::Ref<engine::Image> _leftTurn, _rightTurn;
    engine::Vec2 _vecRightImage{0}, _vecLeftImage{0};  // the arrows' local positions
    engine::Ref<engine::Object> _stopTrainMsg;

    // --- filled at wake-up ---
    AITrainCars::Carts _allCart;
    AITrainCars::Bodies _allRB;

    // The red-signal task: true while the signal ahead is red for the player; 1 once the player reached it.
    // Set to true and 0 at every start-up of a start point and when one fires.
    static inline bool _RedSignalFine = true;
    static inline int signalFine = 0;

    void awake() override;
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    void AllResetValueActive1();      // releases the train
    void SignalRed();                 // the HUD's red signal; a timed call
    void LeftRightImageReposition();  // the turn arrows make room for the signal between them
};
