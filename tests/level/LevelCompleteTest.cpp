// The destination volume: 3 s below 0.2 u/s complete the level, once, and never after a failure.
#include <gtest/gtest.h>

#include "game/level/LevelComplete.h"
#include "tests/level/LevelFixture.h"

namespace level_test {
namespace {

// Creeps a bare locomotive body inside a destination volume and steps time across the 3 s limit,
// checking the static completion flag, the panel and the frozen body. arrive() builds the level
// first, then lays the volume around the probe already standing at the origin, and itself uses up
// 0.1 s of the count, which the run times in the tests allow for.
class LevelCompleteTest : public LevelFixture {
protected:
    void SetUp() override { Adverts::install(&adverts); }

    // The probe locomotive standing inside a destination volume, moving at `speed` along it.
    LevelComplete* arrive(float speed) {
        startLevel({}, false);
        // Reaches 200 u either way along z; the longest drift here, 0.21 u/s for about 10 s, is
        // some 2 u, so the probe cannot leave the volume.
        Object* destination = volume("Destination", Vec3(0, 0, 0), Vec3(6, 8, 400));
        auto* complete = destination->addComponent<LevelComplete>();
        probeBody->setVelocity({0, 0, speed});
        run(0.1f);
        return complete;
    }

    RecordingAdverts adverts;
};

TEST_F(LevelCompleteTest, ThreeSecondsBelowTheRestSpeedCompleteTheLevelOnce) {
    LevelComplete* complete = arrive(0.19f);
    // With the 0.1 s from arrive() this makes 2.9 s; the next step brings it to 3.1 s.
    run(2.8f);
    EXPECT_FALSE(LevelComplete::_levelCompleted);
    run(0.2f);
    EXPECT_TRUE(LevelComplete::_levelCompleted);
    EXPECT_EQ(complete->repeat, 1);
    EXPECT_TRUE(probeBody->isKinematic()) << "the locomotive is frozen";
    EXPECT_FALSE(complete->object().getComponent<engine::BoxCollider>()->enabled()) << "the volume is done";
    EXPECT_TRUE(shown(controller->_completePanel));
    EXPECT_EQ(complete->Temp.get(), probe);
}

TEST_F(LevelCompleteTest, JustAboveTheRestSpeedNeverCompletes) {
    arrive(0.21f);
    run(10);
    EXPECT_FALSE(LevelComplete::_levelCompleted);
    EXPECT_FALSE(shown(controller->_completePanel));
}

TEST_F(LevelCompleteTest, MovingOffCancelsTheCountAndTheNextRestStartsAgain) {
    arrive(0.15f);
    run(2);
    probeBody->setVelocity({0, 0, 0.3f});
    run(0.5f);
    probeBody->setVelocity({0, 0, 0.1f});
    // Slow time now adds up to 2.1 + 2.9 = 5 s, so a count that merely paused during the break
    // would already have completed.
    run(2.9f);
    EXPECT_FALSE(LevelComplete::_levelCompleted) << "2 s, a break, then 2.9 s: no completion";
    run(0.2f);
    EXPECT_TRUE(LevelComplete::_levelCompleted);
}

TEST_F(LevelCompleteTest, AFailedLevelIsNotCompleted) {
    for (float failAfter : {0.f, 1.5f}) {  // failed on arrival, or during the count
        rt.resetScene("driving test", 1);
        arrive(0);
        run(failAfter);
        LevelFail::_levelFailed = true;
        run(5);
        EXPECT_FALSE(LevelComplete::_levelCompleted) << failAfter;
        EXPECT_FALSE(shown(controller->_completePanel)) << failAfter;
    }
}

TEST_F(LevelCompleteTest, OnlyTheLocomotiveCounts) {
    startLevel({}, false);
    // Retagged before the volume exists; the body stands still for longer than 3 s, so the tag
    // alone prevents completion.
    probe->setTag("player_coach");
    volume("Destination", Vec3(0), Vec3(6, 8, 400))->addComponent<LevelComplete>();
    run(5);
    EXPECT_FALSE(LevelComplete::_levelCompleted);
}

}  // namespace
}  // namespace level_test
