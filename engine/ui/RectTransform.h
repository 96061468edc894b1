#pragma once
// engine::RectTransform — where a UI element sits inside its parent's rectangle.
//
// The anchors pick a region of the parent's rectangle (0..1 on each axis). The element's size is that
// region's size plus sizeDelta; its pivot (0..1 inside the element) sits at the point of the anchor region
// picked by the pivot, moved by the anchored position. The anchored position is the object's local position
// (x, y; canvas units), so game code that moves UI objects by local position moves them here. The object's
// local scale scales the element and its children about the pivot. Rotation is not applied to UI.
#include "engine/core/Behaviour.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class RectTransform : public Behaviour {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};  // canvas units

    Vec2 anchoredPosition() const;  // canvas units
    void setAnchoredPosition(Vec2 p);
    // Stretches over the whole parent (anchors 0..1, no size delta, centred).
    void stretchToParent();

    // The element's rectangle in its parent's space for a parent rectangle `parent`, before scaling.
    UiRect rectIn(const UiRect& parent) const;
    // The element's point that the pivot names, in its parent's space.
    Vec2 pivotPointIn(const UiRect& parent) const;

    // Results of the last layout pass (UiService): the rectangle on screen (px) and in canvas units.
    const UiRect& screenRect() const { return screenRect_; }
    const UiRect& canvasRect() const { return canvasRect_; }
    void setLayoutResult(const UiRect& screen, const UiRect& canvas) {
        screenRect_ = screen;
        canvasRect_ = canvas;
    }

private:
    UiRect screenRect_;
    UiRect canvasRect_;
};

}  // namespace engine
