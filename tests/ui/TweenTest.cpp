/*
 * Checks the pulse a tween applies to its object's scale or alpha as frames pass. The fixture
 * swings between 1 and 1.2 with half a second each way, so 30 frames reach the top and 60 complete
 * a loop. Tests start the tween themselves, run frames and read the result from the object or the
 * layout.
 */
#include "tests/ui/UiFixture.h"

namespace engine::test {
namespace {

class TweenFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        label = element("Speed", {0, 0}, {200, 60});
        tween = label->object().addComponent<Tween>();
        tween->from = 1;
        tween->to = 1.2f;
        tween->duration = 0.5f;
    }
    float scale() const { return label->object().localScale().x; }

    RectTransform* label = nullptr;
    Tween* tween = nullptr;
};

using TweenPulse = TweenFixture;

TEST_F(TweenPulse, PulsesUpAndBackWhilePlaying) {
    frames(1);
    // A frame has already run, so this shows that adding the component does not start the pulse.
    EXPECT_FALSE(tween->isPlaying());
    EXPECT_EQ(scale(), 1);
    tween->play();
    EXPECT_TRUE(tween->isPlaying());
    frames(30);  // half a second: the top of the pulse
    EXPECT_NEAR(scale(), 1.2f, 0.01f);
    frames(30);
    EXPECT_NEAR(scale(), 1.0f, 0.01f);
    frames(15);
    EXPECT_GT(scale(), 1.05f) << "and again";
}

TEST_F(TweenPulse, PauseStopsAndReturnsToRest) {
    label->object().setLocalScale({2, 2, 1});  // rest is whatever scale the object had when play began
    tween->play();
    frames(20);
    EXPECT_GT(scale(), 2.1f);
    tween->pause();
    EXPECT_FALSE(tween->isPlaying());
    // Exact equality: pausing puts back the stored rest scale of 2 rather than stopping wherever
    // the pulse was.
    EXPECT_EQ(scale(), 2);
    frames(10);
    EXPECT_EQ(scale(), 2);
}

TEST_F(TweenPulse, FiniteLoopsFinishAndRaiseOnComplete) {
    // A loop is up and back, 60 frames, so two loops end at frame 120: still playing at 110,
    // finished by 125.
    tween->loops = 2;
    tween->onComplete.push_back(binding(probe, "Done"));
    tween->play();
    frames(110);
    EXPECT_TRUE(tween->isPlaying());
    frames(15);
    EXPECT_FALSE(tween->isPlaying());
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"done"}));
    EXPECT_EQ(scale(), 1);
}

TEST_F(TweenPulse, AlphaPulseFadesTheSubtreeInTheLayout) {
    tween->mode = TweenMode::Alpha;
    tween->from = 1;
    tween->to = 0.2f;
    element("Child", {0, 0}, {10, 10}, &label->object());
    tween->play();
    frames(30);
    ui.layout(rt);
    const auto& nodes = ui.lastLayout().nodes();
    ASSERT_EQ(nodes.size(), 3u);
    // Nodes are the canvas, the label and the child, in that order. The child has no tween, so its
    // 0.2 is inherited.
    EXPECT_NEAR(nodes[1].alpha, 0.2f, 0.02f);
    EXPECT_NEAR(nodes[2].alpha, 0.2f, 0.02f) << "children fade with their parent";
    EXPECT_EQ(scale(), 1) << "an alpha pulse leaves the scale alone";
}

TEST_F(TweenPulse, ScaledTimeStopsThePulseUnlessItIgnoresTimeScale) {
    tween->play();
    Time::setTimeScale(0);
    frames(20);
    EXPECT_EQ(scale(), 1);
    // Switched on during play, and the pulse must move from then on although scaled time is still
    // stopped.
    tween->ignoreTimeScale = true;
    frames(15);
    EXPECT_GT(scale(), 1.05f);
    // The time scale is global and would freeze later tests. The checks above are EXPECTs, so a
    // failed one still lets this line run.
    Time::setTimeScale(1);
}

}  // namespace
}  // namespace engine::test
