#pragma once
// GeneralAITrainStart — the trigger volume that sets an AI train moving when the player's locomotive passes it,
// with no signal: the trains on the other track that run past the player the other way. At wake-up (journeys
// 1..16) the train is frozen where it stands; the entry releases it and gives its start piece the drive. It
// fires once.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/rules/AITrainCars.h"

namespace Oxbrin::Track {
class Track;
}

class GeneralAITrainStart : public engine::Behaviour {
public:
    // --- scene ---
    engine::Ref<Oxbrin::Track::Track> _generalTrainTrack;  // the AI train's start piece
    float _AITrainSpeed = 0;                                // u/s, its drive's target speed
    engine::Ref<engine::Object> _ownTrain;

    // --- filled at wake-up ---
    AITrainCars::Carts _allCart;
    AITrainCars::Bodies _allRB;

    void awake() override;
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    void AllResetValueActive();  // releases the train
};
