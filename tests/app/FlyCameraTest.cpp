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
    frames(1);
    // Facing +X (yaw 90): one second at 40 u/s.
    EXPECT_NEAR(o.position().x, 50, 0.5);
    EXPECT_NEAR(o.position().z, -20, 1e-3);
    Vec3 before = o.position();
    Input::injectKeyDown(Key::LeftShift);
    Input::injectKeyDown(Key::E);
    frames(1);
    EXPECT_NEAR(o.position().y - before.y, 40 * 6 * 0.1f, 1e-3);
}
