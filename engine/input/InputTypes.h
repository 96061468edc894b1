#pragma once
// Shared input types: keys, game-controller buttons and axes, touches.
//
// Screen positions are in pixels with the origin at the bottom-left corner of the window and y up, the same
// frame the UI lays out in, so a touch position can be tested against a widget's rectangle directly.
#include "engine/core/Math.h"

namespace engine {

// Physical keys (by position on a US layout), independent of the keyboard's language.
enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

enum class GamepadButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};

// Sticks read -1..1 with +y up (SDL's raw y points down; it is flipped on the way in); triggers read 0..1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;          // smallest free id when the finger went down; stable while it is held
    Vec2 position{0};          // px, bottom-left origin
    Vec2 deltaPosition{0};     // px moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

}  // namespace engine
