// A freezer keeps its carts still until a given cart reaches a given piece.
#include "game/track/CartFreezer.h"

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/track/TrackCart.h"
#include "tests/track/TrackFixture.h"

namespace track_test {
namespace {

using Oxbrin::Track::CartFreezer;
using Oxbrin::Track::TrackCart;

// The fixture runs 50 steps to a second. For the first second the runner stands at z = 40 on the
// 50 u line, so the freezer has no reason to let go. At 10 u/s the next 75 steps then carry it 15
// u to z = 55, past the joint at z = 50 and onto the gate piece.
TEST_F(TrackFixture, FrozenCartsGoOnlyOnceTheUnlockingCartReachesItsPiece) {
    Track* line = piece("line", Vec3(0), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 50), Quat(1, 0, 0, 0)));
    Track* gate = piece("gate", Vec3(0, 0, 50), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 50), Quat(1, 0, 0, 0)));
    line->SetNextTrack(gate);
    gate->SetPrevTrack(line);
    Track* siding = piece("siding", Vec3(10, 0, 0), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 100), Quat(1, 0, 0, 0)));
    // The siding needs a working drive, or a parked cart that stays put would prove nothing about
    // the freezer.
    siding->acceleration->targetSpeed = 3;
    siding->acceleration->maxForce = 100;
    auto cart = [&](const char* name, Track* on, const Vec3& at) {
        engine::Object* o = scene.createObject(name);
        o->setPosition(at);
        o->addComponent<engine::Rigidbody>()->setUseGravity(false);
        TrackCart* c = o->addComponent<TrackCart>();
        c->_currentTrack = on;
        return c;
    };
    TrackCart* runner = cart("runner", line, Vec3(0, 0, 40));
    TrackCart* parked = cart("parked", siding, Vec3(10, 0, 10));
    // The freezer gets its carts, key cart and piece before the first frame runs, so it starts
    // with all of them set.
    auto* freezer = scene.createObject("freezer")->addComponent<CartFreezer>();
    freezer->cartsToFreeze = {parked};
    freezer->unlockCar = runner;
    freezer->unlockPoint = gate;
    auto& parkedBody = *parked->object().getComponent<engine::Rigidbody>();

    run(50);
    EXPECT_TRUE(parkedBody.isKinematic());
    EXPECT_LT(glm::distance(parked->object().position(), Vec3(10, 0, 10)), 1e-4f) << "its piece's drive moves it not";
    runner->object().getComponent<engine::Rigidbody>()->setVelocity(Vec3(0, 0, 10));
    run(75);
    ASSERT_EQ(runner->CurrentTrack(), gate);
    EXPECT_FALSE(parkedBody.isKinematic());
    EXPECT_FALSE(freezer->enabled());
    // One more second at up to 3 u/s takes the parked cart from z = 10 to almost 13, so 11 leaves
    // room for the run-up.
    run(50);
    EXPECT_GT(parked->object().position().z, 11) << "driven off by its piece";
}

}  // namespace
}  // namespace track_test
