/*
 * Creates UI objects in code, each starting as a named child with a rectangle. The image and label
 * builders call rect first, then add their graphic to the same object and fill in its properties,
 * so placement rules live in one place.
 */
#include "engine/ui/UiBuild.h"

namespace engine::ui {

RectTransform* rect(Scene& scene, const std::string& name, Object* parent, Vec2 anchorMin, Vec2 anchorMax,
                    Vec2 position, Vec2 size) {
    auto* r = scene.createObject(name, parent)->addComponent<RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    // A box placed at one anchor hangs from it; a stretched one keeps its middle.
    r->pivot = anchorMin == anchorMax ? anchorMin : Vec2(0.5f, 0.5f);
    // Added to the span of the anchors: under a parent 400 wide, anchors 0 and 1 with a size of
    // -40 give a width of 360.
    r->sizeDelta = size;
    r->setAnchoredPosition(position);
    return r;
}

Image* image(Scene& scene, const std::string& name, Object* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
             Vec2 size, Color color) {
    auto* i = rect(scene, name, parent, anchorMin, anchorMax, position, size)->object().addComponent<Image>();
    i->color = color;
    return i;
}

Text* label(Scene& scene, const std::string& name, Object* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
            Vec2 size, const std::string& text, float fontSize, Color color) {
    auto* t = rect(scene, name, parent, anchorMin, anchorMax, position, size)->object().addComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->bold = true;
    t->raycastTarget = false;
    return t;
}

}  // namespace engine::ui
