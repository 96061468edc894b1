#pragma once
// engine::UiLayout — one layout pass: every active canvas of the given scenes, its active descendants in
// hierarchy order, each with its rectangle on screen. The list is the drawing order (canvases by sortOrder,
// parents before children) and, read backwards, the hit-testing order.
//
// Objects without a RectTransform under a canvas fill their parent's rectangle, offset by their local
// position. A subtree whose scale is zero on an axis is left out: it is neither drawn nor hit.
#include <vector>

#include "engine/ui/UiTypes.h"

namespace engine {

class Canvas;
class Object;
class RectTransform;
class Scene;

struct UiNode {
    Object* object;
    RectTransform* rect;  // nullptr for plain objects
    Canvas* canvas;
    UiRect screen;        // px, bottom-left origin
    float scale;          // px per canvas unit on this element
    float alpha;          // product of alpha tweens down to here
};

class UiLayout {
public:
    // Lays out for a screen of `screen` px; writes each RectTransform's layout result as it goes.
    void run(const std::vector<Scene*>& scenes, Vec2 screen);
    const std::vector<UiNode>& nodes() const { return nodes_; }
    Vec2 screen() const { return screen_; }

    // The element hit at `position` (px): the last node in drawing order containing the point whose object
    // catches presses (a raycast-target graphic or a widget). nullptr when none.
    const UiNode* hit(Vec2 position) const;

private:
    struct Space {
        Vec2 scale;   // canvas units per local unit
        Vec2 offset;  // canvas units
    };
    void visit(Object& object, Canvas& canvas, const UiRect& parentLocal, const Space& parentSpace, float alpha,
               float pixels);

    std::vector<UiNode> nodes_;
    Vec2 screen_{0};
};

}  // namespace engine
