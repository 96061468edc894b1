/*
 * Steps a camera that finds the locomotive by its "player_engine" tag and rides at an offset in
 * the locomotive's frame. The train is added by each test when it wants it, which separates the
 * wait without a train, the jump in the first frame with one and the eased pursuit afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/presentation/ChaseCamera.h"

using namespace engine;

namespace {
class ChaseCameraTest : public ::testing::Test {
protected:
    // The members build on one another in this order: the scene needs the runtime, the camera the
    // scene.
    Runtime runtime;
    Scene& scene = runtime.resetScene("chase");
    Object* camera = scene.createObject("camera");
    ChaseCamera* chase = camera->addComponent<ChaseCamera>();
    Object* locomotive = nullptr;
    void addLocomotive(const Vec3& at, float yaw) {
        locomotive = scene.createObject("loco");
        locomotive->setTag("player_engine");
        locomotive->setPositionAndRotation(at, math::euler(0, yaw, 0));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime.frame(0.02f);
    }
};
}  // namespace

TEST_F(ChaseCameraTest, WaitsForTheTrainThenSitsBehindItLookingAhead) {
    frames(2);  // no train yet: the camera stays where it is
    EXPECT_EQ(camera->position(), Vec3(0));
    addLocomotive({100, 50, 200}, 90);  // facing +X
    chase->smoothing = 3;
    frames(1);
    // The first frame jumps: offset (-5, 7, -26) in the train's frame is (-26, 7, 5) in the world.
    Vec3 p = camera->position();
    EXPECT_NEAR(p.x, 100 - 26, 1e-3);
    EXPECT_NEAR(p.y, 57, 1e-3);
    EXPECT_NEAR(p.z, 205, 1e-3);
    EXPECT_GT(glm::dot(camera->forward(), Vec3(1, 0, 0)), 0.9f);
}

TEST_F(ChaseCameraTest, FollowsSoftlyAndCatchesUp) {
    addLocomotive({0, 0, 0}, 0);
    frames(1);
    locomotive->setPosition({0, 0, 30});
    frames(1);
    // The goal is z = 4 and the camera was at -26, so it lagged by 30 before this frame.
    float behind = 30 - 26 - camera->position().z;
    EXPECT_GT(behind, 20);  // eased, not jumped
    frames(200);
    EXPECT_NEAR(camera->position().z, 30 - 26, 1e-2);
}
