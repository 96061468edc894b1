// The level clock, the journey's awards and the next-stop distance.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "tests/level/LevelFixture.h"

namespace level_test {
namespace {

// The advert recorder is installed before the test body, so a level started there already finds
// it, and as a fixture member it lives until the body is over.
class LevelTimerTest : public LevelFixture {
protected:
    void SetUp() override { Adverts::install(&adverts); }
    // Reads the label through the timer, so it can be used only after startLevel.
    std::string nextStopText() { return timer->_levelShowNextStop->text; }
    RecordingAdverts adverts;
};

TEST_F(LevelTimerTest, TheJourneysAwardsComeFromItsTable) {
    struct Case {
        int journey;
        float time, xp;
        int money;
    };
    // Journeys 12 and 0 pin the fallback: time, XP and money are all zero.
    const Case cases[] = {{1, 420, 500, 10000}, {3, 540, 1000, 30000}, {5, 900, 2100, 45000},
                          {8, 540, 3500, 70000}, {12, 0, 0, 0}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        // A fresh scene per case keeps the previous journey's objects out of the values read
        // below.
        rt.resetScene("driving test", 1);
        startLevel({.journey = c.journey}, false);
        EXPECT_EQ(timer->_assignLevelTime, c.time) << c.journey;
        EXPECT_EQ(timer->_tempTime, c.time) << c.journey;
        EXPECT_EQ(timer->_tempXP, c.xp) << c.journey;
        EXPECT_EQ(timer->_rewardMoney, c.money) << c.journey;
    }
}

TEST_F(LevelTimerTest, EachJourneyTakesItsRoutesStopList) {
    struct Case {
        int journey;
        // A pointer to member names the list, so one loop body can fill a different LevelTimer
        // field in each case.
        std::vector<engine::Ref<Object>> LevelTimer::*list;
    };
    const Case cases[] = {{1, &LevelTimer::_nextLevelObjectHP}, {9, &LevelTimer::_nextLevelObjectHP},
                          {4, &LevelTimer::_nextLevelObjectLP}, {12, &LevelTimer::_nextLevelObjectLP},
                          {8, &LevelTimer::_nextLevelObjectAD}, {16, &LevelTimer::_nextLevelObjectAD}};
    for (const Case& c : cases) {
        rt.resetScene("driving test", 1);
        select({.journey = c.journey});
        Object* o = scene().createObject("Timer");
        // Kept inactive while the lists are filled, so that the timer starts with them in place.
        o->setActive(false);
        auto* t = o->addComponent<LevelTimer>();
        (t->*c.list).emplace_back(scene().createObject("Mine"));
        // A decoy in a list that no case expects: one entry named "Mine" shows that neither this
        // list nor a mix of the two was taken.
        t->_nextLevelObjectHM.emplace_back(scene().createObject("Other"));
        o->setActive(true);
        run(0.02f);
        ASSERT_EQ(t->_CalculateDis.size(), 1u) << c.journey;
        EXPECT_EQ(t->_targetStop->name(), "Mine") << c.journey;
    }
}

TEST_F(LevelTimerTest, TheClockRunsOnScaledTimeAndStopsWhenTheLevelEnds) {
    startLevel({}, false);
    EXPECT_EQ(timer->_LevelShowXPValue->text, "0");
    run(2);
    // One 0.02 s frame more than run(2) asks for. The last check expects 3.02 after one more
    // second, so the extra is there once and not for each run call.
    EXPECT_NEAR(timer->_Notime, 2.02f, 0.001f);
    EXPECT_EQ(timer->_LevelShowTimeValue->text, "00 : 02");
    EXPECT_EQ(scene().find("Clock Caption")->getComponent<engine::Text>()->text, "TIME / 07 : 00");

    // Frames still run at scale 0, but the clock must gain nothing. The scale is global and has to
    // go back to 1 before the checks that follow.
    engine::Time::setTimeScale(0);
    run(1);
    EXPECT_NEAR(timer->_Notime, 2.02f, 0.001f);
    engine::Time::setTimeScale(1);
    // Both flags are static, so each pass clears its own; left set, the first would hold the clock
    // during the second pass and hide what the second flag does.
    for (bool* flag : {&LevelFail::_levelFailed, &LevelComplete::_levelCompleted}) {
        *flag = true;
        const float held = timer->_Notime;
        run(1);
        EXPECT_EQ(timer->_Notime, held);
        *flag = false;
    }
    run(1);
    EXPECT_NEAR(timer->_Notime, 3.02f, 0.001f) << "runs again once the failure is cleared";
}

TEST_F(LevelTimerTest, XPAddsUpAndShowsAsAPlainNumber) {
    startLevel({}, false);
    for (int i = 0; i < 3; ++i) timer->AddEarningXP(100);
    EXPECT_EQ(timer->_LevelShowXPValue->text, "300");
    EXPECT_EQ(LevelTimer::earningXP, 300);
    // The sum is static and not tied to one timer object, so a second level must be seen to begin
    // at 0 and not at 300.
    rt.resetScene("driving test", 1);
    startLevel({}, false);
    EXPECT_EQ(LevelTimer::earningXP, 0) << "reset at every level start";
}

TEST_F(LevelTimerTest, TheNextStopMovesOnWithinTwentyUnitsAndEndsAtZero) {
    // Two markers 10 u apart: passed on consecutive frames.
    std::vector<Object*> markers{marker("Stop 1", {0, 0, 1500}), marker("Stop 2", {0, 0, 1510}),
                                 marker("Stop 3", {0, 0, 3000})};
    startLevel({}, false, markers);
    EXPECT_EQ(nextStopText(), "100 km");
    // 5 units from Stop 1 and 15 from Stop 2: both are within twenty, yet one frame moves on by
    // one stop only.
    probe->setPosition({0, 0, 1495});
    run(0.02f);
    EXPECT_EQ(timer->selectedStop, 1);
    EXPECT_EQ(timer->_targetStop->name(), "Stop 2");
    run(0.02f);
    EXPECT_EQ(timer->selectedStop, 2) << "the second marker is passed on the next frame";
    EXPECT_EQ(nextStopText(), "1 km") << "the frame it moves on shows the old stop's distance (15 u)";
    run(0.02f);
    // Stop 3 is 3000 - 1495 = 1505 units away, and 1505 / 15 rounds to 100.
    EXPECT_EQ(nextStopText(), "100 km");
    probe->setPosition({0, 0, 2990});
    run(0.02f);
    EXPECT_EQ(timer->selectedStop, 3);
    run(0.02f);
    EXPECT_EQ(timer->_nextStop, 0);
    EXPECT_EQ(nextStopText(), "0 km");
    // 3000 units from the last marker would read 200 km if the distance were still measured; once
    // the list is used up it must stay at zero.
    probe->setPosition({0, 0, 0});
    run(0.02f);
    EXPECT_EQ(nextStopText(), "0 km") << "for the rest of the level";
}

TEST_F(LevelTimerTest, AJourneyWithoutStopMarkersSaysSoAndGoesOn) {
    // Capture has to begin before startLevel, because the message is checked as soon as the start
    // returns.
    engine::LogCapture log;
    startLevel({}, false);
    EXPECT_TRUE(log.contains("has no stop markers"));
    run(1);
    EXPECT_GT(timer->_Notime, 0.9f) << "the clock still runs";
}

}  // namespace
}  // namespace level_test
