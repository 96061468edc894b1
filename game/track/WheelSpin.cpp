/*
 * Turns a wheel about its cart's right axis each frame by the angle that matches the distance
 * rolled; start() finds the cart that update() reads.
 */
#include "game/track/WheelSpin.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"

namespace Oxbrin::Track {

float WheelSpin::turnDegrees(float speed, float seconds, float radius) {
    // Rolling 2 u/s for 0.1 s on radius 0.2 covers 0.2 of 1.257 u, about 57.3 degrees.
    return speed * seconds / (2 * float(M_PI) * radius) * 360;
}

void WheelSpin::start() {
    cart = object().getComponentInParent<TrackCart>();
    if (!cart) engine::Log::warning("No parent TrackCart, cannot spin wheels");
}

void WheelSpin::update() {
    if (!cart || !cart->CurrentTrack()) return;
    const engine::Object& body = cart->object();
    // Projecting onto the forward axis keeps the sign, so reversing gives a negative angle.
    const float v = glm::dot(cart->GetVelocityOnTrack(), body.forward());
    const float degrees = turnDegrees(v, engine::Time::deltaTime(), wheelRadius);
    object().setRotation(glm::normalize(glm::angleAxis(glm::radians(degrees), body.right()) * object().rotation()));
}

}  // namespace Oxbrin::Track
