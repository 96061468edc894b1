/*
 * Holds an AI train still and later sets it going. freeze() fills two lists that the caller keeps
 * and hands back to release(), which pairs them by index, so their order must not change in
 * between. drive() is separate and acts on the start piece, not on the carts.
 */
#include "game/rules/AITrainCars.h"

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"

namespace AITrainCars {

namespace {
constexpr float kDriveForce = 10;
}

bool actsOn(int journey) { return journey >= 1 && journey <= 16; }

void freeze(engine::Object* train, Carts& carts, Bodies& bodies) {
    if (!train) return;
    for (auto* body : train->getComponentsInChildren<engine::Rigidbody>(true)) {
        if (body->object().name() == "TrackCartGuide") continue;
        // Appends without clearing, so a second freeze() into the same lists would enter each body
        // twice.
        bodies.emplace_back(body);
        body->setKinematic(true);
    }
    for (auto* cart : train->getComponentsInChildren<Oxbrin::Track::TrackCart>(true)) {
        carts.emplace_back(cart);
        cart->setEnabled(false);
    }
}

void release(const Carts& carts, const Bodies& bodies) {
    for (std::size_t i = 0; i < bodies.size() && i < carts.size(); ++i) {
        if (bodies[i]) bodies[i]->setKinematic(false);
        if (!carts[i]) continue;
        carts[i]->setEnabled(true);
        carts[i]->MyInvoke();
    }
}

void drive(Oxbrin::Track::Track* startPiece, float speed) {
    // Everything is checked before the first write, so the piece is changed in full or not at all.
    if (!startPiece || !startPiece->acceleration || !startPiece->brakes) return;
    startPiece->acceleration->targetSpeed = speed;
    startPiece->acceleration->maxForce = kDriveForce;
    startPiece->brakes->maxForce = 0;
}

}  // namespace AITrainCars
