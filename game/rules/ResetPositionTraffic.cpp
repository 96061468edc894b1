/*
 * Saves a vehicle's pose and track piece at start and puts them back on request.
 */
#include "game/rules/ResetPositionTraffic.h"

#include "engine/physics/Rigidbody.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"

void ResetPositionTraffic::start() {
    vecPos = object().position();
    rot = object().rotation();
    auto* cart = object().getComponent<Oxbrin::Track::TrackCart>();
    // A vehicle without a cart stores no piece, and its reset then restores only body and pose.
    currTrack = cart ? cart->CurrentTrack() : nullptr;
}

void ResetPositionTraffic::ResetMyposition() {
    if (auto* body = object().getComponent<engine::Rigidbody>()) body->setKinematic(false);
    if (auto* cart = object().getComponent<Oxbrin::Track::TrackCart>()) cart->SetCurrentTrack(currTrack.get());
    object().setPositionAndRotation(vecPos, rot);
}
