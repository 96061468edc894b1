#pragma once
// A cart on a long straight piece with its drive and brakes off, rolling at whatever speed a test gives it:
// for the behaviours that only watch a cart roll (its sound, its wheels).
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/track/TrackCart.h"
#include "tests/track/TrackFixture.h"

namespace track_test {

class RollingCartFixture : public TrackFixture {
protected:
    // The line and the cart run along `yaw` degrees (0 = +Z).
    explicit RollingCartFixture(float yaw = 0) {
        const Quat heading = engine::math::euler(0, yaw, 0);
        line = piece("line", Vec3(0), heading, SimpleTransform(Vec3(0, 0, 4000), Quat(1, 0, 0, 0)));
        carObject = scene.createObject("cart");
        carObject->setPositionAndRotation(heading * Vec3(0, 0, 10), heading);
        body = carObject->addComponent<engine::Rigidbody>();
        body->setMass(100);
        carObject->addComponent<engine::BoxCollider>()->setSize(Vec3(1, 1, 2));
        cart = carObject->addComponent<Oxbrin::Track::TrackCart>();
        cart->_currentTrack = line;
    }
    // Rolling at `speed` u/s along the cart's forward axis (backwards when negative).
    void roll(float speed) { body->setVelocity(carObject->forward() * speed); }

    Track* line = nullptr;
    engine::Object* carObject = nullptr;
    engine::Rigidbody* body = nullptr;
    Oxbrin::Track::TrackCart* cart = nullptr;
};

}  // namespace track_test
