/*
 * Holds a value between two bounds and moves it by presses, drags and an input axis. These paths
 * all end in setValue(), which constrains the request, stores it, and only then runs the bindings
 * and after them the listeners. paint() reads the value back as a 0..1 position and places the
 * fill and the handle from it.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/UiPainter.h"

namespace engine {

float Slider::constrain(float v) const {
    // The bounds may be given in descending order, and std::clamp requires lo <= hi, so they are
    // sorted first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) { value_ = constrain(v); }

void Slider::setValue(float v) {
    float next = constrain(v);
    // This also ends the recursion when a handler sets the slider to the value it already has.
    if (next == value_) return;
    value_ = next;
    auto bindings = onValueChanged;  // an operation may rewire the slider while it runs
    for (const EventBinding& b : bindings) b.invoke();
    // Copied after the bindings ran, so a listener they add is called this time, while one added
    // by a listener waits for the next change. Each call reads value_ afresh and so sees a nested
    // change.
    auto listeners = listeners_;
    for (auto& fn : listeners) fn(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // The signed range also handles descending bounds: min 10, max 0 and value 7.5 give -2.5 / -10
    // = 0.25.
    return math::clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * math::clamp01(t)); }

void Slider::setMinValue(float v) {
    minValue = v;
    setValue(value_);
}

void Slider::setMaxValue(float v) {
    maxValue = v;
    setValue(value_);
}

float Slider::valueAt(Vec2 p, const UiRect& r) const {
    float t = vertical() ? (r.h > 0 ? (p.y - r.y) / r.h : 0) : (r.w > 0 ? (p.x - r.x) / r.w : 0);
    t = math::clamp01(t);
    if (reversed()) t = 1 - t;
    return constrain(minValue + (maxValue - minValue) * t);
}

void Slider::applyAxis(float seconds) {
    if (axis.empty() || !isInteractive()) return;
    float a = Input::getAxis(axis);
    if (a == 0) {
        // At rest the accumulator follows the value, so the next deflection starts from what is
        // shown.
        axisValue_ = value_;
        return;
    }
    // Whole-number sliders need the unrounded accumulator: with range 0..10, speed 0.5 and 0.02 s
    // frames, a full deflection adds 0.1, which rounding would discard every time. A gap of 1 or
    // more is more than rounding explains, so the accumulator restarts from the value.
    if (std::fabs(axisValue_ - value_) >= 1 || !wholeNumbers) axisValue_ = value_;  // changed elsewhere
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    axisValue_ = std::clamp(axisValue_ + a * axisSpeed * (hi - lo) * seconds, lo, hi);
    setValue(axisValue_);
}

void Slider::pointerDown(Vec2 position, const UiRect& screenRect) {
    // The press is counted even when the widget is not interactive, so that the later release
    // balances it.
    Selectable::pointerDown(position, screenRect);
    if (isInteractive()) setValue(valueAt(position, screenRect));
}

void Slider::pointerDrag(Vec2 position, const UiRect& screenRect) {
    if (isInteractive()) setValue(valueAt(position, screenRect));
}

void Slider::paint(UiPaintContext& c) const {
    const UiRect& r = c.rect;
    const float alpha = c.alpha * (isInteractive() ? 1.f : 0.5f);
    const float across = vertical() ? r.w : r.h;
    const float thickness = across * 0.36f;
    const float knob = handleSize > 0 ? handleSize * c.scale : across * 0.9f;
    const float t = normalizedValue();
    auto faded = [&](Color col) { return Color{col.r, col.g, col.b, col.a * alpha}; };

    UiRect track = vertical() ? UiRect{r.center().x - thickness / 2, r.y, thickness, r.h}
                              : UiRect{r.x, r.center().y - thickness / 2, r.w, thickness};
    c.painter.shadow(track, faded({0, 0, 0, 0.25f}), thickness / 2, thickness * 0.35f);
    c.painter.rect(track, faded(trackColor), thickness / 2);

    UiRect fill = track;
    if (vertical()) {
        fill.h = track.h * t;
        // A reversed slider fills from the far end: a track of height 100 at t 0.25 has its fill
        // start at track.y + 75.
        if (reversed()) fill.y = track.y + track.h - fill.h;
    } else {
        fill.w = track.w * t;
        if (reversed()) fill.x = track.x + track.w - fill.w;
    }
    c.painter.rect(fill, faded(fillColor), thickness / 2);

    float along = reversed() ? 1 - t : t;
    Vec2 centre = vertical() ? Vec2(r.center().x, r.y + r.h * along) : Vec2(r.x + r.w * along, r.center().y);
    // y grows upwards, so subtracting puts the handle's shadow slightly below it; it must be drawn
    // before the handle.
    c.painter.circle(centre - Vec2(0, knob * 0.06f), knob * 0.52f, faded({0, 0, 0, 0.25f}));
    c.painter.circle(centre, knob * 0.5f, faded(isPressed() ? Color{0.85f, 0.9f, 0.95f, 1} : handleColor));
    c.painter.circle(centre, knob * 0.2f, faded(fillColor));
}

}  // namespace engine
