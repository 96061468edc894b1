/*
 * Checks random ranges and seeding, and the log's level filter, capture and level names. Random
 * and Log are used through static calls, so their state is shared between tests, and each test
 * sets the seed or level it relies on.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(Random, IntegerRangeExcludesTheUpperBound) {
    Random::seed(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::range(1, 9);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 9);
        seen.insert(v);
    }
    // The values 1 to 8 make eight, and 2000 draws are enough to meet them all.
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(Random::range(5, 5), 5);
    // An empty or reversed range gives the lower bound.
    EXPECT_EQ(Random::range(5, 2), 5);
}

TEST(Random, FloatRangeIsInclusiveAndSeedRepeats) {
    Random::seed(7);
    std::vector<float> first;
    for (int i = 0; i < 100; ++i) {
        float v = Random::range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        first.push_back(v);
    }
    Random::seed(7);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::range(-2.0f, 3.0f), first[i]);
}

TEST(Log, LevelsCapturesAndOffSwitch) {
    Log::setEcho(false);
    LogCapture log;
    Log::setLevel(LogLevel::Warning);
    Log::info("quiet");
    Log::warning("loud");
    Log::setLevel(LogLevel::Off);
    // Off drops even errors.
    Log::error("silenced");
    Log::setLevel(LogLevel::Info);
    Log::info("again");
    Log::setEcho(true);
    EXPECT_EQ(log.count("quiet"), 0);
    EXPECT_EQ(log.count("loud"), 1);
    EXPECT_EQ(log.count("silenced"), 0);
    EXPECT_EQ(log.count("again"), 1);
    LogLevel l;
    EXPECT_TRUE(Log::parseLevel("debug", l));
    EXPECT_EQ(l, LogLevel::Debug);
    // An unknown level name is reported by false.
    EXPECT_FALSE(Log::parseLevel("loud", l));
}
