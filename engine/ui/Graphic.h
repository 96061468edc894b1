#pragma once
// engine::Graphic — the base of UI elements that draw (Image, Text). The UI service lays each one out and
// calls paint() in hierarchy order, so children draw over their parents.
#include "engine/core/Behaviour.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class UiPainter;

// What a graphic needs to draw itself this frame.
struct UiPaintContext {
    UiPainter& painter;
    UiRect rect;        // screen px, bottom-left origin
    float scale = 1;    // px per canvas unit, including the objects' local scales
    float alpha = 1;    // product of the alpha tweens above and on the object
};

class Graphic : public Behaviour {
public:
    Color color{1, 1, 1, 1};
    // Whether a press on this element is caught here (and passed to the nearest button or slider above it).
    bool raycastTarget = true;

    // The colour actually drawn: `color` times the pressed/disabled tint of a button on this object.
    Color drawColor(float alpha) const { return tinted(color, alpha); }
    // Any colour of this graphic (icon, outline) under the same tint and alpha.
    Color tinted(const Color& base, float alpha) const;
    void setTint(const Color& tint) { tint_ = tint; }

    virtual void paint(UiPaintContext& context) const = 0;

private:
    Color tint_{1, 1, 1, 1};
};

}  // namespace engine
