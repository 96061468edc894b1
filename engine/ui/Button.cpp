#include "engine/ui/Button.h"

namespace engine {

namespace {

void raise(const std::vector<EventBinding>& bindings) {
    // Copied: an operation may change the list (rewire the button) while it runs.
    auto copy = bindings;
    for (const EventBinding& b : copy) b.invoke();
}

}  // namespace

void Button::click() {
    if (!isInteractive()) return;
    raise(onClick);
    auto listeners = clickListeners_;
    for (auto& fn : listeners) fn();
}

void Button::pointerDown(Vec2 position, const UiRect& screenRect) {
    Selectable::pointerDown(position, screenRect);
    raise(onPointerDown);
}

void Button::pointerUp(Vec2 position, bool inside, bool cancelled) {
    Selectable::pointerUp(position, inside, cancelled);
    raise(onPointerUp);
    if (inside && !cancelled) click();
}

}  // namespace engine
