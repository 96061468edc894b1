/*
 * Compares the level's time, distance and number strings with literal text, by plain calls that
 * need no scene or fixture.
 */
#include <gtest/gtest.h>

#include "game/level/LevelTexts.h"

namespace {

struct TimeCase {
    float seconds;
    const char* clock;
    const char* used;
};

TEST(LevelTexts, ClockAndUsedTimeRoundToTheWholeSecondFirst) {
    // Rounding before the split into minutes and seconds carries 59.6 to 60 and so to one full
    // minute. Minutes may grow past two digits, and a negative time reads as zero.
    const TimeCase cases[] = {
        {0, "00 : 00", "0:00 mins"},
        {59.4f, "00 : 59", "0:59 mins"},
        {59.6f, "01 : 00", "1:00 mins"},  // never "00 : 60"
        {61, "01 : 01", "1:01 mins"},
        {125.4f, "02 : 05", "2:05 mins"},
        {6000, "100 : 00", "100:00 mins"},
        {-3, "00 : 00", "0:00 mins"},
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(LevelTexts::clock(c.seconds), c.clock) << c.seconds;
        EXPECT_EQ(LevelTexts::usedTime(c.seconds), c.used) << c.seconds;
    }
}

TEST(LevelTexts, KilometresAreFifteenUnitsRoundedToTheNearest) {
    EXPECT_EQ(LevelTexts::km(1500), "100 km");
    // 22.4 / 15 is 1.49 and 22.6 / 15 is 1.51, so the pair sits on either side of the rounding
    // point.
    EXPECT_EQ(LevelTexts::km(22.4f), "1 km");
    EXPECT_EQ(LevelTexts::km(22.6f), "2 km");
    EXPECT_EQ(LevelTexts::km(0), "0 km");
}

TEST(LevelTexts, PlainNumbersHaveNoDecimalsWhenWhole) {
    EXPECT_EQ(LevelTexts::plainNumber(300), "300");
    EXPECT_EQ(LevelTexts::plainNumber(0), "0");
    EXPECT_EQ(LevelTexts::plainNumber(1500.5f), "1500.5");
}

}  // namespace
