#include "engine/core/AnimationCurve.h"

#include <gtest/gtest.h>

using engine::AnimationCurve;

TEST(AnimationCurve, PassesThroughItsKeysAndHoldsTheEndValuesOutside) {
    AnimationCurve c({{1, 5, 0, 0}, {0, 2, 0, 0}, {2, -1, 0, 0}});  // keys out of order are sorted
    EXPECT_FLOAT_EQ(c.evaluate(0), 2);
    EXPECT_FLOAT_EQ(c.evaluate(1), 5);
    EXPECT_FLOAT_EQ(c.evaluate(2), -1);
    EXPECT_FLOAT_EQ(c.evaluate(-3), 2);
    EXPECT_FLOAT_EQ(c.evaluate(7), -1);
    EXPECT_FLOAT_EQ(AnimationCurve().evaluate(0.5f), 0);
    EXPECT_FLOAT_EQ(AnimationCurve({{3, 4, 1, 1}}).evaluate(-10), 4);
}

TEST(AnimationCurve, SpansFollowTheHermiteSplineOfTheTangents) {
    // Flat tangents ease in and out: halfway between two keys lies halfway, a quarter of the way lies at
    // 3x² − 2x³ of the rise.
    AnimationCurve flat({{0, 0, 0, 0}, {2, 1, 0, 0}});
    EXPECT_NEAR(flat.evaluate(1), 0.5f, 1e-6);
    EXPECT_NEAR(flat.evaluate(0.5f), 0.15625f, 1e-6);
    // Tangents equal to the slope give a straight line; tangents are per unit of time, so a longer span
    // bends the same way.
    AnimationCurve straight({{0, 0, 0.5f, 0.5f}, {4, 2, 0.5f, 0.5f}});
    EXPECT_NEAR(straight.evaluate(1.3f), 0.65f, 1e-6);
    // A steep leaving tangent overshoots above the straight line early in the span.
    AnimationCurve steep({{0, 0, 0, 4}, {1, 1, 0, 0}});
    EXPECT_GT(steep.evaluate(0.2f), 0.4f);
}
