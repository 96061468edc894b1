#include <gtest/gtest.h>

#include "game/autopilot/BrakingMeter.h"

namespace {

using autopilot::BrakingMeter;

// Brakes from `from` u/s at `rate` u/s² for `seconds`, sampled at 10 frames a second.
void brake(BrakingMeter& m, float from, float rate, float seconds, bool held = true) {
    const float dt = 0.1f;
    for (float t = 0; t <= seconds + 1e-4f; t += dt) m.sample(held, from - rate * t, dt);
}

TEST(BrakingMeter, KeepsItsStartingGuessUntilABrakingIsMeasured) {
    BrakingMeter m(0.5f);
    brake(m, 30, 1.2f, 3, /*held=*/false);
    EXPECT_FLOAT_EQ(m.estimate(), 0.5f) << "slowing without the brake measures nothing";
    brake(m, 2.5f, 1.2f, 2);
    EXPECT_FLOAT_EQ(m.estimate(), 0.5f) << "below the measuring speed the brake only holds";
    EXPECT_EQ(m.windows(), 0);
}

TEST(BrakingMeter, LearnsTheBrakingOfTheTrain) {
    BrakingMeter m(0.5f);
    brake(m, 30, 1.2f, 4);
    EXPECT_NEAR(m.estimate(), 1.2f, 0.05f);
    EXPECT_GE(m.windows(), 3);
    // A heavier train brakes less: the estimate follows it down.
    for (int i = 0; i < 6; ++i) brake(m, 30, 0.6f, 4);
    EXPECT_NEAR(m.estimate(), 0.6f, 0.05f);
}

TEST(BrakingMeter, StaysWithinItsBounds) {
    BrakingMeter m(0.5f);
    brake(m, 40, 20, 1.5f);
    EXPECT_LE(m.estimate(), BrakingMeter::kHighest);
}

}  // namespace
