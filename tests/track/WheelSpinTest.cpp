#include "game/track/WheelSpin.h"

#include <cmath>

#include "tests/track/RollingCartFixture.h"

namespace track_test {
namespace {

using Oxbrin::Track::WheelSpin;

// The line runs along +X, so the cart's right axis is not the world's.
class WheelSpinTest : public RollingCartFixture {
protected:
    WheelSpinTest() : RollingCartFixture(90) {
        engine::Object* axle = scene.createObject("axle", carObject);
        wheel = scene.createObject("wheel", axle);  // the cart is found above its parent too
        spin = wheel->addComponent<WheelSpin>();
    }
    engine::Object* wheel = nullptr;
    WheelSpin* spin = nullptr;
};

TEST_F(WheelSpinTest, AWheelTurnsOncePerCircumferenceRolled) {
    EXPECT_FLOAT_EQ(WheelSpin::turnDegrees(2 * float(M_PI) * 0.2f, 1, 0.2f), 360);
    EXPECT_FLOAT_EQ(WheelSpin::turnDegrees(-1, 0.5f, 0.5f), -180 / float(M_PI));
}

TEST_F(WheelSpinTest, RollingForwardTurnsTheTopOfTheWheelForwardAndBackwardTheOtherWay) {
    struct Case {
        float speed;   // u/s: a quarter turn of a 0.2 u wheel in 0.5 s
        float towards; // +1: the wheel's top ends up pointing along the cart's forward axis
    };
    const float quarterIn05s = 2 * float(M_PI) * 0.2f / 4 / 0.5f;
    for (Case c : {Case{quarterIn05s, 1}, Case{-quarterIn05s, -1}}) {
        SCOPED_TRACE(c.speed);
        wheel->setRotation(carObject->rotation());
        roll(c.speed);
        run(1);  // the cart finds its track
        wheel->setRotation(carObject->rotation());
        roll(c.speed);
        run(25);
        const Vec3 top = wheel->rotation() * Vec3(0, 1, 0);
        EXPECT_NEAR(glm::dot(top, carObject->forward()), c.towards, 0.02f);
        EXPECT_NEAR(glm::dot(wheel->rotation() * Vec3(1, 0, 0), carObject->right()), 1, 1e-3f) << "turns about the axle";
    }
}

TEST_F(WheelSpinTest, AWheelOffTheTrackStandsStill) {
    roll(5);
    run(1);
    cart->RemoveFromTrack();
    const Quat before = wheel->rotation();
    run(10);
    EXPECT_LT(engine::math::angle(wheel->rotation(), before), 1e-3f);
}

TEST_F(WheelSpinTest, AWheelWithoutACartWarnsOnceAndNeverTurns) {
    engine::Object* loose = scene.createObject("loose wheel");
    loose->addComponent<WheelSpin>();
    engine::LogCapture log;
    roll(5);
    run(10);
    EXPECT_EQ(log.count("No parent TrackCart, cannot spin wheels"), 1);
    EXPECT_LT(engine::math::angle(loose->rotation(), Quat(1, 0, 0, 0)), 1e-3f);
}

}  // namespace
}  // namespace track_test
