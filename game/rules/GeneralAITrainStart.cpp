/*
 * Holds an AI train frozen from wake-up until the player's locomotive enters, then releases and
 * drives it. The release acts on the carts and bodies that awake handed to the freeze.
 */
#include "game/rules/GeneralAITrainStart.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/data/PrefKeys.h"
#include "game/track/Track.h"
#include "game/track/TurnArrows.h"

void GeneralAITrainStart::awake() {
    if (!AITrainCars::actsOn(Pref::get(Keys::SELECTED_JOURNEY))) return;
    AITrainCars::freeze(_ownTrain.get(), _allCart, _allRB);
}

void GeneralAITrainStart::start() { Oxbrin::Track::hideOwnRenderer(object()); }

void GeneralAITrainStart::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("player_engine")) return;
    const int journey = Pref::get(Keys::SELECTED_JOURNEY);
    engine::Log::debug("jjj===" + std::to_string(journey));
    // The same journey test guards freezing and releasing, so both act on the same journeys; the
    // drive below is given on every journey.
    if (AITrainCars::actsOn(journey)) {
        engine::Log::debug("release rigidbody");
        AllResetValueActive();
    }
    AITrainCars::drive(_generalTrainTrack.get(), _AITrainSpeed);
    if (auto* trigger = object().getComponent<engine::Collider>()) trigger->setEnabled(false);
}

void GeneralAITrainStart::AllResetValueActive() { AITrainCars::release(_allCart, _allRB); }
