// Speed courses: a slider per course drives the scene's first cart along it, ramping the course up to the
// slider's speed; the emergency stop halts the cart.
#include "game/track/SpeedControl.h"

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "game/track/TrackCart.h"
#include "tests/track/TrackFixture.h"

namespace track_test {
namespace {

using Oxbrin::Track::SpeedControl;
using Oxbrin::Track::TrackCart;

// The order of the constructor matters: the cart and both courses must exist before the control's
// first frame, which looks for a cart in the scene. That frame runs at the end, so each test
// starts with the control set up and both sliders at rest.
class CourseFixture : public TrackFixture {
protected:
    // Two courses of two pieces each, 20 u apart; the cart stands on the first.
    CourseFixture() {
        engine::Object* o = scene.createObject("cart");
        o->setPosition(Vec3(0, 0, 5));
        body = o->addComponent<engine::Rigidbody>();
        body->setUseGravity(false);
        cart = o->addComponent<TrackCart>();
        cart->clearingDistance = 1;  // put on a course's free start, it stays on
        a = course("a", 0);
        b = course("b", 20);
        cart->_currentTrack = a;
        control = scene.createObject("Speed Control")->addComponent<SpeedControl>();
        control->courses = {{slider("a"), 0, a}, {slider("b"), 0, b}};
        run(1);
    }
    // Builds two 100 u pieces, linked both ways, and returns the first, which is how a course is
    // named to the control. The second piece lets a cart run on straight past its open end.
    Track* course(const std::string& name, float x) {
        Track* first = piece(name + " 1", Vec3(x, 0, 0), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 100), Quat(1, 0, 0, 0)));
        Track* second = piece(name + " 2", Vec3(x, 0, 100), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 100), Quat(1, 0, 0, 0)));
        first->SetNextTrack(second);
        second->SetPrevTrack(first);
        second->outOfTrack = Track::EndOfLineBehavior::ContinueStraight;
        return first;
    }
    // The upper end of 20 lies well above the speeds the tests set, so those values are kept as
    // given.
    engine::Slider* slider(const std::string& name) {
        auto* s = scene.createObject(name + " slider")->addComponent<engine::Slider>();
        s->maxValue = 20;
        return s;
    }
    engine::Slider* sliderOf(int i) { return control->courses[size_t(i)].speedSlider.get(); }

    engine::Rigidbody* body;
    TrackCart* cart;
    Track *a, *b;
    SpeedControl* control;
};

TEST_F(CourseFixture, MovingASliderTakesTheCartToItsCourseAndRampsTheCourseUp) {
    sliderOf(0)->setValue(3);
    // Half a second at 1 u/s per second brings the first course to about 0.5 u/s, far from the 3
    // asked for. The final check uses this to show that its ramp stopped when the other slider
    // took over.
    run(25);
    sliderOf(1)->setValue(8);
    run(1);
    EXPECT_EQ(sliderOf(0)->value(), 0) << "the other sliders are zeroed";
    EXPECT_EQ(sliderOf(1)->value(), 8);
    EXPECT_EQ(cart->CurrentTrack(), b) << "put on the course it was not on";
    EXPECT_LT(glm::distance(cart->object().position(), Vec3(20, 0, 0)), 0.1f);
    run(99);  // 2 s in all
    // Each piece of the course is ramped, not just the one under the cart, so the cart meets the
    // same speed when it crosses a joint.
    for (Track* t : SpeedControl::GetPieces(b)) {
        EXPECT_NEAR(t->acceleration->targetSpeed, 2, 0.05f) << "1 u/s per second";
        EXPECT_EQ(t->acceleration->maxForce, 5);
        EXPECT_EQ(t->brakes->maxForce, 0);
    }
    // Six more seconds finish the ramp from 2 to 8 u/s. The other two give the cart time to catch
    // up and show that the target does not climb past the slider.
    run(50 * 8);
    for (Track* t : SpeedControl::GetPieces(b)) EXPECT_FLOAT_EQ(t->acceleration->targetSpeed, 8) << "and no further";
    EXPECT_NEAR(body->velocity().z, 8, 0.3f);
    EXPECT_LT(a->acceleration->targetSpeed, 1) << "the first course was left where it was";
}

TEST_F(CourseFixture, TheEmergencyStopHaltsTheCartOnItsPiece) {
    sliderOf(0)->setValue(6);
    // The ramp to 6 u/s takes 6 s, and the last 2 s are run at full speed. The cart is then
    // roughly 35 u along and still far from the end of its 100 u piece.
    run(50 * 8);
    ASSERT_GT(body->speed(), 5);
    // Taken before the stop, because the forces checked below belong to the piece the cart brakes
    // on.
    Track* on = cart->CurrentTrack();
    control->TrainPowerBreaks();
    // The slider has to go back to zero as well, or the course would start to ramp up again on the
    // next frame.
    EXPECT_EQ(sliderOf(0)->value(), 0);
    run(50);
    EXPECT_LT(body->speed(), 0.01f);
    EXPECT_EQ(on->acceleration->maxForce, 0);
    EXPECT_EQ(on->brakes->maxForce, 50);
}

// Without a cart the control must complain once and disable itself in its first frame.
TEST_F(TrackFixture, SpeedControlWithoutACartSaysSoAndDoesNothing) {
    engine::LogCapture log;
    auto* control = scene.createObject("Speed Control")->addComponent<SpeedControl>();
    run(1);
    EXPECT_EQ(log.count("A cart must be in the scene for this to work."), 1);
    EXPECT_FALSE(control->enabled());
}

TEST_F(TrackFixture, ACourseEndsAtAFreeEndOrWhereItComesRoundAgain) {
    Track* p[4];
    for (int i = 0; i < 4; ++i) p[i] = piece("p" + std::to_string(i), Vec3(0, 0, 5.0f * float(i)));
    // Only the forward links are set, which is enough because the walk follows next pieces alone.
    // Started at p[1], it does not go back to pick up p[0].
    for (int i = 0; i + 1 < 4; ++i) p[i]->SetNextTrack(p[i + 1]);
    EXPECT_EQ(SpeedControl::GetPieces(p[1]), (std::vector<Track*>{p[1], p[2], p[3]}));
    p[3]->SetNextTrack(p[0]);
    EXPECT_EQ(SpeedControl::GetPieces(p[0]), (std::vector<Track*>{p[0], p[1], p[2], p[3]})) << "a loop";
    // Now p[2] and p[3] form a loop that never returns to p[0]. Comparing each piece with the
    // first alone would walk round it forever, so the walk must stop at any piece it has already
    // collected.
    p[3]->SetNextTrack(p[2]);
    EXPECT_EQ(SpeedControl::GetPieces(p[0]), (std::vector<Track*>{p[0], p[1], p[2], p[3]})) << "a loop not back to the first";
}

}  // namespace
}  // namespace track_test
