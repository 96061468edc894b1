// Traffic on track: a vehicle tagged "traffic" that reaches its boundary volume starts again from its start
// pose, on its start piece.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/rules/ResetPositionTraffic.h"
#include "game/rules/TrafficVehicleBoundary.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"
#include "tests/rules/RulesFixture.h"

namespace rules_test {
namespace {

class TrafficTest : public RulesFixture {};

TEST_F(TrafficTest, AVehicleReachingItsBoundaryRestartsFromItsStartPoseAndPiece) {
    level(1);
    Track* first = sideLine(10);
    // Each piece gets its own force block, so the trolley is driven forward along the whole line
    // and not just on its first piece.
    for (Track* t : scene().find("Side Line")->getComponentsInChildren<Track>()) {
        t->acceleration->targetSpeed = 8;
        t->acceleration->maxForce = 10;
        t->acceleration->direction = Track::SpeedAndForce::ActDirection::Forward;
    }
    Object* trolley = driving_test::DrivingFixture::cart(scene(), "Trolley", nullptr, Vec3(kSideLine, 0, 10));
    trolley->setTag("traffic");
    auto* cart = trolley->getComponent<TrackCart>();
    cart->_currentTrack = first;
    trolley->addComponent<engine::BoxCollider>()->setSize({2, 2, 4});
    auto* reset = trolley->addComponent<ResetPositionTraffic>();
    Object* boundary = volume("Boundary", Vec3(kSideLine, 0, 200), Vec3(6, 6, 4));
    boundary->addComponent<TrafficVehicleBoundary>();
    // The start pose is read from the component only after these first frames. The tolerance of
    // 0.01 u below allows for the little the trolley has moved by then.
    run(0.04f);
    const Vec3 start = reset->vecPos;
    ASSERT_NEAR(start.z, 10, 0.01f) << "the pose it started from";

    float furthest = 0;
    bool sentBack = false;
    // Gives up after 3000 frames of 0.02 s, or 60 s, so a trolley that is never sent back fails
    // the test instead of hanging it.
    for (int i = 0; i < 50 * 60 && !sentBack; ++i) {
        const float before = trolley->position().z;
        rt.frame(0.02f);
        furthest = std::max(furthest, before);
        // At 8 u/s a frame covers 0.16 u, so a drop of more than 50 u in one frame can only be the
        // reset.
        sentBack = trolley->position().z < before - 50;
    }
    ASSERT_TRUE(sentBack);
    EXPECT_GT(furthest, 190) << "it got as far as its boundary";
    // The 0.2 u leave room for one frame of driving, 0.16 u at the target speed.
    EXPECT_NEAR(glm::distance(trolley->position(), start), 0, 0.2f) << "at its start, at most a step on";
    EXPECT_EQ(cart->CurrentTrack(), first);
    EXPECT_FALSE(trolley->getComponent<engine::Rigidbody>()->isKinematic()) << "it moves on again";
    run(3);
    EXPECT_GT(trolley->position().z, start.z + 5);
}

}  // namespace
}  // namespace rules_test
