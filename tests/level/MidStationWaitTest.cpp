// Station stops: 5 s below 2 u/s inside the platform volume board the passengers and make driving on safe;
// running through fails the run at the missed-stop volume beyond the platform.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/level/MidStationNotStopSimFail.h"
#include "game/level/MidStationWait.h"
#include "tests/level/LevelFixture.h"

namespace level_test {
namespace {

class MidStationWaitTest : public LevelFixture {
protected:
    void SetUp() override { Adverts::install(&adverts); }

    // A platform volume 60..260 u ahead of the probe and its missed-stop volume 25 u beyond it.
    void station() {
        startLevel({}, false);
        missed = volume("Missed Stop", Vec3(0, 0, 285), Vec3(8, 6, 4));
        missed->addComponent<MidStationNotStopSimFail>();
        platform = volume("Platform", Vec3(0, 0, 160), Vec3(6, 8, 200));
        wait = platform->addComponent<MidStationWait>();
        wait->_midStationStopFail = missed;
        run(0.02f);
    }
    // The probe moved to `z` and running at `speed`.
    void at(float z, float speed) {
        probe->setPosition({0, 0, z});
        probeBody->setVelocity({0, 0, speed});
    }
    std::string popUpText() { return popUp()->child(0)->getComponent<engine::Text>()->text; }
    Object* popUp() { return scene().findWithTag("stationapproach"); }

    RecordingAdverts adverts;
    Object* platform = nullptr;
    Object* missed = nullptr;
    MidStationWait* wait = nullptr;
};

TEST_F(MidStationWaitTest, AFiveSecondStopBoardsThePassengers) {
    station();
    engine::LogCapture log;
    at(150, 0);
    run(4.9f);
    EXPECT_TRUE(platform->activeSelf());
    run(0.2f);
    EXPECT_FALSE(platform->activeSelf()) << "the platform is done";
    EXPECT_FALSE(missed->activeSelf()) << "driving on is safe";
    EXPECT_EQ(popUpText(), "Passengers on Board! Go!");
    EXPECT_EQ(popUp()->localPosition().y, MidStationWait::kPopUpShown);
    EXPECT_EQ(adverts.interstitials, 1);
    EXPECT_EQ(log.count("Train should stop here"), 1);
    run(3);
    EXPECT_EQ(popUp()->localPosition().y, MidStationWait::kPopUpHidden) << "the message goes after 3 s";

    at(150, 10);
    run(5);
    EXPECT_FALSE(LevelFail::_levelFailed);
}

TEST_F(MidStationWaitTest, StoppingAgainAfterMovingOffCountsFromTheSecondStop) {
    station();
    at(100, 1);
    run(4);
    probeBody->setVelocity({0, 0, 2});  // 2 u/s is not stopped
    run(0.5f);
    probeBody->setVelocity({0, 0, 0});
    run(4.9f);
    EXPECT_TRUE(platform->activeSelf());
    run(0.2f);
    EXPECT_FALSE(platform->activeSelf());
}

TEST_F(MidStationWaitTest, CreepingThroughFailsAtTheMissedStop) {
    station();
    at(265, 1.5f);  // out of the platform in under 5 s, at the missed stop in 6 s
    ASSERT_TRUE(runUntil([] { return LevelFail::_levelFailed; }, 10));
    EXPECT_TRUE(platform->activeSelf()) << "no stop was made";
    EXPECT_FALSE(shown(controller->_crashPanel));
    run(0.02f);
    EXPECT_TRUE(shown(controller->_crashPanel)) << "a frame later";
    EXPECT_EQ(controller->_hittedObj.get(), nullptr) << "nothing to remove on respawn";
}

TEST_F(MidStationWaitTest, TheMissedStopIgnoresAnEndedLevel) {
    station();
    LevelComplete::_levelCompleted = true;
    at(270, 5);
    run(2);
    EXPECT_FALSE(LevelFail::_levelFailed);
    EXPECT_FALSE(shown(controller->_crashPanel));
}

TEST_F(MidStationWaitTest, ArmsTheAITrainStartPointBeyondTheStation) {
    station();
    Object* start = volume("AI Start", Vec3(0, 0, 400), Vec3(8, 6, 4));
    auto* trigger = start->getComponent<engine::BoxCollider>();
    trigger->setEnabled(false);
    wait->_PAIstartpoint = trigger;
    at(150, 0);
    run(5.2f);
    EXPECT_TRUE(trigger->enabled());
    EXPECT_EQ(popUp()->localPosition().y, MidStationWait::kPopUpHidden);
}

}  // namespace
}  // namespace level_test
