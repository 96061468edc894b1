/*
 * Resolves anchors, pivot and size delta against a parent rectangle, keeping the position in the
 * owning object's local x and y while preserving its z.
 */
#include "engine/ui/RectTransform.h"

namespace engine {

Vec2 RectTransform::anchoredPosition() const {
    const Vec3& p = object().localPosition();
    return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(Vec2 p) { object().setLocalPosition({p.x, p.y, object().localPosition().z}); }

void RectTransform::stretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {0, 0};
    setAnchoredPosition({0, 0});
}

Vec2 RectTransform::pivotPointIn(const UiRect& parent) const {
    Vec2 lo = parent.min() + anchorMin * Vec2(parent.w, parent.h);
    Vec2 hi = parent.min() + anchorMax * Vec2(parent.w, parent.h);
    return lo + (hi - lo) * pivot + anchoredPosition();
}

UiRect RectTransform::rectIn(const UiRect& parent) const {
    Vec2 size = (anchorMax - anchorMin) * Vec2(parent.w, parent.h) + sizeDelta;
    // With the default anchors, pivot and size in a 400x200 parent at the origin, the pivot point
    // is (200, 100) and the corner lands at (150, 50).
    Vec2 origin = pivotPointIn(parent) - size * pivot;
    return {origin.x, origin.y, size.x, size.y};
}

}  // namespace engine
