/*
 * Checks the default key map through Input: an action is asked for by name while its key or pad
 * button is injected. The cab actions come from a table, so a further binding is covered by adding
 * a row. The last test replaces one binding and checks that the old key is dropped.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace engine;

namespace {

struct ActionCase {
    const char* action;
    Key key;
    GamepadButton pad;
};

// The cab controls players are told about in docs/playing.md.
const ActionCase kCabActions[] = {
    {"Brake", Key::Space, GamepadButton::B},
    {"Forward", Key::F, GamepadButton::RightShoulder},
    {"Reverse", Key::R, GamepadButton::LeftShoulder},
    {"Pantograph", Key::P, GamepadButton::Y},
    {"Horn", Key::H, GamepadButton::A},
    {"Camera", Key::C, GamepadButton::X},
    {"Pause", Key::Escape, GamepadButton::Start},
};

class KeyMapTest : public ::testing::Test {
protected:
    void SetUp() override { Input::reset(); }
    void TearDown() override { Input::reset(); }
};

}  // namespace

TEST_F(KeyMapTest, EachCabActionFollowsItsKeyAndPadButton) {
    for (const ActionCase& c : kCabActions) {
        // Keeps the pad button of the previous row from staying held.
        Input::reset();
        EXPECT_FALSE(Input::getButton(c.action)) << c.action;
        Input::injectKeyDown(c.key);
        Input::beginFrame();
        EXPECT_TRUE(Input::getButtonDown(c.action)) << c.action << " by key";
        Input::injectKeyUp(c.key);
        Input::beginFrame();
        EXPECT_TRUE(Input::getButtonUp(c.action)) << c.action << " by key";
        // The key is up by now, so the action can be held by the pad button alone.
        Input::injectGamepadButton(c.pad, true);
        Input::beginFrame();
        EXPECT_TRUE(Input::getButton(c.action)) << c.action << " by pad";
    }
}

TEST_F(KeyMapTest, ThrottleFollowsUpDownAndWS) {
    const std::pair<Key, float> cases[] = {{Key::W, 1}, {Key::UpArrow, 1}, {Key::S, -1}, {Key::DownArrow, -1}};
    for (auto [key, expected] : cases) {
        Input::reset();
        Input::injectKeyDown(key);
        Input::beginFrame();
        EXPECT_EQ(Input::getAxis("Throttle"), expected);
    }
}

TEST_F(KeyMapTest, ReboundActionReplacesTheDefault) {
    Input::keyMap().setButton({"Horn", {Key::B}, {}, {}, {}});
    Input::injectKeyDown(Key::H);
    Input::injectKeyDown(Key::B);
    Input::beginFrame();
    EXPECT_TRUE(Input::getButton("Horn"));
    // H stays held, so the action ending here proves that H is no longer bound to it.
    Input::injectKeyUp(Key::B);
    Input::beginFrame();
    EXPECT_FALSE(Input::getButton("Horn")) << "H no longer sounds the horn";
    // An equal count shows that the entry was replaced, not added as a second "Horn".
    EXPECT_EQ(Input::keyMap().buttons().size(), KeyMap::defaults().buttons().size());
}
