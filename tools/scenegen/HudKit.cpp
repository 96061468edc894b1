/*
 * Builds HUD widgets in layers: a placed rectangle gets an image or a text, and the buttons are a
 * panel with a button component on the same object. Each helper returns the component it added, so
 * callers can adjust it further or reach its object to hang children on. Sprite faces stand apart
 * from this: they are made in memory and also recorded as JSON text in the caller's file map.
 */
#include "tools/scenegen/HudKit.h"

#include <nlohmann/json.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace railcab::world::hud {

// The sprite and its JSON are built from the same arguments, so the two agree. A second call with
// the same path replaces the earlier text in the map.
std::shared_ptr<engine::Sprite> face(const std::string& path, const Color& c, std::map<std::string, std::string>& files,
                                     engine::Icon icon, const Color& iconColor) {
    auto sprite = engine::Sprite::fromIcon(icon, iconColor, c);
    sprite->setPath(path);
    nlohmann::json doc{{"background", {c.r, c.g, c.b, c.a}}};
    // Without an icon both keys are left out, and the icon colour is not recorded.
    if (icon != engine::Icon::None) {
        doc["icon"] = engine::iconName(icon);
        doc["iconColor"] = {iconColor.r, iconColor.g, iconColor.b, iconColor.a};
    }
    files[path] = doc.dump(2) + "\n";
    return sprite;
}

engine::RectTransform* rect(engine::Scene& s, const std::string& name, engine::Object* parent, Vec2 anchor,
                            Vec2 position, Vec2 size) {
    engine::Object* o = s.createObject(name, parent);
    auto* r = o->addComponent<engine::RectTransform>();
    // Equal anchors make the size absolute rather than relative to the parent, and the matching
    // pivot measures the offset from the same side. With anchor {1, 0.5} and position {-10, 0},
    // the right edge sits 10 units inside the parent's right edge.
    r->anchorMin = r->anchorMax = r->pivot = anchor;
    r->sizeDelta = size;
    r->setAnchoredPosition(position);
    return r;
}

engine::RectTransform* fill(engine::Scene& s, const std::string& name, engine::Object* parent) {
    auto* r = s.createObject(name, parent)->addComponent<engine::RectTransform>();
    r->stretchToParent();
    return r;
}

engine::Image* panel(engine::Scene& s, const std::string& name, engine::Object* parent, Vec2 anchor, Vec2 position,
                     Vec2 size, const Color& c, float radius) {
    auto* image = rect(s, name, parent, anchor, position, size)->object().addComponent<engine::Image>();
    image->color = c;
    image->cornerRadius = radius;
    // The buttons below are made through this function, so they carry the same shadow.
    image->shadowSize = 12;
    return image;
}

engine::Text* label(engine::Scene& s, const std::string& name, engine::Object* parent, Vec2 anchor, Vec2 position,
                    Vec2 size, const std::string& text, float fontSize, const Color& c) {
    auto* t = rect(s, name, parent, anchor, position, size)->object().addComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->bold = true;
    t->color = c;
    // Text takes no pointer hits, so a caption lying over a button does not block presses meant
    // for it.
    t->raycastTarget = false;
    return t;
}

engine::Button* roundButton(engine::Scene& s, const std::string& name, engine::Object* parent, Vec2 anchor,
                            Vec2 position, float size, engine::Icon icon, const std::string& action) {
    // A radius of half the side turns the square into a circle.
    engine::Image* image = panel(s, name, parent, anchor, position, {size, size}, {1, 1, 1, 1}, size / 2);
    image->icon = icon;
    image->iconPadding = 0.24f;
    image->gloss = true;
    image->outlineWidth = 2;
    image->outlineColor = {1, 1, 1, 0.35f};
    auto* b = image->object().addComponent<engine::Button>();
    b->action = action;
    return b;
}

// All inner measures scale with the height. At 300 by 60 the ends are rounded by 30, the icon box
// is 42 square and starts 12 from the left, and the caption is 234 wide, ends 18 from the right
// and uses size 21.6. The width must exceed 1.1 times the height, or no room is left for the
// caption.
engine::Button* wideButton(engine::Scene& s, const std::string& name, engine::Object* parent, Vec2 anchor,
                           Vec2 position, Vec2 size, engine::Icon icon, const std::string& caption, const Color& c,
                           const std::string& action) {
    engine::Image* image = panel(s, name, parent, anchor, position, size, c, size.y / 2);
    image->gloss = true;
    image->outlineWidth = 2;
    image->outlineColor = {1, 1, 1, 0.3f};
    engine::Object* o = &image->object();
    engine::Image* glyph = rect(s, name + " Icon", o, {0, 0.5f}, {size.y * 0.2f, 0}, {size.y * 0.7f, size.y * 0.7f})
                               ->object()
                               .addComponent<engine::Image>();
    // The glyph's own face is fully transparent, leaving the button's colour visible around the
    // icon.
    glyph->color = {1, 1, 1, 0};
    glyph->icon = icon;
    glyph->iconPadding = 0.12f;
    glyph->raycastTarget = false;
    label(s, name + " Caption", o, {1, 0.5f}, {-size.y * 0.3f, 0}, {size.x - size.y * 1.1f, size.y}, caption,
          size.y * 0.36f);
    // The button goes on the panel's object, not on the icon or caption, which ignore the pointer
    // so that the whole face responds as one.
    auto* b = o->addComponent<engine::Button>();
    b->action = action;
    return b;
}

}  // namespace railcab::world::hud
