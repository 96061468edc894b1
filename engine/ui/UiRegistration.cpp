/*
 * Describes the UI components to the type registry: their names, their base types, the members
 * reachable by name and the operations that can be called by name. Enumerations go in first, then
 * the components, with each base ahead of the types that name it. Derived entries list just what
 * they add to their base. The strings are the names the registry knows, separate from the C++
 * identifiers, so renaming a member in code does not by itself change its registered name.
 */
#include "engine/ui/UiRegistration.h"

#include <functional>

#include "engine/core/Serialization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"

namespace engine {

namespace {

// The numbers are written by hand and must equal the enumerator values, which nothing here checks.
// Reordering one of these enums in its header means updating its list too.
void registerEnums(TypeRegistry& r) {
    r.enumeration<CanvasScaleMode>("CanvasScaleMode", {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
    r.enumeration<FillMethod>("FillMethod", {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Radial", 3}});
    // Numbered row by row from the top, three to a row: LowerCenter is row 2, column 1, so 2 * 3 +
    // 1 = 7.
    r.enumeration<TextAnchor>("TextAnchor", {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                                             {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6},
                                             {"LowerCenter", 7}, {"LowerRight", 8}});
    r.enumeration<SliderDirection>("SliderDirection",
                                   {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
    r.enumeration<TweenMode>("TweenMode", {{"Scale", 0}, {"Alpha", 1}});
    std::vector<std::pair<std::string, int>> icons;
    // Names come from iconName, so the registry and sprite files share one spelling, and a new
    // icon needs no entry here. The bound is inclusive because kLastIcon is itself a valid icon.
    for (int i = 0; i <= int(kLastIcon); ++i) icons.emplace_back(iconName(Icon(i)), i);
    r.enumeration<Icon>("Icon", std::move(icons));
}

}  // namespace

void registerUiTypes(TypeRegistry& r) {
    // Comes before the components so that the enumerations are already known when fields of those
    // types, such as scaleMode or alignment, are added.
    registerEnums(r);
    r.type<Canvas>("Canvas")
        .field("scaleMode", &Canvas::scaleMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("scaleFactor", &Canvas::scaleFactor)
        .field("sortOrder", &Canvas::sortOrder);
    // These four are the members that engine::ui::rect assigns directly; the anchored position,
    // which it sets through a method, is not among the fields.
    r.type<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta);
    // Holds the members shared by Image and Text, which name Graphic as their base instead of
    // listing color and raycastTarget again.
    r.type<Graphic>("Graphic").field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    r.type<Image, Graphic>("Image")
        .field("sprite", &Image::sprite)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .field("cornerRadius", &Image::cornerRadius)
        .field("shadowSize", &Image::shadowSize)
        .field("shadowColor", &Image::shadowColor)
        .field("outlineWidth", &Image::outlineWidth)
        .field("outlineColor", &Image::outlineColor)
        .field("gloss", &Image::gloss)
        .field("icon", &Image::icon)
        .field("iconColor", &Image::iconColor)
        .field("iconPadding", &Image::iconPadding);
    // Adds no fields of its own; the entry gives the type a name and links it to Image.
    r.type<Panel, Image>("Panel");
    r.type<Text, Graphic>("Text")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("bold", &Text::bold)
        .field("wrap", &Text::wrap)
        .field("shadow", &Text::shadow)
        .field("shadowColor", &Text::shadowColor);
    // Carries the interaction state and colours common to Button and Slider.
    r.type<Selectable>("Selectable")
        .field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor);
    // Here onClick is a field holding data, while "Click" is an operation that calls the click
    // method.
    r.type<Button, Selectable>("Button")
        .field("onClick", &Button::onClick)
        .field("onPointerDown", &Button::onPointerDown)
        .field("onPointerUp", &Button::onPointerUp)
        .field("action", &Button::action)
        .op("Click", &Button::click);
    // The value is a property with a getter and a setter, not a plain field. Writing it goes
    // through restoreValue, whereas the "SetValue" operation at the end calls setValue, so the two
    // routes must be kept apart when either method changes. The property is listed after minValue
    // and maxValue.
    r.type<Slider, Selectable>("Slider")
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .property<float>("value", std::function<float(const Slider&)>([](const Slider& s) { return s.value(); }),
                         std::function<void(Slider&, const float&)>([](Slider& s, const float& v) { s.restoreValue(v); }))
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("direction", &Slider::direction)
        .field("onValueChanged", &Slider::onValueChanged)
        .field("axis", &Slider::axis)
        .field("axisSpeed", &Slider::axisSpeed)
        .field("trackColor", &Slider::trackColor)
        .field("fillColor", &Slider::fillColor)
        .field("handleColor", &Slider::handleColor)
        .field("handleSize", &Slider::handleSize)
        .op("SetValue", &Slider::setValue);
    // Registered by name alone, with no fields or operations.
    r.type<EventSystem>("EventSystem");
    // Only the settings are listed. Progress such as the phase and the playing flag is private to
    // the class and is not registered. The operations use the capitalised wrappers, which forward
    // to play, pause and restart.
    r.type<Tween>("Tween")
        .field("mode", &Tween::mode)
        .field("from", &Tween::from)
        .field("to", &Tween::to)
        .field("duration", &Tween::duration)
        .field("loops", &Tween::loops)
        .field("playOnStart", &Tween::playOnStart)
        .field("ignoreTimeScale", &Tween::ignoreTimeScale)
        .field("onComplete", &Tween::onComplete)
        .op("Play", &Tween::Play)
        .op("Pause", &Tween::Pause)
        .op("Restart", &Tween::Restart);
}

}  // namespace engine
