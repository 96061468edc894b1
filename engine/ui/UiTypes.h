#pragma once
// Shared UI types: rectangles, enums of the widgets, the vector icons.
//
// Coordinates: canvas units (the reference resolution's pixels) inside a canvas, screen pixels outside; both
// with the origin at the bottom-left and y up, like engine::Input. The painter flips y for drawing.
#include "engine/core/Math.h"

namespace engine {

struct UiRect {
    float x = 0, y = 0;  // bottom-left corner
    float w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + w, y + h}; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool operator==(const UiRect&) const = default;
};

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

enum class FillMethod { None, Horizontal, Vertical, Radial };
// Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
// Radial: 0 starts at the top, 1 at the right, 2 at the bottom, 3 at the left.
using FillOrigin = int;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

enum class TweenMode { Scale, Alpha };

// Icons drawn as vectors by the painter, so the HUD needs no image files.
enum class Icon {
    None, Play, Pause, Stop, Horn, Brake, Camera, ArrowLeft, ArrowRight, ArrowUp, ArrowDown,
    Forward, Reverse, Pantograph, Home, Retry, Next, Settings, Sound, SoundOff, Music, Close, Check, Coin, Lock,
    Star, Signal, Train, Info, Sun, Cloud, Moon, Clock
};
inline constexpr Icon kLastIcon = Icon::Clock;  // new icons go at the end: scene files store them by name

}  // namespace engine
