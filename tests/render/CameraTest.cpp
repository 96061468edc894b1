/*
 * Checks a camera's two projections against each other: a world point turned into a pixel, and a
 * pixel turned back into a world ray, must describe the same line of sight. The fixture resets the
 * scene before each test and places one camera off the origin, turned about two axes, so that a
 * wrong sign or a dropped translation shows up in the numbers. Screen sizes are passed with each
 * call.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Object* o = rt.resetScene().createObject("Camera");
        o->setPosition({1, 2, 3});
        o->setEulerAngles({20, 40, 0});
        camera = o->addComponent<Camera>();
    }
    Runtime rt;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, ScreenPointsAndRaysAgree) {
    const int w = 640, h = 480;
    Ray centre = camera->screenPointToRay({w / 2.f, h / 2.f}, w, h);
    EXPECT_NEAR(glm::dot(centre.direction, camera->object().forward()), 1, 1e-4f);
    const Vec3 points[] = {{0, 0, 10}, {5, -2, 30}, {-3, 4, 8}};
    for (const Vec3& p : points) {
        // The round trip: project p to a pixel, shoot a ray through that pixel, and compare it
        // with the direction from the ray's origin to p. Between unit vectors a dot product of 1
        // means the same direction.
        Vec3 screen = camera->worldToScreenPoint(p, w, h);
        Ray ray = camera->screenPointToRay({screen.x, screen.y}, w, h);
        Vec3 toPoint = glm::normalize(p - ray.origin);
        EXPECT_NEAR(glm::dot(toPoint, ray.direction), 1, 1e-4f) << math::toString(p);
        // screen.z is the depth along the camera's forward axis, not the straight distance to p.
        EXPECT_NEAR(screen.z, glm::dot(p - camera->object().position(), camera->object().forward()), 1e-3f);
    }
}

TEST_F(CameraTest, RightAndUpOfTheCameraAreRightAndUpOnScreen) {
    const int w = 200, h = 100;
    Vec3 ahead = camera->object().position() + camera->object().forward() * 10.f;
    Vec3 right = camera->worldToScreenPoint(ahead + camera->object().right(), w, h);
    Vec3 up = camera->worldToScreenPoint(ahead + camera->object().up(), w, h);
    EXPECT_GT(right.x, w / 2.f + 1);
    EXPECT_NEAR(right.y, h / 2.f, 1e-2f);
    EXPECT_GT(up.y, h / 2.f + 1);  // pixels count up from the bottom
    // One unit behind the camera the depth turns negative, which tells such a point from a visible
    // one.
    EXPECT_LT(camera->worldToScreenPoint(camera->object().position() - camera->object().forward(), w, h).z, 0);
}

TEST_F(CameraTest, ViewportRectSelectsPixelsFromTheBottomLeft) {
    camera->viewportRect = {0.5f, 0.25f, 0.5f, 0.5f};
    // x = 0.5 × 200, y = 0.25 × 100, then half of each side: 100 × 50 pixels.
    EXPECT_EQ(camera->pixelRect(200, 100), glm::ivec4(100, 25, 100, 50));
    camera->viewportRect = {-1, 0.5f, 3, 2};  // clamped to the screen
    // Across, -1 to 2 is cut to 0 to 1; upwards, 0.5 to 2.5 is cut to 0.5 to 1, leaving 50 rows.
    EXPECT_EQ(camera->pixelRect(200, 100), glm::ivec4(0, 50, 200, 50));
}

}  // namespace
}  // namespace engine
