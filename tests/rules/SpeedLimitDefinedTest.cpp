// Speed-limit signs: each sets the limit in force and the HUD's text, and pays for the zone behind it when the
// shown speed kept to the old limit.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/data/CoinManager.h"
#include "game/data/PrefKeys.h"
#include "game/driving/SpeedController.h"
#include "game/rules/SpeedLimitDefined.h"
#include "tests/level/LevelFixture.h"

namespace rules_test {
namespace {

using engine::Object;
using engine::Vec3;

class SpeedLimitDefinedTest : public level_test::LevelFixture {
protected:
    // Signs named `names`, 100 u apart from z = 100, on a level started for `journey` with the probe at 0.
    void line(const std::vector<std::string>& names, int journey = 1) {
        level_test::Selection s;
        s.journey = journey;
        startLevel(s, false);
        float z = 100;
        for (const std::string& n : names) {
            Object* sign = volume(n, Vec3(0, 0, z), Vec3(8, 6, 2));
            sign->addComponent<SpeedLimitDefined>();
            signs.push_back(sign);
            z += 100;
        }
        run(0.04f);
        Pref::set(Keys::TOTAL_EARNED_XP, 0);
        Pref::set(Keys::Coin, 0);
        CoinManager::coin = 0;
    }
    // The probe passes sign `i` (its volume holds the probe for a step, then the probe moves on).
    void pass(std::size_t i) {
        probe->setPosition(signs[i]->position());
        run(0.04f);
        probe->setPosition(signs[i]->position() + Vec3(0, 0, 30));
        run(0.04f);
    }
    std::string limitText() { return scene().findWithTag("speed_limit_value")->getComponent<engine::Text>()->text; }
    bool armed(std::size_t i) { return signs[i]->getComponent<engine::Collider>()->enabled(); }

    std::vector<Object*> signs;
};

TEST_F(SpeedLimitDefinedTest, TheLevelStartsAtTheLimitOfItsKindOfJourney) {
    struct Case {
        int journey, limit;
    };
    for (const Case c : {Case{1, 80}, Case{8, 80}, Case{10, 40}}) {
        SCOPED_TRACE(c.journey);
        signs.clear();
        line({"60"}, c.journey);
        EXPECT_EQ(SpeedLimitDefined::_currentSpeedLimit, c.limit);
        EXPECT_EQ(SpeedLimitDefined::_previousSpeedLimit, 0);
        EXPECT_EQ(limitText(), std::to_string(c.limit) + " km/h");
        rt.resetScene("driving test", 1);
    }
}

TEST_F(SpeedLimitDefinedTest, ASignKeptToSetsItsLimitAndPaysForTheZone) {
    line({"60", "120"});
    engine::LogCapture log;
    pass(0);
    EXPECT_EQ(SpeedLimitDefined::_currentSpeedLimit, 60);
    EXPECT_EQ(SpeedLimitDefined::_previousSpeedLimit, 80);
    EXPECT_EQ(limitText(), "60 km/h");
    EXPECT_FALSE(armed(0)) << "it fires once";
    EXPECT_EQ(LevelTimer::earningXP, 100);
    EXPECT_EQ(Pref::get(Keys::TOTAL_EARNED_XP), 100);
    EXPECT_EQ(CoinManager::coin, 1000);
    run(0.04f);
    EXPECT_EQ(Pref::get(Keys::Coin), 1000) << "the wallet keeps the reward in the store";
    EXPECT_EQ(log.count("Add 100 xp"), 1);

    // Speeding in the next zone: no reward there, and the count starts afresh for the zone after it.
    SpeedController::_speedCheckPointCount = 1;
    pass(1);
    EXPECT_EQ(SpeedLimitDefined::_currentSpeedLimit, 120);
    EXPECT_EQ(LevelTimer::earningXP, 100);
    EXPECT_EQ(CoinManager::coin, 1000);
    EXPECT_EQ(SpeedController::_speedCheckPointCount, 0);
}

TEST_F(SpeedLimitDefinedTest, OnlyTheLocomotiveFiresASign) {
    line({"60"});
    Object* coach = volume("Coach", Vec3(0, 0, -50), Vec3(3, 3, 12), "player_coach");
    coach->getComponent<engine::Collider>()->setTrigger(false);
    coach->addComponent<engine::Rigidbody>()->setUseGravity(false);
    coach->setPosition(signs[0]->position());
    run(0.1f);
    EXPECT_TRUE(armed(0));
    EXPECT_EQ(SpeedLimitDefined::_currentSpeedLimit, 80);
}

// Two signs of one limit in a row make both limits equal; from then on no sign acts and nothing is paid.
TEST_F(SpeedLimitDefinedTest, EqualLimitsBeforeASignMakeItDoNothing) {
    line({"60", "60", "120"});
    pass(0);
    pass(1);
    EXPECT_EQ(SpeedLimitDefined::_previousSpeedLimit, 60);
    EXPECT_EQ(SpeedLimitDefined::_currentSpeedLimit, 60);
    const float xp = LevelTimer::earningXP;
    pass(2);
    EXPECT_TRUE(armed(2)) << "the sign did not fire";
    EXPECT_EQ(SpeedLimitDefined::_currentSpeedLimit, 60);
    EXPECT_EQ(limitText(), "60 km/h");
    EXPECT_EQ(LevelTimer::earningXP, xp);
}

TEST_F(SpeedLimitDefinedTest, ASignNotNamedByItsLimitSetsNoLimitAndPaysNothing) {
    line({"sixty"});
    engine::LogCapture log;
    pass(0);
    EXPECT_FALSE(armed(0));
    EXPECT_EQ(SpeedLimitDefined::_previousSpeedLimit, 80);
    EXPECT_EQ(SpeedLimitDefined::_currentSpeedLimit, 80);
    EXPECT_EQ(LevelTimer::earningXP, 0);
    EXPECT_TRUE(log.contains("not named by its limit"));
}

}  // namespace
}  // namespace rules_test
