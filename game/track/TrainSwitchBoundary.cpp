/*
 * Locks and frees the turning control as the ends of the player's train pass through a trigger
 * volume. Both trigger handlers combine the tag of the touching object with the running sense from
 * senseOf, then set the flag shared through TrainSwitch. The display objects looked up in start
 * are used later, when the delayed HideTurnImages runs.
 */
#include "game/track/TrainSwitchBoundary.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/data/PrefKeys.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"
#include "game/track/TrainSwitch.h"
#include "game/track/TurnArrows.h"

namespace Oxbrin::Track {

namespace {

using Direction = Track::SpeedAndForce::ActDirection;

// Neither also stands for a missing cart, piece or drive block; both handlers then leave the lock
// as it is.
enum class Sense { Journey, Against, Neither };

// Which way the train runs, read from the drive block of the piece under the cart that touched the zone.
Sense senseOf(const engine::Collider& part) {
    const int reverse = Pref::get(Keys::REVERSE_JOURNEY);
    if (reverse != 0 && reverse != 1) return Sense::Neither;
    // The collider may belong to a part below the cart, so the cart is searched for up the
    // hierarchy.
    const TrackCart* cart = part.object().getComponentInParent<TrackCart>();
    const Track* piece = cart ? cart->CurrentTrack() : nullptr;
    if (!piece || !piece->acceleration) return Sense::Neither;
    const Direction journey = reverse == 0 ? Direction::Forward : Direction::Backward;
    const Direction against = reverse == 0 ? Direction::Backward : Direction::Forward;
    // With REVERSE_JOURNEY at 1, a Backward drive block is the journey's sense and a Forward one
    // is against it.
    if (piece->acceleration->direction == journey) return Sense::Journey;
    if (piece->acceleration->direction == against) return Sense::Against;
    return Sense::Neither;
}

}  // namespace

void TrainSwitchBoundary::start() {
    hideOwnRenderer(object());
    TurnArrows arrows = findTurnArrows(scene());
    _leftImage = arrows.left;
    _rightImage = arrows.right;
    _trackChangeMsg = arrows.message;
}

void TrainSwitchBoundary::onTriggerEnter(engine::Collider& other) {
    const engine::Object& part = other.object();
    const bool isEngine = part.compareTag("player_engine"), isLastCoach = part.compareTag("player_last_coach");
    if (!isEngine && !isLastCoach) return;
    const Sense sense = senseOf(other);
    if (isEngine && sense == Sense::Journey) {
        Pref::add(Keys::TRACK_CHANGES, 1);
        TrainSwitch::_switcherOn = false;
        // The method is given by name, so this string has to follow if HideTurnImages is renamed.
        invoke("HideTurnImages", kHideDelay);
    } else if (isLastCoach && sense == Sense::Against) {
        TrainSwitch::_switcherOn = false;
    }
}

void TrainSwitchBoundary::onTriggerExit(engine::Collider& other) {
    const engine::Object& part = other.object();
    const Sense sense = senseOf(other);
    if (part.compareTag("player_last_coach") && sense == Sense::Journey) {
        engine::Log::info("111");
        TrainSwitch::_switcherOn = true;
    } else if (part.compareTag("player_engine") && sense == Sense::Against) {
        TrainSwitch::_switcherOn = true;
    }
}

void TrainSwitchBoundary::HideTurnImages() {
    showArrow(_leftImage.get(), false);
    showArrow(_rightImage.get(), false);
    // The message is optional: findTurnArrows leaves it null when the scene has none.
    if (_trackChangeMsg) _trackChangeMsg->setActive(false);
}

}  // namespace Oxbrin::Track
