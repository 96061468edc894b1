/*
 * Makes the listed carts' bodies kinematic at start, then compares the unlocking cart's current
 * piece with the chosen one each frame and releases them once on a match.
 */
#include "game/track/CartFreezer.h"

#include "engine/physics/Rigidbody.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"

namespace Oxbrin::Track {

void CartFreezer::freeze(bool frozen) {
    for (const engine::Ref<TrackCart>& cart : cartsToFreeze)
        if (cart)
            if (auto* body = cart->object().getComponent<engine::Rigidbody>()) body->setKinematic(frozen);
}

void CartFreezer::start() { freeze(true); }

void CartFreezer::update() {
    // While either reference is missing the carts stay frozen.
    if (!unlockCar || !unlockPoint || unlockCar->CurrentTrack() != unlockPoint.get()) return;
    freeze(false);
    setEnabled(false);
}

}  // namespace Oxbrin::Track
