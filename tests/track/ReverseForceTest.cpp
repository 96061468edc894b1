// A push zone pushes a body while it is within reach of the zone's object, once per frame.
#include "game/track/ReverseForce.h"

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "tests/track/TrackFixture.h"

namespace track_test {
namespace {

using Oxbrin::Track::ReverseForce;

TEST_F(TrackFixture, ReverseForcePushesOnlyWithinItsReach) {
    engine::Object* o = scene.createObject("ball");
    o->setPosition(Vec3(0, 0, -20));
    auto* body = o->addComponent<engine::Rigidbody>();
    body->setUseGravity(false);
    body->setVelocity(Vec3(0, 0, 5));
    auto* zone = scene.createObject("zone")->addComponent<ReverseForce>();
    zone->thingToReverse = body;
    zone->triggerDistance = 10;
    zone->force = Vec3(0, 0, -40);

    run(50);  // 5 u on: still 15 u away
    EXPECT_NEAR(body->velocity().z, 5, 1e-4f) << "out of reach";
    int frames = 0;
    while (body->velocity().z > 0 && frames < 200) {
        run(1);
        ++frames;
    }
    EXPECT_LT(body->velocity().z, 0) << "turned back inside the zone";
    EXPECT_GT(glm::distance(o->position(), Vec3(0)), 5) << "40 N on 1 kg stops 5 u/s within 0.32 u of reach";
    run(100);
    EXPECT_LT(body->velocity().z, -4) << "pushed back out";
    const float leaving = body->velocity().z;
    run(25);
    EXPECT_NEAR(body->velocity().z, leaving, 1e-4f) << "and left alone outside";
}

}  // namespace
}  // namespace track_test
