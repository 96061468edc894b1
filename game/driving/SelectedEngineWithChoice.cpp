/*
 * Looks the train up by its tag once at wake-up and, if it is there, makes it ready to run from
 * the start piece.
 */
#include "game/driving/SelectedEngineWithChoice.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"

void SelectedEngineWithChoice::awake() {
    engine::Object* train = scene().findWithTag("player_train");
    if (!train) {
        engine::Log::warning("Train: the scene holds no object tagged \"player_train\"");
        return;
    }
    if (engine::Object* loco = train->child(kLocomotiveChild)) loco->setActive(true);
    // The locomotive is switched on before this search, so that its carts count among the active
    // ones.
    for (auto* cart : train->getComponentsInChildren<Oxbrin::Track::TrackCart>()) {
        _allTrackcart.emplace_back(cart);
        cart->SetCurrentTrack(_currTrack.get());
    }
}
