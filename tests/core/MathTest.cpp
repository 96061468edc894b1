#include <gtest/gtest.h>

#include <cmath>

#include "ExpectVec.h"
#include "engine/core/Math.h"

using namespace engine;
using test::expectVec;

TEST(Math, PositiveYawTurnsForwardTowardsRight) {
    expectVec(math::euler(0, 90, 0) * math::kForward, math::kRight);
    expectVec(math::angleAxis(90, math::kUp) * math::kForward, math::kRight);
}

TEST(Math, PositivePitchTurnsForwardDown) {
    // Left-handed: +X rotation tips the nose down.
    expectVec(math::euler(90, 0, 0) * math::kForward, math::kDown);
}

TEST(Math, EulerAppliesZThenXThenY) {
    Quat q = math::euler(30, 40, 50);
    Quat manual = math::angleAxis(40, math::kUp) * math::angleAxis(30, math::kRight) * math::angleAxis(50, math::kForward);
    EXPECT_GT(std::fabs(math::dot(q, manual)), 0.99999f);
}

TEST(Math, EulerAnglesRoundTripInZeroTo360) {
    struct Case { Vec3 in, out; } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{10, 20, 30}, {10, 20, 30}},    {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},   {{0, 0, 200}, {0, 0, 200}},      {{45, 180, 90}, {45, 180, 90}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(math::toString(c.in));
        expectVec(math::eulerAngles(math::euler(c.in)), c.out, 1e-2f);
    }
}

TEST(Math, SignedRoll) {
    EXPECT_NEAR(math::signedRoll(math::euler(0, 0, 90)), 90, 1e-3);
    EXPECT_NEAR(math::signedRoll(math::euler(0, 0, -30)), -30, 1e-3);
    EXPECT_NEAR(math::roll(math::euler(0, 0, -30)), 330, 1e-3);
    EXPECT_NEAR(math::signedRoll(math::euler(0, 33, 0)), 0, 1e-3);
}

TEST(Math, LookRotation) {
    // Forward along +X with up +Y: a quarter turn about +Y.
    Quat q = math::lookRotation(math::kRight, math::kUp);
    expectVec(q * math::kForward, math::kRight);
    expectVec(q * math::kUp, math::kUp);
    // The up axis lies in the plane of forward and the hint, on the hint's side.
    Quat tilted = math::lookRotation({0, 0, 1}, {1, 1, 0});
    Vec3 up = tilted * math::kUp;
    EXPECT_NEAR(up.z, 0, 1e-5);
    EXPECT_GT(up.x, 0);
    EXPECT_GT(up.y, 0);
    // Degenerate input never produces NaN.
    Quat zero = math::lookRotation({0, 0, 0});
    EXPECT_FLOAT_EQ(zero.w, 1);
    Quat parallel = math::lookRotation({0, 1, 0}, {0, 1, 0});
    expectVec(parallel * math::kForward, math::kUp);
}

TEST(Math, SlerpAndAngle) {
    Quat a = math::identity();
    Quat b = math::euler(0, 90, 0);
    EXPECT_NEAR(math::angle(a, b), 90, 1e-3);
    EXPECT_NEAR(math::angle(a, math::slerp(a, b, 0.5f)), 45, 1e-3);
    EXPECT_NEAR(math::angle(a, math::slerp(a, b, 2.0f)), 90, 1e-3);          // clamped
    EXPECT_NEAR(math::angle(a, math::slerpUnclamped(a, b, 1.5f)), 135, 1e-2);
    // Takes the short way round even when the quaternions have opposite signs.
    EXPECT_NEAR(math::angle(a, math::slerp(a, -b, 0.5f)), 45, 1e-3);
    EXPECT_NEAR(math::angle(b, -b), 0, 1e-3);
}

TEST(Math, AngleAxisArbitraryAxis) {
    Quat q = math::angleAxis(120, {1, 1, 1});
    // A third of a turn about the diagonal cycles the axes.
    expectVec(q * math::kRight, math::kUp);
    expectVec(q * math::kUp, math::kForward);
}
