/*
 * Flies the free camera through a small scene and checks where it starts, how keys move it and
 * what it takes away from the cab controls. The fixture builds a scene with one tagged main
 * camera; each test then creates the fly camera and steps the runtime in frames of 0.1 s. Keys
 * reach it through the static Input state, which outlives a single test and is therefore reset
 * both before and after.
 */
#include <gtest/gtest.h>

#include "app/FlyCamera.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {
class FlyCameraTest : public ::testing::Test {
protected:
    Runtime runtime;
    InputService input;
    Object* sceneCamera = nullptr;
    void SetUp() override {
        Input::reset();
        runtime.addService(&input);
        sceneCamera = runtime.resetScene("view").createObject("Main Camera");
        sceneCamera->setTag("MainCamera");
        sceneCamera->addComponent<Camera>();
        sceneCamera->setPositionAndRotation({10, 5, -20}, math::euler(0, 90, 0));
    }
    void TearDown() override { Input::reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime.frame(0.1f);
    }
};
}  // namespace

TEST_F(FlyCameraTest, StartsAtTheScenesCameraAndDrawsOverIt) {
    FlyCamera* fly = FlyCamera::create(runtime);
    frames(1);
    Object& o = fly->object();
    EXPECT_NEAR(glm::distance(o.position(), Vec3(10, 5, -20)), 0, 1e-4);
    EXPECT_GT(math::dot(o.rotation(), sceneCamera->rotation()), 0.9999f);
    // The greater depth is what puts the fly camera's picture over that of the scene's camera.
    EXPECT_GT(o.getComponent<Camera>()->depth, sceneCamera->getComponent<Camera>()->depth);
    EXPECT_EQ(&o.scene(), &runtime.persistentScene());
}

TEST_F(FlyCameraTest, KeysMoveAlongTheViewAndShiftIsFaster) {
    FlyCamera* fly = FlyCamera::create(runtime);
    frames(1);
    Object& o = fly->object();
    Input::injectKeyDown(Key::W);
    frames(10);  // an injected key counts from the start of the next frame: one second
    Input::injectKeyUp(Key::W);
    // One more frame lets the release take effect, so W no longer adds to the movement measured
    // next.
    frames(1);
    // Facing +X (yaw 90): one second at 40 u/s.
    EXPECT_NEAR(o.position().x, 50, 0.5);
    EXPECT_NEAR(o.position().z, -20, 1e-3);
    Vec3 before = o.position();
    Input::injectKeyDown(Key::LeftShift);
    Input::injectKeyDown(Key::E);
    frames(1);
    // 40 u/s times the shift factor of 6 over one 0.1 s frame makes 24 u straight up.
    EXPECT_NEAR(o.position().y - before.y, 40 * 6 * 0.1f, 1e-3);
}

TEST_F(FlyCameraTest, StartsLevelWhereTheScenesCameraLooksDown) {
    sceneCamera->setRotation(math::euler(25, 40, 0));
    FlyCamera* fly = FlyCamera::create(runtime);
    frames(1);
    Object& o = fly->object();
    EXPECT_NEAR(o.forward().y, 0, 1e-5) << "holding W must not dive under the ground";
    Vec3 ahead = sceneCamera->forward();
    // Dropping y leaves only the heading of the tilted camera, so the pitch of 25 may be lost but
    // the yaw of 40 may not.
    ahead.y = 0;
    EXPECT_GT(glm::dot(o.forward(), glm::normalize(ahead)), 0.9999f);
}

TEST_F(FlyCameraTest, TakesItsKeysFromTheCabControls) {
    FlyCamera::create(runtime);
    frames(1);
    for (Key k : {Key::W, Key::S, Key::A, Key::D, Key::Q, Key::E}) {
        Input::injectKeyDown(k);
        frames(1);
        // The keys that fly the camera must not drive the cab at the same time, so the axes have
        // to stay at zero while each one is held.
        for (const char* axis : {"Throttle", "Vertical", "Horizontal"}) EXPECT_EQ(Input::getAxis(axis), 0) << axis;
        Input::injectKeyUp(k);
        frames(1);
    }
    // The arrows still move the throttle.
    Input::injectKeyDown(Key::UpArrow);
    frames(1);
    EXPECT_GT(Input::getAxis("Throttle"), 0);
}
