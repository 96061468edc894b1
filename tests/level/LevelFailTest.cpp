// Crash volumes: any part of the player's train entering one fails the run, once; the obstacle is recorded for
// the respawn and the crash panel follows 2 s later.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/LevelFail.h"
#include "tests/level/LevelFixture.h"

namespace level_test {
namespace {

class LevelFailTest : public LevelFixture {
protected:
    void SetUp() override { Adverts::install(&adverts); }

    // An obstacle 30 u ahead of the probe with its crash volume as a child; the probe runs into it at 10 u/s.
    LevelFail* obstacle(const std::string& parentTag, const std::string& volumeTag) {
        Object* block = scene().createObject("Obstacle");
        block->setTag(parentTag);
        block->setPosition({0, 0, 30});
        Object* crash = volume("Obstacle Crash Volume", Vec3(0, 0, 30), Vec3(4, 4, 2), volumeTag);
        crash->setParent(block);
        return crash->addComponent<LevelFail>();
    }

    RecordingAdverts adverts;
};

TEST_F(LevelFailTest, ABlockCrashesTheRunAndIsRecordedForTheRespawn) {
    startLevel({}, false);
    obstacle("Untagged", "start_fail_block");
    engine::LogCapture log;
    probeBody->setVelocity({0, 0, 10});
    ASSERT_TRUE(runUntil([] { return LevelFail::_levelFailed; }, 5));
    EXPECT_EQ(log.count("True"), 1);
    EXPECT_EQ(controller->_hittedObj->name(), "Obstacle");
    EXPECT_EQ(controller->_hittedAITrain.get(), nullptr);
    EXPECT_TRUE(scene().find("blast_particle")->getComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_FALSE(shown(controller->_crashPanel));
    run(1.9f);
    EXPECT_FALSE(shown(controller->_crashPanel));
    run(0.2f);
    EXPECT_TRUE(shown(controller->_crashPanel)) << "2 s after the impact";
}

TEST_F(LevelFailTest, ACoachHittingAnAITrainCrashesItAsTheLocomotiveWould) {
    startLevel({}, false);
    probe->setTag("player_last_coach");
    obstacle("ai_train", "Untagged");
    probeBody->setVelocity({0, 0, 10});
    ASSERT_TRUE(runUntil([] { return LevelFail::_levelFailed; }, 5));
    EXPECT_EQ(controller->_hittedAITrain->name(), "Obstacle");
    EXPECT_EQ(controller->_hittedObj.get(), nullptr);
}

TEST_F(LevelFailTest, NothingHappensOnceTheLevelHasEnded) {
    for (bool completed : {false, true}) {
        rt.resetScene("driving test", 1);
        startLevel({}, false);
        obstacle("ai_train", "start_fail_block");
        run(0.02f);  // the crash volume's start-up clears the failure flag
        (completed ? LevelComplete::_levelCompleted : LevelFail::_levelFailed) = true;
        probeBody->setVelocity({0, 0, 10});
        run(6);
        EXPECT_EQ(controller->_hittedObj.get(), nullptr) << completed;
        EXPECT_EQ(controller->_hittedAITrain.get(), nullptr) << completed;
        EXPECT_FALSE(shown(controller->_crashPanel)) << completed;
    }
}

TEST_F(LevelFailTest, OtherBodiesPassThrough) {
    startLevel({}, false);
    probe->setTag("car");
    obstacle("Untagged", "start_fail_block");
    probeBody->setVelocity({0, 0, 10});
    run(6);
    EXPECT_FALSE(LevelFail::_levelFailed);
}

// The cab's own train, braked and frozen by the crash; its AI obstacle stops too.
TEST_F(LevelFailTest, TheTrainIsBrakedAndFrozen) {
    startLevel({.journey = 1}, true);
    SpeedController& cab = *cabObjects.controller;
    Object* aiCar = scene().createObject("AI Car");
    aiCar->setTag("ai_train");
    aiCar->setPosition({0, 0, 120});
    auto* aiBody = aiCar->addComponent<engine::Rigidbody>();
    aiBody->setUseGravity(false);
    Object* crash = volume("AI Car Crash Volume", Vec3(0, 0, 120), Vec3(4, 4, 20));
    crash->setParent(aiCar);
    crash->addComponent<LevelFail>();
    cab._mySpeedSlider->setValue(20);
    ASSERT_TRUE(runUntil([] { return LevelFail::_levelFailed; }, 60));
    EXPECT_EQ(cab._mySpeedSlider->value(), 0) << "the brake drops the throttle";
    EXPECT_EQ(cab.ON, 0) << "and the train coasts";
    EXPECT_TRUE(locomotive().isKinematic());
    EXPECT_TRUE(aiBody->isKinematic());
    EXPECT_EQ(controller->_hittedAITrain.get(), aiCar);
}

}  // namespace
}  // namespace level_test
