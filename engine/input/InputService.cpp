/*
 * Turns SDL events into calls on the static Input interface. handleEvent branches on the event
 * type, the helper switches translate SDL's codes into engine values, and toScreen converts
 * positions before they are injected. Controllers need enableControllers first; the device-added
 * events that follow open handles, which controllers_ owns, keyed by instance id, until the device
 * goes or the service is destroyed. Codes without an engine counterpart are dropped.
 */
#include "engine/input/InputService.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// SDL touch pointers are kept apart from injected ones (small ids) and the mouse (-1).
constexpr std::int64_t kSdlFingerBase = std::int64_t(1) << 40;
// The largest Sint16, so full positive deflection reads exactly 1 and a raw 16384 reads about 0.5.
constexpr float kAxisRange = 32767.f;

// Count doubles as the answer for buttons the engine does not name; handleEvent must test for it
// before injecting.
GamepadButton padButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DPadRight;
        default: return GamepadButton::Count;
    }
}

// No device id is passed on, so all open controllers drive the same set of axes. A stick pushed
// halfway up arrives as raw -16384, becomes about -0.5 and is injected as +0.5.
void padAxis(Uint8 axis, Sint16 raw) {
    float v = float(raw) / kAxisRange;
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: Input::injectGamepadAxis(GamepadAxis::LeftX, v); break;
        case SDL_CONTROLLER_AXIS_LEFTY: Input::injectGamepadAxis(GamepadAxis::LeftY, -v); break;
        case SDL_CONTROLLER_AXIS_RIGHTX: Input::injectGamepadAxis(GamepadAxis::RightX, v); break;
        case SDL_CONTROLLER_AXIS_RIGHTY: Input::injectGamepadAxis(GamepadAxis::RightY, -v); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: Input::injectGamepadAxis(GamepadAxis::LeftTrigger, v); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: Input::injectGamepadAxis(GamepadAxis::RightTrigger, v); break;
        default: break;
    }
}

// SDL numbers the buttons left, middle, right; the engine uses left 0, right 1, middle 2, as in
// ButtonBinding::mouseButtons. Extra buttons give -1, which handleEvent discards.
int mouseButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

InputService::InputService() = default;

InputService::~InputService() {
    // Only controllers still plugged in are left here: onControllerRemoved erases each handle it
    // closes, so none is closed twice.
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
}

void InputService::beginFrame(Runtime&) { Input::beginFrame(); }

void InputService::enableControllers() {
    // SDL counts subsystem initialisations, so a repeated call must not reach it. After a failure
    // the flag is still false and a later call tries again.
    if (controllersEnabled_) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::warning(std::string("Input: game controllers unavailable: ") + SDL_GetError());
        return;
    }
    controllersEnabled_ = true;  // SDL now reports every connected controller as added
}

Key InputService::keyFromScancode(SDL_Scancode c) {
    // The range mappings rely on both enums listing these keys consecutively: SDL_SCANCODE_C is 2
    // past A and lands on Key::C.
    if (c >= SDL_SCANCODE_A && c <= SDL_SCANCODE_Z) return Key(int(Key::A) + (c - SDL_SCANCODE_A));
    // SDL places 0 after 9 while Key has Alpha0 before Alpha1, so 0 cannot join this range and is
    // handled in the switch.
    if (c >= SDL_SCANCODE_1 && c <= SDL_SCANCODE_9) return Key(int(Key::Alpha1) + (c - SDL_SCANCODE_1));
    if (c >= SDL_SCANCODE_F1 && c <= SDL_SCANCODE_F12) return Key(int(Key::F1) + (c - SDL_SCANCODE_F1));
    switch (c) {
        case SDL_SCANCODE_0: return Key::Alpha0;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_UP: return Key::UpArrow;
        case SDL_SCANCODE_DOWN: return Key::DownArrow;
        case SDL_SCANCODE_LEFT: return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT: return Key::RightArrow;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        default: return Key::None;
    }
}

// SDL reports mouse positions in window points and fingers normalised to 0..1, both from the top-left;
// Input works in drawable pixels from the bottom-left.
Vec2 InputService::toScreen(Uint32 windowId, float x, float y, bool normalised) const {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) window = SDL_GL_GetCurrentWindow();
    // With no window at all, the last size given to Input stands in and points count as pixels. On
    // an 800x600 screen, a normalised (0.25, 0.25) gives (200, 450).
    if (!window) return normalised ? Vec2(x, 1 - y) * Input::screenSize() : Vec2(x, Input::screenSize().y - y);
    int w = 1, h = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    if (dw <= 0 || dh <= 0) SDL_GetWindowSize(window, &dw, &dh);
    // Stored before the caller injects the position, so that Input's screen size matches the
    // pixels the position is expressed in.
    Input::setScreenSize(Vec2(dw, dh));
    // Going through a 0..1 fraction absorbs the difference between points and pixels. In a 400x300
    // window with an 800x600 drawable, a mouse at (100, 75) becomes (0.25, 0.25) and then (200,
    // 450).
    Vec2 unit = normalised ? Vec2(x, y) : Vec2(x / float(w), y / float(h));
    return Vec2(unit.x * float(dw), (1 - unit.y) * float(dh));
}

void InputService::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped so that a held key yields one key-down rather than a stream
            // of them.
            if (e.key.repeat) return;
            Key k = keyFromScancode(e.key.keysym.scancode);
            if (k == Key::None) return;
            e.type == SDL_KEYDOWN ? Input::injectKeyDown(k) : Input::injectKeyUp(k);
            return;
        }
        case SDL_MOUSEMOTION:
            // Also for SDL's mouse copy of the first finger: the mouse position and axes follow touches.
            Input::injectPointerMove(toScreen(e.motion.windowID, float(e.motion.x), float(e.motion.y), false), Input::kMousePointer);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int b = mouseButton(e.button.button);
            if (b < 0) return;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Button state is recorded for all three buttons, and also for the mouse copy of a
            // finger; only a real left button goes on to act as a pointer.
            Input::injectMouseButton(b, down);
            // The finger itself already is a touch; its mouse copy must not make a second one.
            if (b != 0 || e.button.which == SDL_TOUCH_MOUSEID) return;
            Vec2 p = toScreen(e.button.windowID, float(e.button.x), float(e.button.y), false);
            down ? Input::injectPointerDown(p, Input::kMousePointer) : Input::injectPointerUp(p, Input::kMousePointer);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Vec2 p = toScreen(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true);
            // Down, motion and up must compute the same id for Input to follow one finger. Finger
            // 3 becomes 2^40 + 3.
            std::int64_t id = kSdlFingerBase + std::int64_t(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) Input::injectPointerDown(p, id);
            if (e.type == SDL_FINGERMOTION) Input::injectPointerMove(p, id);
            if (e.type == SDL_FINGERUP) Input::injectPointerUp(p, id);
            return;
        }
        // SDL fills `which` differently in these two events: a device index when added, an
        // instance id when removed.
        case SDL_CONTROLLERDEVICEADDED: onControllerAdded(e.cdevice.which); return;
        case SDL_CONTROLLERDEVICEREMOVED: onControllerRemoved(e.cdevice.which); return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton b = padButton(e.cbutton.button);
            if (b != GamepadButton::Count) Input::injectGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        }
        case SDL_CONTROLLERAXISMOTION: padAxis(e.caxis.axis, e.caxis.value); return;
        default: return;
    }
}

void InputService::onControllerAdded(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::warning(std::string("Input: could not open game controller: ") + SDL_GetError());
        return;
    }
    // Device indices shift as controllers come and go; the instance id stays fixed while connected
    // and is what the removal event carries, so it is the map key.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // SDL reference-counts opens of one device, so closing here only gives back the extra
    // reference and the stored handle stays usable.
    if (controllers_.count(id)) {
        SDL_GameControllerClose(c);
        return;
    }
    controllers_[id] = c;
    Input::setGamepadConnected(true);
    // The name can be null, which must not be appended to a std::string.
    Log::info(std::string("Input: game controller connected: ") + (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
}

void InputService::onControllerRemoved(SDL_JoystickID id) {
    auto it = controllers_.find(id);
    // A controller that failed to open was never stored, yet its removal is still reported.
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    // With two controllers, unplugging one leaves the state connected; it turns false when the
    // last one goes.
    Input::setGamepadConnected(!controllers_.empty());
}

}  // namespace engine
