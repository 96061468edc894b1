// The red signal's wait: the player who reaches the signal after the crossing train's last coach has left it
// is rewarded; one who reaches it while red is not, and the later green does not change that. The approach
// point lights the HUD's signal; the signal goes dark again 6 s after it turned green.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Tween.h"
#include "game/data/CoinManager.h"
#include "game/data/PrefKeys.h"
#include "game/rules/RedSignalPoint.h"
#include "game/rules/SignalGreen.h"
#include "tests/rules/RulesFixture.h"

namespace rules_test {
namespace {

class SignalGreenTest : public RulesFixture {
protected:
    // The signal volume 300 u ahead, its trackside red lamp lit and green lamp dark, and the crossing train's
    // last coach beside the line; the task armed as the AI-train start point arms it.
    void signal() {
        level(1);
        Object* post = scene().createObject("Signal Post");
        redLamp = post->addComponent<engine::MeshRenderer>();
        Object* greenObject = scene().createObject("Green Lamp", post);
        greenLamp = greenObject->addComponent<engine::MeshRenderer>();
        greenLamp->setEnabled(false);
        volumeObject = volume("Signal Volume", Vec3(0, 0, 300), Vec3(10, 6, 40));
        auto* s = volumeObject->addComponent<SignalGreen>();
        s->_redPhysical = redLamp;
        s->_redPhysical_Green = greenLamp;
        lastCoach = scene().createObject("Last Coach");
        lastCoach->setTag("player_ai_lastcoach");
        lastCoach->setPosition({-60, 0, 300});
        lastCoach->addComponent<engine::Rigidbody>()->setKinematic(true);
        lastCoach->addComponent<engine::BoxCollider>()->setSize({3, 3, 20});
        run(0.04f);
        AITrainStartPoint::_RedSignalFine = true;
        AITrainStartPoint::signalFine = 0;
        image(hud.frame)->setEnabled(true);
        image(hud.red)->setEnabled(true);
        Pref::set(Keys::RED_LIGHT_STOP, 0);
        CoinManager::coin = 0;
    }
    // The last coach crosses the line through the volume and leaves it.
    void crossingTrainClears() {
        lastCoach->setPosition({0, 0, 300});
        run(0.04f);
        lastCoach->setPosition({60, 0, 300});
        run(0.04f);
    }
    void reachSignal() {
        probe->setPosition({0, 0, 290});
        run(0.04f);
    }

    Object* volumeObject = nullptr;
    Object* lastCoach = nullptr;
    engine::MeshRenderer* redLamp = nullptr;
    engine::MeshRenderer* greenLamp = nullptr;
};

TEST_F(SignalGreenTest, WaitingUntilTheLineIsClearTurnsTheSignalGreenAndEarnsTheReward) {
    signal();
    hud.stopMessage->setActive(true);
    crossingTrainClears();
    EXPECT_TRUE(image(hud.green)->enabled());
    EXPECT_TRUE(hud.green->getComponent<engine::Tween>()->isPlaying()) << "the green lamp pulses";
    EXPECT_FALSE(image(hud.red)->enabled());
    EXPECT_FALSE(hud.stopMessage->activeSelf());
    EXPECT_FALSE(redLamp->enabled());
    EXPECT_TRUE(greenLamp->enabled()) << "the trackside signal is green";
    EXPECT_FALSE(AITrainStartPoint::_RedSignalFine);

    reachSignal();
    EXPECT_EQ(AITrainStartPoint::signalFine, 1);
    EXPECT_EQ(LevelTimer::earningXP, 100);
    EXPECT_EQ(CoinManager::coin, 1000);
    EXPECT_EQ(Pref::get(Keys::RED_LIGHT_STOP), 1);
    probe->setPosition({0, 0, 400});
    run(0.04f);
    reachSignal();
    EXPECT_EQ(LevelTimer::earningXP, 100) << "once per armed signal";

    run(6);
    EXPECT_FALSE(image(hud.frame)->enabled() || image(hud.green)->enabled() || image(hud.red)->enabled());
    EXPECT_FALSE(hud.green->getComponent<engine::Tween>()->isPlaying());
}

TEST_F(SignalGreenTest, ReachingTheSignalWhileRedEarnsNothingEvenOnceTheLineClears) {
    signal();
    reachSignal();
    EXPECT_EQ(AITrainStartPoint::signalFine, 1);
    EXPECT_EQ(LevelTimer::earningXP, 0);
    crossingTrainClears();
    EXPECT_TRUE(image(hud.green)->enabled()) << "the signal still turns green";
    EXPECT_TRUE(AITrainStartPoint::_RedSignalFine) << "but the reward stays lost";
    probe->setPosition({0, 0, 400});
    run(0.04f);
    reachSignal();
    EXPECT_EQ(LevelTimer::earningXP, 0);
    EXPECT_EQ(Pref::get(Keys::RED_LIGHT_STOP), 0);
}

// The approach point shows red only while the line is held: once the crossing train has cleared it, the HUD
// keeps the green it shows.
TEST_F(SignalGreenTest, TheApproachPointLightsTheHudSignalOnceWhileTheSignalIsRed) {
    for (bool red : {true, false}) {
        SCOPED_TRACE(red);
        level(1);
        Object* point = volume("Red Signal Point", Vec3(0, 0, 100), Vec3(8, 6, 4));
        point->addComponent<RedSignalPoint>();
        run(0.04f);
        AITrainStartPoint::_RedSignalFine = red;
        EXPECT_FALSE(image(hud.frame)->enabled() || image(hud.red)->enabled());
        pass(point);
        EXPECT_EQ(image(hud.frame)->enabled(), red);
        EXPECT_EQ(image(hud.red)->enabled(), red);
        EXPECT_FALSE(point->getComponent<engine::Collider>()->enabled());
        rt.resetScene("driving test", 1);
    }
}

}  // namespace
}  // namespace rules_test
