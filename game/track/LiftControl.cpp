/*
 * Runs a lift as a repeating cycle of four routines: travel to the feed-in, wait for a cart,
 * travel to the feed-out, wait for it to leave. Each routine names its successor in stateAction
 * before it ends, and drive() starts the next one. The platform moves because the pieces under the
 * lifter cart are given a drive speed, not by setting its position. Track links are cut before
 * each travel and joined again only once the heights match, so the lifted piece is connected to at
 * most one side at a time.
 */
#include "game/track/LiftControl.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"
#include "game/track/TrackTypes.h"

namespace Oxbrin::Track {

namespace {
using Direction = Track::SpeedAndForce::ActDirection;

// The lifter's chain: its cart's piece, the pieces after it, then the pieces before it (a ring only once).
std::vector<Track*> chainOf(Track* piece) {
    std::vector<Track*> chain;
    auto add = [&chain](Track* p) {
        // Returning false for null or for a piece already listed ends both walks below. In a ring
        // A-B-C the forward walk stops on meeting A again, and the backward walk stops at once on
        // C.
        if (!p || std::find(chain.begin(), chain.end(), p) != chain.end()) return false;
        chain.push_back(p);
        return true;
    };
    add(piece);
    for (Track* p = piece ? piece->NextTrack() : nullptr; add(p); p = p->NextTrack()) {
    }
    for (Track* p = piece ? piece->PrevTrack() : nullptr; add(p); p = p->PrevTrack()) {
    }
    return chain;
}
}  // namespace

void LiftControl::SetTrackSpeed(Track* track, float speed) {
    if (!track) return;
    // Acceleration brings slow carts up to the target and brakes bring fast ones down to it. Speed
    // 0 gives both a target of 0, which is how pieces are made to hold a cart.
    track->acceleration->direction = speed > 0 ? Direction::Forward : Direction::Backward;
    track->acceleration->maxForce = kDriveForce;
    track->acceleration->targetSpeed = std::fabs(speed);
    track->brakes->direction = Direction::Both;
    track->brakes->maxForce = kDriveForce;
    track->brakes->targetSpeed = std::fabs(speed);
}

void LiftControl::SetLiferSpeed(float speed) {
    if (!lifterCart) return;
    for (Track* piece : chainOf(lifterCart->CurrentTrack())) SetTrackSpeed(piece, speed);
}

void LiftControl::SetLifterToMove(float deltaHeight) {
    // Slows down near the target height to limit overshoot. With liftSpeed 4, a gap of 0.8 gives 2
    // and a gap of -0.2 gives -1; the sign selects the direction along the chain.
    float speed = liftSpeed;
    if (std::fabs(deltaHeight) < 1) speed /= 2;
    if (std::fabs(deltaHeight) < 0.25f) speed /= 2;
    SetLiferSpeed(deltaHeight < 0 ? -speed : speed);
}

void LiftControl::start() {
    if (!feedInTrack || !feedOutTrack || !liftedTrack || !lifterCart) {
        engine::Log::error("Lift " + object().name() + " needs its feed-in, feed-out and lifted pieces and its lifter cart");
        setEnabled(false);
        return;
    }
    stateAction = &LiftControl::travelToBottom;
    // Carts are held on the feed-in until the platform has arrived and been linked.
    SetTrackSpeed(feedInTrack.get(), 0);
    startRoutine(drive());
}

engine::Routine LiftControl::drive() {
    for (;;) {
        // The member pointer is copied first because the running routine overwrites stateAction
        // with its successor. A null pointer ends the cycle.
        State state = stateAction;
        if (!state) co_return;
        engine::RoutineHandle running = startRoutine((this->*state)());
        while (running.running()) co_await engine::nextFrame();
    }
}

// Both travels measure the lifted piece's start, so meeting the feed-out with its other end relies
// on that piece being level.
float LiftControl::liftedHeight() const { return liftedTrack->TrackAbsoluteStart().position.y; }

void LiftControl::beginTravel(float height) {
    engine::Log::info("Travelling to " + formatNumber(height));
    // Both neighbours and both ends of the lifted piece are unlinked, whichever side it was joined
    // to, so no link spans a gap while it moves.
    feedInTrack->SetNextTrack(nullptr);
    feedOutTrack->SetPrevTrack(nullptr);
    liftedTrack->SetPrevTrack(nullptr);
    liftedTrack->SetNextTrack(nullptr);
}

bool LiftControl::travelled(float height) {
    // Called once per frame during travel: the drive speed is recomputed from the remaining gap
    // until it is within kAligned, then the chain is stopped.
    if (std::fabs(height - liftedHeight()) > kAligned) {
        SetLifterToMove(height - liftedHeight());
        return false;
    }
    engine::Log::info("Tracks aligned");
    SetLiferSpeed(0);
    return true;
}

void LiftControl::onDestroy() {
    if (!liftedTrack) return;
    // A token is non-zero only while its wait is in progress. The handlers capture this object, so
    // they must not outlive it.
    if (enterToken_) liftedTrack->onCartEnter.unsubscribe(enterToken_);
    if (leaveToken_) liftedTrack->onCartLeave.unsubscribe(leaveToken_);
}

engine::Routine LiftControl::travelToBottom() {
    const float bottom = feedInTrack->TrackAbsoluteEnd().position.y;
    beginTravel(bottom);
    while (!travelled(bottom)) co_await engine::nextFrame();
    feedInTrack->SetNextTrack(liftedTrack.get());
    liftedTrack->SetPrevTrack(feedInTrack.get());
    SetTrackSpeed(feedInTrack.get(), liftSpeed);
    stateAction = &LiftControl::waitForCart;
}

engine::Routine LiftControl::waitForCart() {
    // Cleared before subscribing, so a cart left over from an earlier cycle cannot end the wait.
    passengerCart.reset();
    SetTrackSpeed(liftedTrack.get(), liftSpeed);
    engine::Log::info("Waiting for cart");
    enterToken_ = liftedTrack->onCartEnter.subscribe([this](TrackCart& cart) {
        engine::Log::info("Cart arrived, waiting for centering");
        passengerCart = &cart;
    });
    while (!passengerCart) co_await engine::nextFrame();
    // Setting the token to 0 while unsubscribing keeps onDestroy from releasing it a second time.
    liftedTrack->onCartEnter.unsubscribe(std::exchange(enterToken_, 0));
    auto centred = [this] {
        const engine::Vec3 at = passengerCart->object().position();
        // True from the middle onwards: on a straight piece 10 units long, a cart 5 units in is
        // equally far from both ends and counts as centred.
        return glm::distance(at, liftedTrack->TrackAbsoluteEnd().position) <=
               glm::distance(at, liftedTrack->TrackAbsoluteStart().position);
    };
    while (passengerCart && !centred()) co_await engine::nextFrame();
    SetTrackSpeed(liftedTrack.get(), 0);
    SetTrackSpeed(feedInTrack.get(), 0);
    engine::Log::info("Cart in place");
    stateAction = &LiftControl::travelToTop;
}

engine::Routine LiftControl::travelToTop() {
    const float top = feedOutTrack->TrackAbsoluteStart().position.y;
    beginTravel(top);
    while (!travelled(top)) co_await engine::nextFrame();
    feedOutTrack->SetPrevTrack(liftedTrack.get());
    liftedTrack->SetNextTrack(feedOutTrack.get());
    stateAction = &LiftControl::waitForCartToLeave;
}

engine::Routine LiftControl::waitForCartToLeave() {
    SetTrackSpeed(liftedTrack.get(), liftSpeed);
    engine::Log::info("Waiting for cart to leave");
    leaveToken_ = liftedTrack->onCartLeave.subscribe([this](TrackCart& cart) {
        // Other carts leaving the piece do not end the wait; only the one recorded on arrival
        // does.
        if (&cart == passengerCart.get()) passengerCart.reset();
    });
    while (passengerCart) co_await engine::nextFrame();
    liftedTrack->onCartLeave.unsubscribe(std::exchange(leaveToken_, 0));
    SetTrackSpeed(liftedTrack.get(), 0);
    engine::Log::info("Cart is gone");
    stateAction = &LiftControl::travelToBottom;
}

}  // namespace Oxbrin::Track
