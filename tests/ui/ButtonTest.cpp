/*
 * Feeds synthetic pointer and key input through whole UI frames and checks which bound operations
 * a button calls, and in what order. A test places its elements, injects input, runs frames so
 * that the input is handled, then reads the probe's call log. The log is not cleared within a
 * test, so a later expectation repeats the earlier calls and adds the new ones. Positions passed
 * to at() are measured from the centre of the canvas, like the positions of the elements, so a
 * press at an element's own position lands in its middle.
 */
#include "tests/ui/UiFixture.h"

namespace engine::test {
namespace {

using ButtonPress = UiFixture;
using Calls = std::vector<std::string>;

TEST_F(ButtonPress, TapOnTheRectangleCallsTheBoundOperation) {
    button("Play", {0, 0});
    Input::injectTap(at({90, -40}));  // inside, near the corner
    frames(2);
    EXPECT_EQ(probe->calls, (Calls{"down", "up", "click"}));
}

TEST_F(ButtonPress, TapOutsideTheRectangleCallsNothing) {
    button("Play", {0, 0});
    // With (90, -40) inside and (110, 0) outside, the two tap tests pin the button's right edge
    // between 90 and 110 units from its centre.
    Input::injectTap(at({110, 0}));
    frames(2);
    EXPECT_TRUE(probe->calls.empty());
}

TEST_F(ButtonPress, HeldButtonGetsDownThenUpOnRelease) {
    button("Brake", {0, 0});
    Input::injectPointerDown(at({0, 0}));
    // Ten frames rather than one, to show that a held press calls "down" once and does not repeat
    // it per frame.
    frames(10);
    EXPECT_EQ(probe->calls, (Calls{"down"})) << "held: no release yet";
    Input::injectPointerUp(at({0, 0}));
    frames(1);
    EXPECT_EQ(probe->calls, (Calls{"down", "up", "click"}));
}

TEST_F(ButtonPress, ReleaseAfterDraggingOffGivesUpButNoClick) {
    button("Brake", {0, 0});
    Input::injectPointerDown(at({0, 0}));
    frames(1);
    // The press stays with the button it began on: the release 400 units away still gives "up",
    // but a click also needs the pointer to be over the button.
    Input::injectPointerMove(at({400, 0}));
    frames(1);
    Input::injectPointerUp(at({400, 0}));
    frames(1);
    EXPECT_EQ(probe->calls, (Calls{"down", "up"}));
}

TEST_F(ButtonPress, HiddenWhileHeldStillHearsTheRelease) {
    Button* b = button("Brake", {0, 0});
    Input::injectPointerDown(at({0, 0}));
    frames(1);
    // Hidden between press and release, so the release has to reach a button that a new press
    // could no longer hit.
    b->object().setActive(false);
    Input::injectPointerUp(at({0, 0}));
    frames(1);
    EXPECT_EQ(probe->calls, (Calls{"down", "up"})) << "no click on a hidden button, but no stuck press either";
}

TEST_F(ButtonPress, NonInteractiveButtonsIgnorePresses) {
    struct Case {
        const char* what;
        void (*disable)(Button&);
    } cases[] = {
        {"not interactable", [](Button& b) { b.interactable = false; }},
        {"behaviour disabled", [](Button& b) { b.setEnabled(false); }},
        {"object inactive", [](Button& b) { b.object().setActive(false); }},
    };
    // The cases share one probe, and its log must stay empty throughout. Destroying the button
    // after its case keeps the next one from being stacked on an old one at the same place.
    for (const Case& c : cases) {
        Button* b = button(c.what, {0, 0});
        c.disable(*b);
        Input::injectTap(at({0, 0}));
        frames(2);
        EXPECT_TRUE(probe->calls.empty()) << c.what;
        scene->destroyImmediate(&b->object());
    }
}

TEST_F(ButtonPress, PanelOnTopCatchesThePress) {
    button("Behind", {0, 0});
    // The cover has an image but no button. It is created after the button on the same canvas, so
    // it lies on top, and being half transparent does not let the press through. The pointer still
    // counts as over the UI, although no operation ran.
    element("Cover", {0, 0}, {600, 400})->object().addComponent<Image>()->color = {0, 0, 0, 0.5f};
    Input::injectTap(at({0, 0}));
    frames(2);
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_TRUE(EventSystem::current()->isPointerOverUi());
}

TEST_F(ButtonPress, PressOnAChildReachesTheButtonAbove) {
    Button* b = button("Journey", {0, 0});
    // The label is what the tap hits, and it has no button of its own, so the press must climb to
    // the parent object.
    auto* label = element("Label", {0, 0}, {180, 60}, &b->object())->object().addComponent<Text>();
    label->text = "Go";
    Input::injectTap(at({0, 0}));
    frames(2);
    EXPECT_EQ(probe->calls, (Calls{"down", "up", "click"}));
}

TEST_F(ButtonPress, PressedButtonIsTheSelectedObjectWhileItsOperationsRun) {
    button("J5", {-300, 0});
    Input::injectTap(at({-300, 0}));
    frames(2);
    ASSERT_NE(EventSystem::current(), nullptr) << "the UI adds an event system to a scene with a canvas";
    // The probe notes the selection during the call, so this fails if the button is selected only
    // after its operations have run.
    EXPECT_EQ(probe->selectedWhenCalled, "J5");
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject()->name(), "J5");

    Input::injectTap(at({500, 300}));  // empty screen
    frames(2);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr) << "a press elsewhere deselects";
}

TEST_F(ButtonPress, TwoFingersHoldAndTapDifferentButtons) {
    Button* brake = button("Brake", {-300, 0});
    // Bindings are split so the shared log tells the buttons apart: only the brake can add "down"
    // or "up", and only the horn can add "click".
    brake->onPointerDown = {binding(probe, "Down")};
    brake->onPointerUp = {binding(probe, "Up")};
    brake->onClick.clear();
    Button* horn = button("Horn", {300, 0});
    horn->onPointerDown.clear();
    horn->onPointerUp.clear();
    // The last argument identifies the finger. Finger 2 going down and up must not end the press
    // that finger 1 began.
    Input::injectPointerDown(at({-300, 0}), 1);
    frames(1);
    Input::injectTap(at({300, 0}), 2);
    frames(2);
    EXPECT_EQ(probe->calls, (Calls{"down", "click"})) << "the brake stays held while the horn is tapped";
    Input::injectPointerUp(at({-300, 0}), 1);
    frames(1);
    EXPECT_EQ(probe->calls, (Calls{"down", "click", "up"}));
}

TEST_F(ButtonPress, KeyActionHoldsTheButtonLikeAFinger) {
    Button* b = button("Brake", {0, 0});
    // The action name links the button to the key; no pointer is injected in this test, yet the
    // full down, up, click sequence is expected.
    b->action = "Brake";
    Input::injectKeyDown(Key::Space);
    frames(3);
    EXPECT_EQ(probe->calls, (Calls{"down"}));
    Input::injectKeyUp(Key::Space);
    frames(1);
    EXPECT_EQ(probe->calls, (Calls{"down", "up", "click"}));
    EXPECT_EQ(probe->selectedWhenCalled, "Brake");
}

TEST_F(ButtonPress, KeyActionIgnoresHiddenButtons) {
    Button* b = button("Horn", {0, 0});
    b->action = "Horn";
    b->object().setActive(false);
    Input::injectKeyDown(Key::H);
    frames(2);
    EXPECT_TRUE(probe->calls.empty());
}

TEST_F(ButtonPress, PressTintsTheButtonFace) {
    Button* b = button("Play", {0, 0});
    auto* face = b->object().getComponent<Image>();
    Input::injectPointerDown(at({0, 0}));
    frames(1);
    // An exact comparison after one frame: the tint must be fully applied by then, with no gradual
    // fade left to run.
    EXPECT_EQ(face->drawColor(1), b->pressedColor);
    Input::injectPointerUp(at({0, 0}));
    frames(1);
    EXPECT_EQ(face->drawColor(1), b->normalColor);
    b->interactable = false;
    frames(1);
    EXPECT_EQ(face->drawColor(1), b->disabledColor);
}

}  // namespace
}  // namespace engine::test
