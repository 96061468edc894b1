/*
 * Flattens the canvases' object trees into one list of nodes. run() picks and orders the root
 * canvases, and visit() walks down each tree, passing along the parent's unscaled rectangle, the
 * accumulated scale and offset, and the alpha product. Nodes hold plain pointers and hit() returns
 * a pointer into the list, so a result must not be kept past the next run().
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Tween.h"

namespace engine {

namespace {

bool hasCanvasAbove(const Object& o) {
    for (const Object* p = o.parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return true;
    return false;
}

float tweenAlpha(const Object& o) {
    float a = 1;
    for (const Tween* t : o.getComponents<Tween>())
        if (t->isActiveAndEnabled()) a *= t->alpha();
    return a;
}

bool catchesPresses(const Object& o) {
    for (const Graphic* g : o.getComponents<Graphic>())
        if (g->raycastTarget && g->isActiveAndEnabled()) return true;
    for (const Selectable* s : o.getComponents<Selectable>())
        if (s->isActiveAndEnabled()) return true;
    return false;
}

// A negative scale swaps the corners, which would otherwise give a negative width or height.
UiRect normalised(Vec2 a, Vec2 b) {
    Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

void UiLayout::run(const std::vector<Scene*>& scenes, Vec2 screen) {
    nodes_.clear();
    screen_ = screen;
    std::vector<Canvas*> canvases;
    // A canvas below another one is not a root: walking it as well as its parent would list its
    // objects twice.
    for (Canvas* c : Canvas::enabledCanvases())
        if (std::find(scenes.begin(), scenes.end(), &c->object().scene()) != scenes.end() && !hasCanvasAbove(c->object()))
            canvases.push_back(c);
    // Stable, so canvases of equal sortOrder keep the order enabledCanvases() gave them.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });

    for (Canvas* c : canvases) {
        const float pixels = c->scaleFor(screen);
        const UiRect root = c->rectFor(screen);
        nodes_.push_back({&c->object(), c->object().getComponent<RectTransform>(), c,
                          {0, 0, screen.x, screen.y}, pixels, tweenAlpha(c->object())});
        if (RectTransform* rt = nodes_.back().rect) rt->setLayoutResult(nodes_.back().screen, root);
        const float alpha = nodes_.back().alpha;
        for (Object* child : c->object().children())
            if (child->activeSelf()) visit(*child, *c, root, {Vec2(1), Vec2(0)}, alpha, pixels);
    }
}

void UiLayout::visit(Object& object, Canvas& canvas, const UiRect& parentLocal, const Space& parentSpace, float alpha,
                     float pixels) {
    RectTransform* rt = object.getComponent<RectTransform>();
    const Vec3& p = object.localPosition();
    UiRect local = rt ? rt->rectIn(parentLocal) : UiRect{parentLocal.x + p.x, parentLocal.y + p.y, parentLocal.w, parentLocal.h};
    Vec2 pivot = rt ? rt->pivotPointIn(parentLocal) : local.center();
    Vec2 s{object.localScale().x, object.localScale().y};
    if (s.x == 0 || s.y == 0) return;

    // This element's space: the parent's, scaled about the pivot by the local scale.
    Space space{parentSpace.scale * s, parentSpace.scale * (pivot - pivot * s) + parentSpace.offset};
    // The rectangle is scaled about the pivot first and then mapped by the parent's space, which
    // matches what `space` does to children. With pivot 50, scale 2 and an identity parent, the
    // offset is 50 - 50 * 2 = -50, so x = 60 lands on 70 either way.
    auto toCanvas = [&](Vec2 q) { return parentSpace.scale * q + parentSpace.offset; };
    // The element's own rectangle scales about its pivot too.
    Vec2 lo = pivot + (local.min() - pivot) * s, hi = pivot + (local.max() - pivot) * s;
    UiRect canvasRect = normalised(toCanvas(lo), toCanvas(hi));
    UiRect screenRect{canvasRect.x * pixels, canvasRect.y * pixels, canvasRect.w * pixels, canvasRect.h * pixels};
    float a = alpha * tweenAlpha(object);
    // Uneven scale is averaged into one factor: at 2 px per canvas unit and a scale of (1, 0.5) it
    // is 1.5.
    float unit = pixels * (std::fabs(space.scale.x) + std::fabs(space.scale.y)) * 0.5f;

    nodes_.push_back({&object, rt, &canvas, screenRect, unit, a});
    if (rt) rt->setLayoutResult(screenRect, canvasRect);
    for (Object* child : object.children())
        if (child->activeSelf()) visit(*child, canvas, local, space, a, pixels);
}

const UiNode* UiLayout::hit(Vec2 position) const {
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it)
        if (it->screen.contains(position) && catchesPresses(*it->object)) return &*it;
    return nullptr;
}

}  // namespace engine
