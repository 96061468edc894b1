#pragma once
// engine::Selectable — the base of widgets the player presses (Button, Slider): interactable flag, colour
// tints for the pressed and disabled states, and the pointer hooks the UI service calls.
//
// A widget reacts only while it is enabled, interactable and its object active. The UI service routes a
// press to the nearest Selectable at or above the element hit, selects its object in the EventSystem and
// keeps sending that pointer's drag and release to it.
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Selectable : public Behaviour {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted by state; empty = the first graphic on this object
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.62f, 0.62f, 0.62f, 0.6f};

    // Enabled, interactable and active in hierarchy.
    bool isInteractive() const;
    bool isPressed() const { return pressCount_ > 0; }

    // --- called by the UI service (screen px, bottom-left origin) ---
    virtual void pointerDown(Vec2 position, const UiRect& screenRect);
    virtual void pointerDrag(Vec2 /*position*/, const UiRect& /*screenRect*/) {}
    // `inside`: the pointer was released over the widget; `cancelled`: the press was abandoned.
    virtual void pointerUp(Vec2 position, bool inside, bool cancelled);
    // Applies the state tint to the target graphic.
    void applyTint();
    // Widgets that draw themselves (sliders) do it here, after the graphics of their object.
    virtual void paint(UiPaintContext& /*context*/) const {}

private:
    int pressCount_ = 0;  // pointers (and keys) holding this widget down
};

}  // namespace engine
