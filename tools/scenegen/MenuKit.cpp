/*
 * Builds the parts that several menu screens have in common, from button faces to pop-up cards.
 * Clicks are wired as data: call and manager turn a target object, a component name and an
 * operation name into an event binding, which button and header store on the buttons they create.
 * Basic layout comes from the hud helpers, whose results are then adjusted here.
 */
#include "tools/scenegen/MenuKit.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/CoinManager.h"
#include "game/menu/MenuKeys.h"
#include "game/menu/MenuUIManager.h"

namespace railcab::world::menu {

// The result is filled by position, so these ten entries must keep the order of the fields in
// Faces; swapping two still compiles and shows the wrong sprite.
Faces makeFaces(std::map<std::string, std::string>& files) {
    const Color dim{0.55f, 0.6f, 0.68f, 1};
    return {hud::face("ui/menu/slot-chosen.sprite.json", hud::kLit, files),
            hud::face("ui/menu/slot-open.sprite.json", hud::kAction, files),
            hud::face("ui/menu/slot-closed.sprite.json", hud::kUnlit, files),
            hud::face("ui/menu/tab-selected.sprite.json", hud::kAction, files),
            hud::face("ui/menu/tab-unselected.sprite.json", hud::kUnlit, files),
            hud::face("ui/menu/sound-on.sprite.json", {0, 0, 0, 0}, files, Icon::Sound),
            hud::face("ui/menu/sound-off.sprite.json", {0, 0, 0, 0}, files, Icon::SoundOff, dim),
            hud::face("ui/menu/play-bright.sprite.json", hud::kLit, files),
            hud::face("ui/menu/play-dull.sprite.json", hud::kUnlit, files),
            hud::face("ui/menu/guest-picture.sprite.json", {0.24f, 0.33f, 0.46f, 1}, files, Icon::Train)};
}

engine::EventBinding call(Object* target, const std::string& component, const std::string& operation, int arg) {
    return {target, component, operation, engine::OpArg(arg)};
}

// Component and operation are plain strings, so renaming a manager operation needs the same change
// in the bindings that name it; the compiler won't notice.
engine::EventBinding manager(MenuUIManager& m, const std::string& operation) {
    return call(&m.object(), "MenuUIManager", operation);
}

engine::Button* button(engine::Scene& s, Object* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                       Icon icon, const std::string& caption, const Color& c, std::vector<engine::EventBinding> calls,
                       const std::string& action) {
    engine::Button* b = hud::wideButton(s, name, parent, anchor, position, size, icon, caption, c, action);
    // Replaces the click list as a whole, so `calls` has to hold everything the button should do.
    b->onClick = std::move(calls);
    return b;
}

engine::Text* header(engine::Scene& s, Object* screen, const std::string& title, std::vector<engine::EventBinding> back) {
    Object* strip = &hud::panel(s, "Header", screen, {0.5f, 1}, {0, 0}, {1280, 96}, hud::kGlass, 0)->object();
    // Anchors at x 0 and 1 stretch the strip across its parent. sizeDelta is relative to that
    // span, so 0 means full width and the 1280 above no longer applies.
    strip->getComponent<engine::RectTransform>()->anchorMin = {0, 1};
    strip->getComponent<engine::RectTransform>()->anchorMax = {1, 1};
    strip->getComponent<engine::RectTransform>()->sizeDelta = {0, 96};
    engine::Button* b = hud::roundButton(s, "Back", strip, {0, 0.5f}, {20, 0}, 68, Icon::ArrowLeft, MenuKeys::kBack);
    b->object().getComponent<engine::Image>()->color = hud::kUnlit;
    b->onClick = std::move(back);
    engine::Text* t = hud::label(s, "Title", strip, {0, 0.5f}, {108, 0}, {640, 64}, title, 38);
    t->alignment = engine::TextAnchor::MiddleLeft;
    engine::Image* wallet = hud::panel(s, "Coins", strip, {1, 0.5f}, {-20, 0}, {240, 60}, {0, 0, 0, 0.35f}, 30);
    wallet->shadowSize = 0;
    engine::Image* coin = hud::panel(s, "Coin Icon", &wallet->object(), {0, 0.5f}, {8, 0}, {44, 44}, {0, 0, 0, 0}, 0);
    coin->icon = Icon::Coin;
    coin->color = {0, 0, 0, 0};
    coin->shadowSize = 0;
    coin->raycastTarget = false;
    // Room for the largest balance ("2147483647").
    engine::Text* value = hud::label(s, "Coin Balance", &wallet->object(), {1, 0.5f}, {-14, 0}, {176, 50}, "0", 28,
                                     hud::kAccent);
    value->alignment = engine::TextAnchor::MiddleRight;
    value->object().addComponent<CoinManager>()->coinPrint = value;
    return value;
}

// `card` must point to a real variable, as it is written without a check. The card is a child of
// the dimmed layer, so switching the returned object shows or hides both.
Object* modal(engine::Scene& s, Object* parent, const std::string& name, Vec2 size, const std::string& title,
              Object** card) {
    engine::Image* dim = hud::fill(s, name, parent)->object().addComponent<engine::Image>();
    dim->color = {0, 0, 0, 0.55f};
    engine::Image* face = hud::panel(s, name + " Card", &dim->object(), {0.5f, 0.5f}, {0, 0}, size, hud::kSheet, 28);
    face->outlineWidth = 2;
    face->outlineColor = {1, 1, 1, 0.18f};
    *card = &face->object();
    hud::label(s, "Title", *card, {0.5f, 1}, {0, -24}, {size.x - 40, 52}, title, 34);
    dim->object().setActive(false);
    return &dim->object();
}

}  // namespace railcab::world::menu
