/*
 * Drives Input through its inject calls and checks what a game would read in the frames that
 * follow. Injected events wait in a queue until beginFrame() applies them, so the number of
 * beginFrame() calls between two checks is part of what is tested. The cases cover the life of
 * keys and touches, mouse axes, the stick's dead zone, a trigger used as a button and unknown
 * names. The state is static, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::reset(); }
    void TearDown() override { Input::reset(); }
};

}  // namespace

// Down and up queries hold for one frame, getKey() for as long as the key is held: frame 1 is down
// and held, frame 2 held, frame 3 up, frame 4 nothing.
TEST_F(InputTest, KeyDownIsTrueForOneFrameAndHeldUntilReleased) {
    Input::injectKeyDown(Key::W);
    EXPECT_FALSE(Input::getKey(Key::W)) << "nothing changes before the frame starts";
    Input::beginFrame();
    EXPECT_TRUE(Input::getKey(Key::W));
    EXPECT_TRUE(Input::getKeyDown(Key::W));
    Input::beginFrame();
    EXPECT_TRUE(Input::getKey(Key::W));
    EXPECT_FALSE(Input::getKeyDown(Key::W));
    Input::injectKeyUp(Key::W);
    Input::beginFrame();
    EXPECT_FALSE(Input::getKey(Key::W));
    EXPECT_TRUE(Input::getKeyUp(Key::W));
    Input::beginFrame();
    EXPECT_FALSE(Input::getKeyUp(Key::W));
}

TEST_F(InputTest, PressAndReleaseInOneFrameAreSpreadOverTwoFrames) {
    Input::injectKeyDown(Key::H);
    // Applied in the same frame, this release would hide the press from the game, so it waits for
    // frame 2.
    Input::injectKeyUp(Key::H);
    Input::injectKeyDown(Key::C);  // queued behind the release, so it waits too: order is kept
    Input::beginFrame();
    EXPECT_TRUE(Input::getKeyDown(Key::H));
    EXPECT_FALSE(Input::getKey(Key::C));
    Input::beginFrame();
    EXPECT_TRUE(Input::getKeyUp(Key::H));
    EXPECT_TRUE(Input::getKeyDown(Key::C));
}

TEST_F(InputTest, TapGoesThroughBeganThenEndedThenDisappears) {
    Input::injectTap({100, 50});
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::getTouch(0).position, Vec2(100, 50));
    // The touch stays in the list for its Ended frame, so a game can still read it, and is gone in
    // the next.
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    Input::beginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TouchMovesReportDeltaAndBecomeStationary) {
    Input::injectPointerDown({10, 10}, 7);
    Input::beginFrame();
    Input::injectPointerMove({15, 30}, 7);
    Input::injectPointerMove({20, 40}, 7);
    Input::beginFrame();
    Touch t = Input::getTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    // (5, 20) from the first move plus (5, 10) from the second; moves are not spread over frames
    // as presses are.
    EXPECT_EQ(t.deltaPosition, Vec2(10, 30)) << "motion within one frame adds up";
    Input::beginFrame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(0));
}

TEST_F(InputTest, FingersGetTheSmallestFreeId) {
    Input::injectPointerDown({0, 0}, 1);
    Input::injectPointerDown({5, 5}, 2);
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    EXPECT_EQ(Input::getTouch(1).fingerId, 1);
    Input::injectPointerUp({0, 0}, 1);
    // Pointer 1 is in its Ended frame here; it leaves the list in the next one, which frees id 0.
    Input::beginFrame();
    Input::injectPointerDown({9, 9}, 3);
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    // The new touch is listed after pointer 2 although its id is lower, so an index must not be
    // taken for an id.
    EXPECT_EQ(Input::getTouch(1).fingerId, 0) << "the freed id is reused";
    EXPECT_EQ(Input::getTouch(7).fingerId, 0) << "out of range reads a default touch";
}

TEST_F(InputTest, MouseMotionFeedsMouseAxesAndPosition) {
    Input::injectPointerMove({100, 100}, Input::kMousePointer);
    Input::beginFrame();
    Input::injectPointerMove({130, 80}, Input::kMousePointer);
    Input::beginFrame();
    EXPECT_EQ(Input::mousePosition(), Vec2(130, 80));
    // 0.1 per pixel: 130 - 100 = 30 gives 3, and 80 - 100 = -20 gives -2.
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 3.f);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), -2.f);
    EXPECT_EQ(Input::touchCount(), 0) << "the mouse is a finger only while its button is held";
    Input::beginFrame();
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.f);
}

TEST_F(InputTest, PointerPositionIsTheFirstTouchElseTheMouse) {
    Input::injectPointerMove({5, 6}, Input::kMousePointer);
    Input::beginFrame();
    EXPECT_EQ(Input::pointerPosition(), Vec2(5, 6));
    Input::injectPointerDown({300, 200}, 4);
    Input::beginFrame();
    EXPECT_EQ(Input::pointerPosition(), Vec2(300, 200));
}

TEST_F(InputTest, MouseButtonDownFeedsFire1) {
    Input::injectMouseButton(0, true);
    Input::beginFrame();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getButtonDown("Fire1"));
    EXPECT_TRUE(Input::getButton("Fire1"));
}

TEST_F(InputTest, AxisCombinesKeysAndStickWithDeadZone) {
    // The 0.595 case fits a dead zone of 0.19 with the rest stretched to 0..1: (0.595 - 0.19) / (1
    // - 0.19) = 0.5. Without the stretch the axis would jump on leaving the zone.
    struct Case {
        const char* what;
        Key key;
        float stick;
        float expected;
    } cases[] = {
        {"W pushes up", Key::W, 0, 1},
        {"Down arrow pushes down", Key::DownArrow, 0, -1},
        {"stick inside the dead zone reads 0", Key::None, 0.1f, 0},
        {"stick fully forward reads 1", Key::None, 1, 1},
        {"half stick is rescaled past the dead zone", Key::None, 0.595f, 0.5f},
        {"a key wins over the stick", Key::S, 1, -1},
    };
    for (const Case& c : cases) {
        // Drops the key held by the case before, which would otherwise win over the stick.
        Input::reset();
        if (c.key != Key::None) Input::injectKeyDown(c.key);
        Input::injectGamepadAxis(GamepadAxis::LeftY, c.stick);
        Input::beginFrame();
        EXPECT_NEAR(Input::getAxis("Vertical"), c.expected, 1e-3) << c.what;
        EXPECT_NEAR(Input::getAxis("Throttle"), c.expected, 1e-3) << c.what;
    }
}

TEST_F(InputTest, TriggerActsAsAHeldButton) {
    // The trigger is an analogue axis, yet the button must show the same one-frame edges as a key.
    Input::injectGamepadAxis(GamepadAxis::LeftTrigger, 0.9f);
    Input::beginFrame();
    EXPECT_TRUE(Input::getButtonDown("Brake"));
    Input::beginFrame();
    EXPECT_TRUE(Input::getButton("Brake"));
    EXPECT_FALSE(Input::getButtonDown("Brake"));
    Input::injectGamepadAxis(GamepadAxis::LeftTrigger, 0.f);
    Input::beginFrame();
    EXPECT_TRUE(Input::getButtonUp("Brake"));
    EXPECT_FALSE(Input::getButton("Brake"));
}

TEST_F(InputTest, UnknownNamesReadZeroAndWarnOnce) {
    // Has to exist before the lookups to catch their warnings; the second read of "Nope" must add
    // none.
    LogCapture log;
    EXPECT_EQ(Input::getAxis("Nope"), 0.f);
    EXPECT_EQ(Input::getAxis("Nope"), 0.f);
    EXPECT_FALSE(Input::getButton("Nada"));
    EXPECT_EQ(log.count("Input: no axis named \"Nope\""), 1);
    EXPECT_EQ(log.count("Input: no button named \"Nada\""), 1);
}
