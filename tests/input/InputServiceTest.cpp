/*
 * Feeds hand-built SDL events to InputService::handleEvent and checks what Input reports once
 * beginFrame() has run. The cases cover the translation of keys, fingers, the mouse and a
 * controller stick, including the turn from SDL's y-down to y-up. Input is static and shared by
 * the tests, so it is reset around them. The last test takes the longer way, with a virtual
 * controller whose events come through SDL's own queue.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputService.h"

using namespace engine;

namespace {

class InputServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::reset();
        // The position tests below depend on this size: it turns 0..1 finger coordinates into
        // pixels and supplies the height for flipping y.
        Input::setScreenSize({800, 600});
    }
    void TearDown() override { Input::reset(); }
    InputService service;
};

SDL_Event keyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

}  // namespace

TEST_F(InputServiceTest, KeyEventsBecomeKeysAndRepeatsAreIgnored) {
    service.handleEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    Input::beginFrame();
    EXPECT_TRUE(Input::getKeyDown(Key::Space));
    service.handleEvent(keyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE));
    service.handleEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1));
    Input::beginFrame();
    EXPECT_FALSE(Input::getKey(Key::Space));
    // If the repeat counted as a press, it would wait behind the release and show up in this
    // second frame.
    Input::beginFrame();
    EXPECT_FALSE(Input::getKey(Key::Space)) << "a key repeat is not a new press";
}

TEST_F(InputServiceTest, ScancodesMapToKeys) {
    // The keypad 5 has no key of its own and must give None.
    const std::pair<SDL_Scancode, Key> cases[] = {
        {SDL_SCANCODE_A, Key::A},         {SDL_SCANCODE_Z, Key::Z},        {SDL_SCANCODE_0, Key::Alpha0},
        {SDL_SCANCODE_9, Key::Alpha9},    {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_UP, Key::UpArrow},
        {SDL_SCANCODE_F12, Key::F12},     {SDL_SCANCODE_KP_5, Key::None},
    };
    for (auto [code, key] : cases) EXPECT_EQ(InputService::keyFromScancode(code), key) << SDL_GetScancodeName(code);
}

TEST_F(InputServiceTest, FingerFromTopLeftNormalisedBecomesBottomLeftPixels) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 3;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;
    service.handleEvent(e);
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    // x is 0.25 * 800 = 200; y is (1 - 0.25) * 600 = 450.
    EXPECT_EQ(Input::getTouch(0).position, Vec2(200, 450));
}

TEST_F(InputServiceTest, LeftMouseButtonIsOneFinger) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 100;
    service.handleEvent(down);
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    // Mouse positions are already in pixels, so y is just flipped: 600 - 100 = 500.
    EXPECT_EQ(Input::getTouch(0).position, Vec2(100, 500));
    EXPECT_TRUE(Input::getMouseButton(0));

}

TEST_F(InputServiceTest, MouseCopyOfAFingerPressesTheMouseButtonButAddsNoFinger) {
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks the mouse events it makes from touches with this id. The finger arrives as an
    // event of its own, so counting the copy as well would give two touches.
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_LEFT;
    service.handleEvent(copy);
    Input::beginFrame();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputServiceTest, ControllerStickYIsFlippedToUp) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    e.caxis.value = -32767;  // pushed away from the player
    service.handleEvent(e);
    Input::beginFrame();
    // SDL's stick y is negative upwards: -32767 is scaled to -1 and then negated.
    EXPECT_FLOAT_EQ(Input::gamepadAxis(GamepadAxis::LeftY), 1.f);
    EXPECT_FLOAT_EQ(Input::getAxis("Throttle"), 1.f);
}

// A virtual controller through SDL's game-controller layer: plugged in, pressed, pulled out while held
// (SDL releases what it held, which must reach the key map).
TEST(InputServiceController, VirtualControllerPressesAndIsReleasedWhenPulledOut) {
    // No fixture here, so the shared state is reset by hand at both ends.
    Input::reset();
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    InputService service;
    service.enableControllers();
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    auto pump = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) service.handleEvent(e);
        Input::beginFrame();
    };
    pump();
    ASSERT_TRUE(Input::gamepadConnected());
    // index is a device index, so it goes through the instance id to reach the joystick. SDL finds
    // just those that have been opened, so a non-null result shows that the service opened it.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 1);
    // Makes SDL notice the changed virtual button and queue its event for pump().
    SDL_JoystickUpdate();
    pump();
    EXPECT_TRUE(Input::getButton("Brake")) << "B is the brake";
    SDL_JoystickDetachVirtual(index);
    pump();
    Input::beginFrame();
    EXPECT_FALSE(Input::gamepadConnected());
    EXPECT_FALSE(Input::getButton("Brake")) << "a controller pulled out lets go of what it held";
    SDL_Quit();
    Input::reset();
}
