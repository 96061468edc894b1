// The single-cart throttle: its start-up, the slider's up and down events with their log lines, and the ramps.
#include <gtest/gtest.h>

#include "game/driving/SliderValue.h"
#include "tests/driving/DrivingFixture.h"

namespace driving_test {
namespace {

// Drives one cart with the SliderValue throttle on a short test line. A slider move reaches
// OnValueChanged, which sets the mode ON, and the physics steps then move the target speed of the
// track pieces, which push the cart. SetUp wires the slider, line and cart while the throttle's
// object is inactive, then activates it and runs one frame so that its start-up is over before a
// test begins.
class SliderValueTest : public DrivingFixture {
protected:
    void SetUp() override {
        Track* start = nullptr;
        Object* line = route("Test Line", Vec3(0), 50, 500, &start);
        Object* cartObject = scene().createObject("Cart");
        cartObject->setPosition(Vec3(0));
        body = cartObject->addComponent<engine::Rigidbody>();
        // With a mass of 1, a force in the tests equals the acceleration in u/s per second.
        body->setMass(1);
        body->setUseGravity(false);
        auto* cart = cartObject->addComponent<TrackCart>();
        cart->SetCurrentTrack(start);

        slider = scene().createObject("Slider")->addComponent<engine::Slider>();
        Object* o = scene().createObject("Slider Value");
        o->setActive(false);
        throttle = o->addComponent<SliderValue>();
        throttle->_slider = slider;
        throttle->_AllPlayerTracks = line;
        throttle->_myCart = cart;
        // Connects the slider by component and method name, so setValue in the tests takes the
        // event path and not a direct call.
        slider->onValueChanged.push_back({o, "SliderValue", "OnValueChanged", {}});
        o->setActive(true);
        run(0.02f);
    }
    // Reads the first piece as the reference for the whole line.
    float target() { return throttle->_allTrack.front()->acceleration->targetSpeed; }

    engine::Rigidbody* body = nullptr;
    engine::Slider* slider = nullptr;
    SliderValue* throttle = nullptr;
};

TEST_F(SliderValueTest, StartUpDrivesEveryPieceWithForceFive) {
    EXPECT_EQ(slider->maxValue, 50);
    EXPECT_EQ(throttle->ON, 0);
    // The line is 50 + 500 = 550 u long, which gives 22 pieces of 25 u.
    ASSERT_EQ(throttle->_allTrack.size(), 22u);
    for (auto& piece : throttle->_allTrack) EXPECT_EQ(piece->acceleration->maxForce, 5);
}

TEST_F(SliderValueTest, SliderEventsSetTheModeAndSaySo) {
    engine::LogCapture log;
    slider->setValue(20);
    EXPECT_EQ(throttle->ON, 1);
    EXPECT_EQ(log.count("slider up"), 1);
    slider->setValue(5);
    EXPECT_EQ(throttle->ON, 0);
    EXPECT_EQ(log.count("slider down"), 1);
    // Called directly with the slider still at 5, equal to _lastValue, so neither the rising nor
    // the falling case applies and no third line is logged.
    throttle->OnValueChanged();  // same value: nothing changes
    EXPECT_EQ(throttle->ON, 0);
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(throttle->_lastValue, 5);
}

TEST_F(SliderValueTest, TargetRisesFastAndFallsSlowlyWithDamping) {
    slider->setValue(30);
    run(1);
    EXPECT_NEAR(target(), 15, 0.01f) << "15 u/s per second";
    // 2.1 s in all, while the ramp needs 30 / 15 = 2 s. One step adds 15 × 0.02 = 0.3, so the
    // target may end at 30.3 at most.
    run(1.1f);
    EXPECT_GE(target(), 30);
    EXPECT_LT(target(), 30.31f) << "stops within one step past the slider";

    slider->setValue(10);
    // Read after the slider moves and before any step, so both falls below are measured from the
    // same value.
    const float before = target();
    body->setVelocity({0, 0, 20});
    run(0.02f);
    EXPECT_NEAR(target(), before - 0.8f * 0.02f, 1e-4f);
    // Still below the target, the piece pushes with its force 5 while the damping takes 0.8 × velocity.
    EXPECT_NEAR(body->velocity().z, 20 + (5 - 0.8f * 20) * 0.02f, 0.01f);
    // Together with the single step above this makes 5.02 s, a fall of about 4 u/s, so the target
    // is still far above the slider's 10.
    run(5);
    EXPECT_NEAR(target(), before - 0.8f * 5.02f, 0.01f);
}

}  // namespace
}  // namespace driving_test
