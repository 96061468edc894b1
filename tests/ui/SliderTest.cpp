/*
 * Checks how a slider's value changes from code, pointer and bound axis, and when the change event
 * is raised. The fixture puts one slider with a range of 0 to 50 on a 400-unit track and listens
 * in two ways, through a bound probe operation and through a listener function. Calls add up over
 * a test, so expected counts are totals unless a test subtracts an earlier count. Timed tests
 * count 60 frames as one second.
 */
#include "tests/ui/UiFixture.h"

namespace engine::test {
namespace {

class SliderFixture : public UiFixture {
protected:
    void SetUp() override {
        // The base setup comes first because element() and the probe rely on it.
        UiFixture::SetUp();
        slider = element("Throttle", {0, 0}, {400, 40})->object().addComponent<Slider>();
        slider->maxValue = 50;
        slider->onValueChanged.push_back(binding(probe, "Changed"));
        slider->addListener([this](float v) { heard.push_back(v); });
    }
    // Counts the probe's calls, which works only while the slider's event is the sole thing bound
    // to the probe.
    int changes() const { return int(probe->calls.size()); }

    Slider* slider = nullptr;
    std::vector<float> heard;
};

using SliderValue = SliderFixture;

TEST_F(SliderValue, CodeChangeToANewValueRaisesTheEventAndTheSameValueDoesNot) {
    slider->setValue(20);
    EXPECT_EQ(changes(), 1);
    EXPECT_EQ(heard, (std::vector<float>{20}));
    slider->setValue(20);
    EXPECT_EQ(changes(), 1) << "same value: no event";
    slider->setValue(0);
    EXPECT_EQ(changes(), 2);
    slider->setValue(0);
    EXPECT_EQ(changes(), 2);
}

TEST_F(SliderValue, ValuesAreClampedAndRoundedBeforeComparing) {
    // The rows depend on their order, since each starts from the value the last one left: 0, 50,
    // 50, 0, 12, 12, 13. An event is due only where the clamped and rounded value differs from the
    // one before it.
    const struct {
        bool whole;
        float set;
        float expected;
        bool event;
    } cases[] = {
        {false, 80, 50, true},     // clamped to the maximum
        {false, 60, 50, false},    // clamps to the same value: nothing changed
        {false, -5, 0, true},
        {true, 12.4f, 12, true},
        {true, 12.3f, 12, false},  // rounds to the same whole number
        {true, 12.6f, 13, true},
    };
    for (auto c : cases) {
        slider->wholeNumbers = c.whole;
        int before = changes();
        slider->setValue(c.set);
        EXPECT_EQ(slider->value(), c.expected) << c.set;
        EXPECT_EQ(changes() - before, c.event ? 1 : 0) << c.set;
    }
}

TEST_F(SliderValue, LoweringTheMaximumReclampsAndNotifies) {
    slider->setValue(50);
    slider->setMaxValue(30);
    EXPECT_EQ(slider->value(), 30);
    // One event from setting 50 and one from the clamp to 30. Raising the maximum again does not
    // bring back the old 50, so the count stays at two.
    EXPECT_EQ(changes(), 2);
    slider->setMaxValue(55);
    EXPECT_EQ(slider->value(), 30);
    EXPECT_EQ(changes(), 2);
}

TEST_F(SliderValue, WithoutNotifyChangesSilently) {
    slider->setValueWithoutNotify(25);
    EXPECT_EQ(slider->value(), 25);
    EXPECT_EQ(changes(), 0);
}

TEST_F(SliderValue, PressJumpsToThePointerAndDragFollows) {
    // The track spans -200..200, so x = -100 gives (-100 + 200) / 400 * 50 = 12.5, and x = 100
    // gives 37.5.
    Input::injectPointerDown(at({-100, 0}));  // a quarter along the 400-unit track
    frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 12.5f);
    Input::injectPointerMove(at({100, 80}));  // off the track vertically still drags
    frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 37.5f);
    // Beyond the end of the track the value stops at the maximum.
    Input::injectPointerMove(at({900, 0}));
    frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 50);
    Input::injectPointerUp(at({900, 0}));
    frames(1);
    // One event for the press and one for each move; the release changes nothing and adds none.
    EXPECT_EQ(changes(), 3);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), &slider->object());
}

TEST_F(SliderValue, DirectionDecidesWhichEndIsTheMinimum) {
    const struct {
        SliderDirection direction;
        Vec2 rectSize;
        Vec2 press;
        float expected;
    } cases[] = {
        {SliderDirection::LeftToRight, {400, 40}, {-100, 0}, 12.5f},
        {SliderDirection::RightToLeft, {400, 40}, {-100, 0}, 37.5f},
        {SliderDirection::BottomToTop, {40, 400}, {0, 100}, 37.5f},
        {SliderDirection::TopToBottom, {40, 400}, {0, 100}, 12.5f},
    };
    auto* rect = slider->object().getComponent<RectTransform>();
    for (auto c : cases) {
        slider->direction = c.direction;
        rect->sizeDelta = c.rectSize;
        // screenRect() comes from the last layout, so the new size must be laid out before
        // valueAt() uses it. In the third row, y = 100 is three quarters of the way up: 0.75 * 50
        // = 37.5.
        ui.layout(rt);
        EXPECT_FLOAT_EQ(slider->valueAt(at(c.press), rect->screenRect()), c.expected) << int(c.direction);
    }
}

TEST_F(SliderValue, DisabledSliderIgnoresThePointerButCodeStillSetsIt) {
    slider->setEnabled(false);
    // On an enabled slider this tap would set 37.5.
    Input::injectTap(at({100, 0}));
    frames(2);
    EXPECT_EQ(slider->value(), 0);
    slider->setValue(10);
    EXPECT_EQ(changes(), 1) << "the value-changed event fires for code even on a locked slider";
}

TEST_F(SliderValue, BoundAxisMovesTheValueWhileHeld) {
    slider->axis = "Throttle";
    slider->axisSpeed = 0.5f;  // half the range per second: 25 per second
    Input::injectKeyDown(Key::W);
    // One second at 25 per second. The tolerance of 0.5 is a little more than one frame's step of
    // 25 / 60, about 0.42.
    frames(60);
    EXPECT_NEAR(slider->value(), 25, 0.5f);
    Input::injectKeyUp(Key::W);
    Input::injectKeyDown(Key::S);
    frames(30);
    EXPECT_NEAR(slider->value(), 12.5f, 0.5f);
}

TEST_F(SliderValue, BoundAxisStepsWholeNumberSlidersToo) {
    slider->wholeNumbers = true;
    slider->axis = "Throttle";
    slider->axisSpeed = 0.1f;  // 5 per second, well under one step per frame
    Input::injectKeyDown(Key::UpArrow);
    // A frame adds only 5 / 60, about 0.08. Rounding that away every frame would hold the slider
    // at 0, so the fraction must carry over between frames.
    frames(60);
    EXPECT_NEAR(slider->value(), 5, 1);
}

}  // namespace
}  // namespace engine::test
