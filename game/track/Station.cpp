/*
 * Runs a stop as a chain of routines, each starting its successor before it ends, and changes the
 * piece's drive and brake blocks on the way. The routines share currentCart and holdCart:
 * VerifyCart clears the first once the cart is off the piece, Send clears the second. The loops in
 * stopping and loading test both at every physics step, and a routine that finds holdCart false
 * just ends, because Send has already started the next one.
 */
#include "game/track/Station.h"

#include <algorithm>
#include <limits>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"

namespace Oxbrin::Track {

void StationEvent::raise(TrackCart& cart) const {
    handlers.raise(cart);
    for (const engine::EventBinding& call : calls) call.invoke();
}

std::shared_ptr<Track::SpeedAndForce> Station::block(SpeedAndForce::ActDirection direction, float target, float force) {
    auto b = std::make_shared<SpeedAndForce>();
    b->direction = direction;
    b->targetSpeed = target;
    b->maxForce = force;
    return b;
}

void Station::start() {
    track = object().getComponent<Track>();
    startRoutine(waiting());
}

TrackCart* Station::cartOnThePiece() const {
    for (const engine::Ref<TrackCart>& cart : cartsToStop)
        if (cart && cart->CurrentTrack() == track.get()) return cart.get();
    return nullptr;
}

bool Station::VerifyCart() {
    if (currentCart && currentCart->CurrentTrack() == track.get()) return true;
    // The reference is cleared before the event, so handlers find the station without a cart. With
    // no current cart nothing is raised.
    TrackCart* former = currentCart.get();
    currentCart.reset();
    if (former) onCartLeft.raise(*former);
    return false;
}

void Station::Send() {
    holdCart = false;
    if (currentCart) onCartLeaving.raise(*currentCart);
    startRoutine(starting());
}

engine::Routine Station::waiting() {
    if (!track) co_return;
    // A new block is installed instead of editing the old one, which may be startingForce itself.
    track->acceleration = std::make_shared<SpeedAndForce>();
    track->brakes = stoppingForce;
    for (;;) {
        if (currentCart) co_return;
        if (TrackCart* cart = cartOnThePiece()) {
            // Both are set before the event, so a handler may call Send at once: stopping then
            // finds holdCart false and ends.
            currentCart = cart;
            holdCart = true;
            onCartArriving.raise(*cart);
            startRoutine(stopping());
            co_return;
        }
        co_await engine::nextFixedStep();
    }
}

engine::Routine Station::stopping() {
    // With a target of 0 and a tolerance of 0.01 the cart counts as stopped from 0.01 u/s down;
    // one without a rigidbody counts as stopped at once.
    auto fastStill = [this] {
        const engine::Rigidbody* body = currentCart->object().getComponent<engine::Rigidbody>();
        return body && body->speed() - speedTolerance > stoppingForce->targetSpeed;
    };
    while (VerifyCart() && holdCart && fastStill()) co_await engine::nextFixedStep();
    if (!holdCart) co_return;  // sent off meanwhile
    startRoutine(currentCart ? loading() : waiting());
}

engine::Routine Station::loading() {
    onCartArrived.raise(*currentCart);
    // A start at +infinity makes the elapsed time -infinity, below any wait, so the loop lasts
    // until Send or the cart's departure. A waitTime of 0 sends the cart without waiting a step.
    waitStartTime = waitTime < 0 ? std::numeric_limits<float>::infinity() : float(engine::Time::fixedTime());
    const float wait = std::max(waitTime, 0.0f);
    while (VerifyCart() && float(engine::Time::fixedTime()) - waitStartTime < wait && holdCart)
        co_await engine::nextFixedStep();
    if (!holdCart) co_return;
    if (currentCart) Send();
    else startRoutine(waiting());
}

engine::Routine Station::starting() {
    if (!track) co_return;
    track->acceleration = startingForce;
    track->brakes = std::make_shared<SpeedAndForce>();
    while (VerifyCart()) co_await engine::nextFixedStep();
    startRoutine(waiting());
}

}  // namespace Oxbrin::Track
