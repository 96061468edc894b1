/*
 * Counts the presses holding a widget and derives its tint from that count and the interactive
 * state, with disabled winning over pressed.
 */
#include "engine/ui/Selectable.h"

namespace engine {

bool Selectable::isInteractive() const { return interactable && isActiveAndEnabled(); }

void Selectable::pointerDown(Vec2, const UiRect&) { ++pressCount_; }

void Selectable::pointerUp(Vec2, bool, bool) {
    // A release without a matching press must not drive the count below zero, or the next press
    // would not register.
    if (pressCount_ > 0) --pressCount_;
}

void Selectable::applyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) g = object().getComponent<Graphic>();
    if (!g) return;
    g->setTint(!isInteractive() ? disabledColor : isPressed() ? pressedColor : normalColor);
}

}  // namespace engine
