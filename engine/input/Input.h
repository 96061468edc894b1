#pragma once
// engine::Input — the process-wide input state, read through static queries from anywhere on the main thread.
//
// Everything that happens (SDL events translated by InputService, or events injected by tests and the scripted
// driver) is queued and takes effect at the next beginFrame(), which the InputService calls at the start of
// each frame. "Down" and "up" queries are true for the one frame in which the change took effect. A press and
// release queued for the same frame are spread over two frames, so no phase is ever lost.
//
// Positions are in pixels with the origin at the bottom-left of the screen, y up (see InputTypes.h).
// The mouse counts as one finger while its left button is held: touchCount() and getTouch() include it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/InputTypes.h"
#include "engine/input/KeyMap.h"

namespace engine {

class Input {
public:
    // Pointer source of the mouse; injected and SDL touch pointers use other ids.
    static constexpr std::int64_t kMousePointer = -1;

    // --- keys ---
    static bool getKey(Key key);
    static bool getKeyDown(Key key);
    static bool getKeyUp(Key key);
    static bool anyKey();

    // --- named axes and buttons (KeyMap) ---
    // -1..1. "Mouse X" and "Mouse Y" are the pointer's motion this frame in pixels × 0.1 (y up).
    // An unknown name reads 0 and logs one warning.
    static float getAxis(const std::string& name);
    static bool getButton(const std::string& name);
    static bool getButtonDown(const std::string& name);
    static bool getButtonUp(const std::string& name);
    static KeyMap& keyMap();

    // --- mouse ---
    static bool getMouseButton(int button);  // 0 left, 1 right, 2 middle
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vec2 mousePosition();  // px
    static Vec2 mouseDelta();     // px this frame
    // Where the player points: the first touch while there is one, else the mouse.
    static Vec2 pointerPosition();

    // --- touches ---
    static int touchCount();
    // The touch at `index` (0 .. touchCount() - 1); a default touch when out of range.
    static Touch getTouch(int index);
    static const std::vector<Touch>& touches();

    // --- game controller ---
    static bool gamepadButton(GamepadButton button);
    static bool gamepadButtonDown(GamepadButton button);
    static float gamepadAxis(GamepadAxis axis);
    static bool gamepadConnected();
    static void setGamepadConnected(bool connected);

    // --- screen ---
    static Vec2 screenSize();  // px of the drawable area
    static void setScreenSize(Vec2 size);

    // --- injection (queued; takes effect at the next beginFrame) ---
    static void injectKeyDown(Key key);
    static void injectKeyUp(Key key);
    static void injectMouseButton(int button, bool down);
    static void injectPointerDown(Vec2 position, std::int64_t pointer = 0);
    static void injectPointerMove(Vec2 position, std::int64_t pointer = 0);
    static void injectPointerUp(Vec2 position, std::int64_t pointer = 0);
    // A touch that goes down at `position` in the next frame and up in the frame after.
    static void injectTap(Vec2 position, std::int64_t pointer = 0);
    static void injectGamepadButton(GamepadButton button, bool down);
    static void injectGamepadAxis(GamepadAxis axis, float value);

    // --- frame ---
    // Ends the previous frame's down/up flags and finished touches, then applies the queued events.
    static void beginFrame();
    // Clears all state, the queue and the key map back to the defaults (tests).
    static void reset();
};

}  // namespace engine
