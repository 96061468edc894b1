/*
 * Constructing a SampleHud fills the given scene with a canvas root and a tree of widgets below
 * it, and nothing here changes them afterwards. The helpers build on one another: place makes the
 * object and its rectangle, panel and text add a graphic to that, and roundButton turns a panel
 * into a button. The speed text, the progress fill and the throttle slider are left in public
 * pointers so that a caller can drive them while the HUD is on screen.
 */
#pragma once
// A cab HUD of about forty widgets (panels, texts, buttons with icons, sliders, fills) on a 1280x720 canvas,
// built in code for the UI benchmark and the UI snapshot.
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"

namespace engine::bench {

namespace palette {
// The fourth number is opacity, so panels in this colour let part of the scene show through. As
// inline constants, these are one shared definition however many sources include the header.
inline const Color glass{0.05f, 0.08f, 0.13f, 0.78f};
inline const Color white{1, 1, 1, 1};
inline const Color soft{0.78f, 0.84f, 0.92f, 1};
inline const Color cyan{0.16f, 0.68f, 0.98f, 1};
inline const Color green{0.22f, 0.74f, 0.4f, 1};
inline const Color red{0.9f, 0.2f, 0.18f, 1};
inline const Color amber{1, 0.68f, 0.12f, 1};
inline const Color slate{0.2f, 0.25f, 0.33f, 0.95f};
}  // namespace palette

// Keeps plain pointers to components created in the scene and has no destructor of its own.
// Destroying this object leaves the widgets in place, and the public pointers are good only while
// those components live.
class SampleHud {
public:
    // build() runs after the default member initialisers, so the pointers it sets and the count it
    // raises are not reset to null and zero.
    explicit SampleHud(Scene& scene) : scene_(scene) { build(); }
    int widgets() const { return widgets_; }
    Slider* throttle = nullptr;
    Text* speed = nullptr;
    Image* progress = nullptr;

private:
    // One point serves as both anchors and the pivot, so `position` is the offset from a spot on
    // the parent to the same spot on the widget. With anchor {1, 1} and position {-24, -24}, the
    // widget's top right corner sits 24 in from the parent's right edge and 24 down from its top.
    // Equal anchors also make sizeDelta the plain size.
    RectTransform* place(const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size) {
        Object* o = scene_.createObject(name, parent);
        auto* r = o->addComponent<RectTransform>();
        r->anchorMin = r->anchorMax = r->pivot = anchor;
        r->sizeDelta = size;
        r->setAnchoredPosition(position);
        // Panels, texts, buttons and the slider are all made through here, so this single
        // increment keeps widgets() right; a widget created another way would be missed.
        ++widgets_;
        return r;
    }
    Image* panel(const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size, Color c, float radius,
                 float shadow = 14) {
        auto* i = place(name, parent, anchor, position, size)->object().addComponent<Image>();
        i->color = c;
        i->cornerRadius = radius;
        i->shadowSize = shadow;
        return i;
    }
    Text* text(const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size, const std::string& s,
               float fontSize, bool bold = false, TextAnchor align = TextAnchor::MiddleCenter, Color c = palette::white) {
        auto* t = place(name, parent, anchor, position, size)->object().addComponent<Text>();
        t->text = s;
        t->fontSize = fontSize;
        t->bold = bold;
        t->alignment = align;
        t->color = c;
        return t;
    }
    // A radius of half the side makes the square panel a circle: size 84 gives radius 42. The
    // button goes on the same object as the image, so the two share one rectangle.
    Button* roundButton(const std::string& name, Object* parent, Vec2 anchor, Vec2 position, float size, Color face,
                        Icon icon, const std::string& action) {
        Image* i = panel(name, parent, anchor, position, {size, size}, face, size / 2, 10);
        i->icon = icon;
        i->iconPadding = 0.24f;
        i->gloss = true;
        i->outlineWidth = 2;
        i->outlineColor = {1, 1, 1, 0.35f};
        auto* b = i->object().addComponent<Button>();
        b->action = action;
        return b;
    }
    void build();

    // Used only while the constructor runs, through build() and place().
    Scene& scene_;
    int widgets_ = 0;
};

inline void SampleHud::build() {
    using namespace palette;
    // Made directly and not through place, so the canvas root is not part of the widget count.
    Object* root = scene_.createObject("HUD");
    root->addComponent<Canvas>();

    // Speed read-out with the limit sign, top left.
    Image* speedPanel = panel("SpeedPanel", root, {0, 1}, {24, -24}, {330, 120}, glass, 22);
    Object* sp = &speedPanel->object();
    speed = text("Speed", sp, {0, 0.5f}, {22, 8}, {200, 70}, "87", 64, true, TextAnchor::MiddleLeft);
    text("Unit", sp, {0, 0.5f}, {120, -30}, {100, 30}, "km/h", 22, false, TextAnchor::MiddleLeft, soft);
    // Radius 44 on an 88 square gives a round sign, and the thick red outline forms its ring.
    Image* sign = panel("Limit", sp, {1, 0.5f}, {-18, 0}, {88, 88}, white, 44, 6);
    sign->outlineWidth = 9;
    sign->outlineColor = red;
    text("LimitValue", &sign->object(), {0.5f, 0.5f}, {0, 0}, {80, 60}, "80", 34, true, TextAnchor::MiddleCenter,
         {0.1f, 0.1f, 0.1f, 1});
    // The string must match the name given to the speed text above, because the object found is
    // used at once.
    speedPanel->object().findChild("Speed")->addComponent<Tween>()->play();

    // Journey strip, top centre.
    Image* journey = panel("Journey", root, {0.5f, 1}, {0, -24}, {460, 92}, glass, 22);
    Object* j = &journey->object();
    text("From", j, {0, 1}, {22, -12}, {200, 30}, "Dezora", 22, true, TextAnchor::MiddleLeft);
    text("To", j, {1, 1}, {-22, -12}, {200, 30}, "Ravedav", 22, true, TextAnchor::MiddleRight);
    panel("Track", j, {0.5f, 0}, {0, 22}, {416, 14}, {1, 1, 1, 0.16f}, 7, 0);
    // Same rectangle as the track, so the filled part lies exactly along it: 0.62 of 416 is about
    // 258 units.
    progress = panel("Progress", j, {0.5f, 0}, {0, 22}, {416, 14}, cyan, 7, 0);
    progress->fillMethod = FillMethod::Horizontal;
    progress->fillAmount = 0.62f;
    text("Next", j, {0.5f, 1}, {0, -12}, {160, 30}, "2.4 km", 20, false, TextAnchor::MiddleCenter, soft);

    // Clock and coins, under the journey strip.
    Image* clock = panel("Clock", root, {0, 1}, {24, -160}, {150, 52}, glass, 26, 8);
    text("Time", &clock->object(), {0.5f, 0.5f}, {0, 0}, {140, 44}, "04:32", 28, true);
    Image* coins = panel("Coins", root, {0, 1}, {184, -160}, {170, 52}, glass, 26, 8);
    Image* coin = panel("CoinIcon", &coins->object(), {0, 0.5f}, {10, 0}, {36, 36}, amber, 18, 0);
    coin->icon = Icon::Coin;
    coin->iconColor = {0.45f, 0.3f, 0, 1};
    text("CoinCount", &coins->object(), {1, 0.5f}, {-16, 0}, {110, 44}, "1,250", 26, true, TextAnchor::MiddleRight);

    // Pause and camera, top right.
    roundButton("Pause", root, {1, 1}, {-24, -24}, 84, slate, Icon::Pause, "Pause");
    // The pause button takes up 24 to 108 from the right edge, so an offset of 124 leaves 16
    // between the two.
    roundButton("Camera", root, {1, 1}, {-124, -24}, 84, slate, Icon::Camera, "Camera");

    // Signal and turn arrows.
    Image* signal = panel("Signal", root, {0.5f, 0.5f}, {0, 60}, {76, 76}, glass, 20, 8);
    signal->icon = Icon::Signal;
    signal->iconColor = green;
    panel("LeftArrow", root, {0.5f, 0.5f}, {-191.5f, 60}, {70, 70}, glass, 35, 8)->icon = Icon::ArrowLeft;
    panel("RightArrow", root, {0.5f, 0.5f}, {191.5f, 60}, {70, 70}, cyan, 35, 8)->icon = Icon::ArrowRight;

    // Pop-up notice.
    Image* notice = panel("Notice", root, {0.5f, 0.5f}, {0, 179}, {420, 64}, {0.98f, 0.98f, 1, 0.95f}, 32, 16);
    Image* bell = panel("NoticeIcon", &notice->object(), {0, 0.5f}, {12, 0}, {44, 44}, amber, 22, 0);
    bell->icon = Icon::Horn;
    text("NoticeText", &notice->object(), {0, 0.5f}, {70, 0}, {330, 50}, "Level crossing ahead: sound the horn", 20,
         true, TextAnchor::MiddleLeft, {0.1f, 0.12f, 0.18f, 1});

    // Brake and horn, bottom left.
    roundButton("Brake", root, {0, 0}, {36, 36}, 150, red, Icon::Brake, "Brake");
    roundButton("Horn", root, {0, 0}, {206, 36}, 104, amber, Icon::Horn, "Horn");
    // Lined up with the horn at 206 and 16 above its top edge, which is at 36 + 104 = 140.
    roundButton("Pantograph", root, {0, 0}, {206, 156}, 84, slate, Icon::Pantograph, "Pantograph");
    text("BrakeLabel", root, {0, 0}, {36, 8}, {150, 28}, "BRAKE", 18, true);

    // Throttle and direction, bottom right.
    Image* cab = panel("Cab", root, {1, 0}, {-24, 24}, {250, 330}, glass, 26);
    Object* c = &cab->object();
    auto* t = place("Throttle", c, {0, 0.5f}, {24, 6}, {64, 270})->object().addComponent<Slider>();
    t->direction = SliderDirection::BottomToTop;
    // The upper limit goes in before the value, so 30 is set against a range that already ends at
    // 55.
    t->maxValue = 55;
    t->setValueWithoutNotify(30);
    t->axis = "Throttle";
    t->handleSize = 60;
    throttle = t;
    text("ThrottleLabel", c, {0, 0}, {8, 4}, {96, 26}, "THROTTLE", 14, true, TextAnchor::MiddleCenter, soft);
    roundButton("Forward", c, {1, 1}, {-24, -30}, 96, green, Icon::Forward, "Forward");
    roundButton("Reverse", c, {1, 0}, {-24, 60}, 96, slate, Icon::Reverse, "Reverse");
    // The forward button ends 30 + 96 = 126 below the panel's top, so its label starts 2 lower.
    // The reverse label spans 30 to 54 from the bottom, 6 under its button.
    text("FwdLabel", c, {1, 1}, {-24, -128}, {96, 24}, "FWD", 16, true, TextAnchor::MiddleCenter, soft);
    text("RevLabel", c, {1, 0}, {-24, 30}, {96, 24}, "REV", 16, true, TextAnchor::MiddleCenter, soft);

    // Station stop hint and score, left of the cab panel.
    Image* stop = panel("StopHint", root, {1, 0}, {-300, 24}, {200, 84}, glass, 20, 8);
    text("StopTitle", &stop->object(), {0.5f, 1}, {0, -8}, {180, 30}, "Next stop", 16, false, TextAnchor::MiddleCenter, soft);
    text("StopName", &stop->object(), {0.5f, 0}, {0, 10}, {180, 36}, "Ravedav", 24, true);

    // Play (menu) and home, left edge.
    roundButton("Home", root, {0, 0.5f}, {24, 40}, 64, slate, Icon::Home, "");
    roundButton("Retry", root, {0, 0.5f}, {24, -40}, 64, slate, Icon::Retry, "");
}

}  // namespace engine::bench
