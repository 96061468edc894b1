/*
 * Runs two distance components in a small scene and compares their fields with distances worked
 * out by hand. One follows a moving body, the other measures a fixed row of check points.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/level/CalculateDistance.h"
#include "game/level/CalculateExactDistance.h"
#include "tests/level/LevelFixture.h"

namespace level_test {
namespace {

class CalculateDistanceTest : public LevelFixture {};

TEST_F(CalculateDistanceTest, CountsForwardRunningAndTakesBackwardRunningOffButNotBelowZero) {
    Object* o = scene().createObject("Odometer");
    auto* body = o->addComponent<engine::Rigidbody>();
    // Gravity would change the velocity the sums below rely on.
    body->setUseGravity(false);
    auto* odometer = o->addComponent<CalculateDistance>();
    body->setVelocity({0, 0, 10});
    run(2);
    EXPECT_NEAR(odometer->distanceTravelled, 20, 0.5f);
    EXPECT_EQ(odometer->convert, int(odometer->distanceTravelled));
    body->setVelocity({0, 0, -10});
    run(1);
    EXPECT_NEAR(odometer->distanceTravelled, 10, 0.5f);
    // 3 s at 10 u/s would take 30 off the 10 left, so the value stops at 0.
    run(3);
    EXPECT_EQ(odometer->distanceTravelled, 0);
    body->setVelocity({0, 0, 0.5f});  // not above 1 u/s: not counted as running forwards
    run(1);
    EXPECT_EQ(odometer->distanceTravelled, 0);
}

TEST_F(CalculateDistanceTest, MeasuresARouteThroughItsCheckPoints) {
    engine::Log::setLevel(engine::LogLevel::Debug);
    engine::LogCapture log;
    Object* o = scene().createObject("Measure");
    // Inactive until the points and the index are set, so the component starts with its data
    // complete.
    o->setActive(false);
    auto* measure = o->addComponent<CalculateExactDistance>();
    for (Vec3 p : {Vec3(0), Vec3(0, 0, 300), Vec3(400, 0, 300)}) measure->_allCheckPtsTrfm.emplace_back(marker("Point", p));
    measure->indexNo = 2;
    o->setActive(true);
    run(0.02f);
    engine::Log::setLevel(engine::LogLevel::Info);
    // The legs add up to 300 + 400 = 700; the straight line from the origin to point 2 is the root
    // of 300² + 400², which is 500.
    EXPECT_FLOAT_EQ(measure->Totaldist, 700);
    EXPECT_FLOAT_EQ(measure->loaclDist, 500);
    EXPECT_EQ(measure->_intDis, 500);
    EXPECT_TRUE(log.contains("Total distance==700"));
    EXPECT_TRUE(log.contains("loacal Distance===500"));
}

}  // namespace
}  // namespace level_test
