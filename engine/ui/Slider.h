#pragma once
// engine::Slider — a value between minValue and maxValue, set by dragging along the track (a press on the
// track jumps the handle there) or by code. The slider draws its own rounded track, fill and handle.
//
// onValueChanged is raised whenever the value actually changes, by the player or by code (setValue);
// setting the value it already has raises nothing. setValueWithoutNotify changes it silently.
// `axis` names a KeyMap axis ("Throttle") that moves the value at axisSpeed while held.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    std::vector<EventBinding> onValueChanged;
    std::string axis;        // KeyMap axis name; empty = none
    float axisSpeed = 0.5f;  // fraction of the range per second at full deflection

    Color trackColor{1, 1, 1, 0.16f};
    Color fillColor{0.2f, 0.72f, 0.98f, 1};
    Color handleColor{1, 1, 1, 1};
    float handleSize = 0;    // canvas units across; 0 = from the slider's thickness

    float value() const { return value_; }
    // Clamps (and rounds for wholeNumbers), then raises onValueChanged if the value changed.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // Stores a saved value as it is, before the bounds may have been read (scene loading).
    void restoreValue(float v) { value_ = v; }
    // 0..1 along the slider.
    float normalizedValue() const;
    void setNormalizedValue(float t);
    // Changing a bound re-clamps the value (raising the event if that changes it).
    void setMinValue(float v);
    void setMaxValue(float v);
    // C++ listeners get the new value, after the bindings.
    void addListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }

    // The value a pointer at `position` asks for on a slider drawn at `screenRect`.
    float valueAt(Vec2 position, const UiRect& screenRect) const;
    // Moves the value by the bound axis for `seconds` of real time (the UI service calls this each frame).
    void applyAxis(float seconds);

    void pointerDown(Vec2 position, const UiRect& screenRect) override;
    void pointerDrag(Vec2 position, const UiRect& screenRect) override;
    void paint(UiPaintContext& context) const override;

private:
    float constrain(float v) const;
    bool vertical() const { return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom; }
    bool reversed() const { return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom; }

    float value_ = 0;
    float axisValue_ = 0;  // unrounded value while an axis moves a whole-number slider
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace engine
