/*
 * Turns a queue of input events into state that stays steady for a frame. The inject functions
 * only append to the queue. beginFrame() ends the last frame's transitions, applies events in
 * order until one would hide a change already made in this frame, and then copies the active
 * touches to the public list. Named axes and buttons look up their binding in the key map and
 * combine the key, mouse and gamepad state.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <set>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kKeyCount = int(Key::Count);
constexpr int kMouseButtons = 3;
constexpr int kPadButtons = int(GamepadButton::Count);
constexpr int kPadAxes = int(GamepadAxis::Count);
constexpr float kMouseAxisScale = 0.1f;  // axis units per pixel of motion
// The comparison is strict, so a trigger at exactly 0.5 does not count as pressed.
constexpr float kTriggerPressed = 0.5f;

// Held state plus this frame's transitions for one kind of digital input.
template <int N>
struct Switches {
    std::array<bool, N> held{}, down{}, up{};
    void clearEdges() {
        down.fill(false);
        up.fill(false);
    }
    bool changedThisFrame(int i) const { return down[i] || up[i]; }
    void set(int i, bool on) {
        // A repeated press of something already held sets no new down flag, so getKeyDown() does
        // not fire again on key repeat.
        if (held[i] == on) return;
        held[i] = on;
        (on ? down : up)[i] = true;
    }
};

enum class EventType { Key, MouseButton, PointerDown, PointerMove, PointerUp, PadButton, PadAxis };

struct Event {
    EventType type;
    int code = 0;  // key, mouse button, pad button or axis
    bool on = false;
    std::int64_t pointer = 0;
    Vec2 position{0};
    float value = 0;
};

struct ActiveTouch {
    std::int64_t pointer;
    Touch touch;
};

struct State {
    Switches<kKeyCount> keys;
    Switches<kMouseButtons> mouse;
    Switches<kPadButtons> pad;
    std::array<float, kPadAxes> axes{}, axesBefore{};
    bool padConnected = false;
    Vec2 mousePosition{0}, mouseDelta{0};
    // Keeps the pointer id that matches later events to a touch; the public Touch list goes
    // without it and is rebuilt at the end of beginFrame().
    std::vector<ActiveTouch> active;
    std::vector<Touch> touches;  // the public view of `active`
    std::deque<Event> queue;
    KeyMap keyMap = KeyMap::defaults();
    std::set<std::string> warnedNames;
    Vec2 screen{1280, 720};
};

State& state() {
    static State s;
    return s;
}

// The result points into the active vector, so adding or erasing a touch invalidates it.
ActiveTouch* findTouch(std::int64_t pointer) {
    for (auto& t : state().active)
        if (t.pointer == pointer) return &t;
    return nullptr;
}

// Picks the lowest id not in use: with 0 and 2 taken it returns 1. A touch that ended in this
// frame still holds its id until the next beginFrame().
int freeFingerId() {
    int id = 0;
    auto taken = [&](int f) {
        return std::any_of(state().active.begin(), state().active.end(), [&](const ActiveTouch& t) { return t.touch.fingerId == f; });
    };
    while (taken(id)) ++id;
    return id;
}

// True when applying `e` now would overwrite a change made earlier in this frame, so it must wait.
bool mustWait(const Event& e) {
    State& s = state();
    switch (e.type) {
        case EventType::Key: return s.keys.changedThisFrame(e.code);
        case EventType::MouseButton: return s.mouse.changedThisFrame(e.code);
        case EventType::PadButton: return s.pad.changedThisFrame(e.code);
        // An ended touch stays listed until the next frame. Applying the new press now would find
        // it, take the pointer as already down and drop the press.
        case EventType::PointerDown: {
            const ActiveTouch* t = findTouch(e.pointer);
            return t && t->touch.phase == TouchPhase::Ended;
        }
        // A release waits while the touch is in its first frame, so that Began is seen before
        // Ended.
        case EventType::PointerUp: {
            const ActiveTouch* t = findTouch(e.pointer);
            return t && t->touch.phase == TouchPhase::Began;
        }
        // Moves add up and axis readings replace each other, so several can be applied in one
        // frame.
        default: return false;
    }
}

void movePointer(std::int64_t pointer, Vec2 position) {
    State& s = state();
    if (pointer == Input::kMousePointer) {
        // The delta needs the old position, so it comes before the assignment. Moves from 100 to
        // 103 and then to 110 in one frame add up to 10.
        s.mouseDelta += position - s.mousePosition;
        s.mousePosition = position;
    }
    ActiveTouch* t = findTouch(pointer);
    if (!t || t->touch.phase == TouchPhase::Ended) return;
    t->touch.deltaPosition += position - t->touch.position;
    t->touch.position = position;
    // A touch that moves in its first frame stays Began, so its start is not hidden; the motion
    // still counts in deltaPosition.
    if (t->touch.phase != TouchPhase::Began) t->touch.phase = TouchPhase::Moved;
}

void apply(const Event& e) {
    State& s = state();
    switch (e.type) {
        case EventType::Key: s.keys.set(e.code, e.on); break;
        case EventType::MouseButton: s.mouse.set(e.code, e.on); break;
        case EventType::PadButton: s.pad.set(e.code, e.on); break;
        case EventType::PadAxis: s.axes[e.code] = e.value; break;
        case EventType::PointerMove: movePointer(e.pointer, e.position); break;
        case EventType::PointerDown: {
            if (findTouch(e.pointer)) break;  // already down
            // Runs before the touch exists, so for the mouse it updates the cursor position and
            // delta, while the jump to the press point is not added to the touch's own delta.
            movePointer(e.pointer, e.position);
            Touch t;
            t.fingerId = freeFingerId();
            t.position = e.position;
            s.active.push_back({e.pointer, t});
            break;
        }
        case EventType::PointerUp: {
            ActiveTouch* t = findTouch(e.pointer);
            if (!t) break;
            // The final motion must be recorded before the phase changes, because movePointer()
            // ignores ended touches.
            movePointer(e.pointer, e.position);
            t->touch.phase = TouchPhase::Ended;
            break;
        }
    }
}

void enqueue(Event e) { state().queue.push_back(e); }

bool keyIndexValid(Key k) { return k > Key::None && k < Key::Count; }

// Rescales what lies beyond the dead zone so that output starts at 0 rather than jumping. With a
// dead zone of 0.2, 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and -0.6 gives -0.5. A dead zone of 1
// returns 0 for any value in -1..1 before the division.
float deadZoned(float v, float deadZone) {
    float a = std::fabs(v);
    if (a <= deadZone) return 0;
    return std::copysign(std::min(1.f, (a - deadZone) / (1 - deadZone)), v);
}

bool triggerHeld(GamepadAxis a) { return state().axes[int(a)] > kTriggerPressed; }
bool triggerWasHeld(GamepadAxis a) { return state().axesBefore[int(a)] > kTriggerPressed; }

// Evaluates a named button with per-source predicates; logs unknown names once.
template <class KeyFn, class PadFn, class TriggerFn, class MouseFn>
bool evalButton(const std::string& name, KeyFn key, PadFn pad, TriggerFn trigger, MouseFn mouse) {
    const ButtonBinding* b = state().keyMap.button(name);
    if (!b) {
        // insert() reports whether the name is new, which limits the warning to once. Axis lookups
        // share the set, so a name unknown as both warns only for the first.
        if (state().warnedNames.insert(name).second) Log::warning("Input: no button named \"" + name + "\"");
        return false;
    }
    return std::any_of(b->keys.begin(), b->keys.end(), key) ||
           std::any_of(b->gamepadButtons.begin(), b->gamepadButtons.end(), pad) ||
           std::any_of(b->gamepadTriggers.begin(), b->gamepadTriggers.end(), trigger) ||
           std::any_of(b->mouseButtons.begin(), b->mouseButtons.end(), mouse);
}

}  // namespace

bool Input::getKey(Key key) { return keyIndexValid(key) && state().keys.held[int(key)]; }
bool Input::getKeyDown(Key key) { return keyIndexValid(key) && state().keys.down[int(key)]; }
bool Input::getKeyUp(Key key) { return keyIndexValid(key) && state().keys.up[int(key)]; }
bool Input::anyKey() {
    const auto& h = state().keys.held;
    return std::any_of(h.begin(), h.end(), [](bool b) { return b; });
}

float Input::getAxis(const std::string& name) {
    State& s = state();
    if (name == "Mouse X") return s.mouseDelta.x * kMouseAxisScale;
    if (name == "Mouse Y") return s.mouseDelta.y * kMouseAxisScale;
    const AxisBinding* a = s.keyMap.axis(name);
    if (!a) {
        if (s.warnedNames.insert(name).second) Log::warning("Input: no axis named \"" + name + "\"");
        return 0;
    }
    auto anyKeyHeld = [](const std::vector<Key>& keys) { return std::any_of(keys.begin(), keys.end(), getKey); };
    auto anyPadHeld = [](const std::vector<GamepadButton>& b) { return std::any_of(b.begin(), b.end(), gamepadButton); };
    float digital = float(anyKeyHeld(a->positiveKeys) || anyPadHeld(a->positiveButtons)) -
                    float(anyKeyHeld(a->negativeKeys) || anyPadHeld(a->negativeButtons));
    // Keys and pad buttons take priority over sticks. Opposite directions held together cancel to
    // 0, which lets the analog axes decide.
    if (digital != 0) return digital;
    float analog = 0;
    for (GamepadAxis g : a->gamepadAxes) {
        float v = deadZoned(s.axes[int(g)], a->deadZone);
        // The axis pushed furthest wins instead of a sum: 0.3 and -0.7 give -0.7. On a tie the
        // earlier one stays.
        if (std::fabs(v) > std::fabs(analog)) analog = v;
    }
    return analog;
}

bool Input::getButton(const std::string& name) {
    return evalButton(name, getKey, gamepadButton, triggerHeld, getMouseButton);
}
bool Input::getButtonDown(const std::string& name) {
    // Triggers store no down flag, so the edge comes from comparing with the last frame: 0.4
    // before and 0.6 now is a press.
    return evalButton(name, getKeyDown, gamepadButtonDown, [](GamepadAxis a) { return triggerHeld(a) && !triggerWasHeld(a); },
                      getMouseButtonDown);
}
bool Input::getButtonUp(const std::string& name) {
    return evalButton(name, getKeyUp, [](GamepadButton b) { return state().pad.up[int(b)]; },
                      [](GamepadAxis a) { return !triggerHeld(a) && triggerWasHeld(a); }, getMouseButtonUp);
}
KeyMap& Input::keyMap() { return state().keyMap; }

bool Input::getMouseButton(int b) { return b >= 0 && b < kMouseButtons && state().mouse.held[b]; }
bool Input::getMouseButtonDown(int b) { return b >= 0 && b < kMouseButtons && state().mouse.down[b]; }
bool Input::getMouseButtonUp(int b) { return b >= 0 && b < kMouseButtons && state().mouse.up[b]; }
Vec2 Input::mousePosition() { return state().mousePosition; }
Vec2 Input::mouseDelta() { return state().mouseDelta; }
Vec2 Input::pointerPosition() {
    const State& s = state();
    // Touches keep their order of arrival, so the front one is the oldest still listed, including
    // one that ended in this frame.
    return s.touches.empty() ? s.mousePosition : s.touches.front().position;
}

int Input::touchCount() { return int(state().touches.size()); }
Touch Input::getTouch(int index) {
    const auto& t = state().touches;
    return index >= 0 && index < int(t.size()) ? t[index] : Touch{};
}
const std::vector<Touch>& Input::touches() { return state().touches; }

bool Input::gamepadButton(GamepadButton b) { return b < GamepadButton::Count && state().pad.held[int(b)]; }
bool Input::gamepadButtonDown(GamepadButton b) { return b < GamepadButton::Count && state().pad.down[int(b)]; }
float Input::gamepadAxis(GamepadAxis a) { return a < GamepadAxis::Count ? state().axes[int(a)] : 0.f; }
bool Input::gamepadConnected() { return state().padConnected; }
// Takes effect at once, without passing through the queue.
void Input::setGamepadConnected(bool connected) { state().padConnected = connected; }

Vec2 Input::screenSize() { return state().screen; }
void Input::setScreenSize(Vec2 size) { state().screen = size; }

void Input::injectKeyDown(Key key) {
    if (keyIndexValid(key)) enqueue({EventType::Key, int(key), true});
}
void Input::injectKeyUp(Key key) {
    if (keyIndexValid(key)) enqueue({EventType::Key, int(key), false});
}
void Input::injectMouseButton(int button, bool down) {
    if (button >= 0 && button < kMouseButtons) enqueue({EventType::MouseButton, button, down});
}
void Input::injectPointerDown(Vec2 p, std::int64_t pointer) { enqueue({EventType::PointerDown, 0, true, pointer, p}); }
void Input::injectPointerMove(Vec2 p, std::int64_t pointer) { enqueue({EventType::PointerMove, 0, false, pointer, p}); }
void Input::injectPointerUp(Vec2 p, std::int64_t pointer) { enqueue({EventType::PointerUp, 0, false, pointer, p}); }
// Both events enter the queue together; mustWait() holds the release back for one frame.
void Input::injectTap(Vec2 p, std::int64_t pointer) {
    injectPointerDown(p, pointer);
    injectPointerUp(p, pointer);
}
void Input::injectGamepadButton(GamepadButton b, bool down) {
    if (b < GamepadButton::Count) enqueue({EventType::PadButton, int(b), down});
}
void Input::injectGamepadAxis(GamepadAxis a, float value) {
    if (a < GamepadAxis::Count) enqueue({EventType::PadAxis, int(a), false, 0, {}, std::clamp(value, -1.f, 1.f)});
}

void Input::beginFrame() {
    State& s = state();
    s.keys.clearEdges();
    s.mouse.clearEdges();
    s.pad.clearEdges();
    // The snapshot must precede the queued events, or trigger presses and releases would compare
    // equal values.
    s.axesBefore = s.axes;
    s.mouseDelta = Vec2(0);
    // Touches that ended were visible for one whole frame and go now. This must precede the loop
    // below, which would turn Ended into Stationary and keep them alive.
    std::erase_if(s.active, [](const ActiveTouch& t) { return t.touch.phase == TouchPhase::Ended; });
    for (auto& t : s.active) {
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = Vec2(0);
    }
    // Stops at the first event that must wait, and all later ones wait behind it, which keeps
    // their order. For A down, A up, B down, the first frame applies A down and the next applies
    // both others.
    while (!s.queue.empty() && !mustWait(s.queue.front())) {
        apply(s.queue.front());
        s.queue.pop_front();
    }
    s.touches.clear();
    for (auto& t : s.active) s.touches.push_back(t.touch);
}

// Assigns over the same object, so a reference obtained from keyMap() stays valid and sees the
// default bindings.
void Input::reset() { state() = State{}; }

}  // namespace engine
