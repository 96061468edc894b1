#include "tools/scenegen/TurningControl.h"

#include <tuple>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Tween.h"
#include "game/track/TrainSwitch.h"
#include "tools/scenegen/HudKit.h"

namespace railcab::world {
namespace {

using engine::Color;
using engine::Icon;
using engine::Object;
using engine::Vec2;

const Color kMessage{0.08f, 0.32f, 0.18f, 0.92f};

using hud::rect;

// A round arrow, hidden until a switch approach shows it, with the pulse that draws the eye to it.
engine::Image* arrow(engine::Scene& s, const std::string& name, Object* parent, float x, Icon icon, const char* tag) {
    engine::Image* a = hud::panel(s, name, parent, {0.5f, 0.5f}, {x, 0}, {76, 76}, hud::kLit, 38);
    a->icon = icon;
    a->iconPadding = 0.22f;
    a->gloss = true;
    a->raycastTarget = false;  // a sign, not a button: presses pass to the 3D view
    a->setEnabled(false);
    a->object().setTag(tag);
    auto* pulse = a->object().addComponent<engine::Tween>();
    pulse->to = 1.18f;
    pulse->duration = 0.4f;
    return a;
}

}  // namespace

TurningControl buildTurningControl(engine::Scene& s, Object* hud) {
    TurningControl out;
    // Above the brake (whose top is 194 units up), below the speed panel.
    Object* p = &hud::panel(s, "Turn Panel", hud, {0, 0}, {24, 214}, {300, 112}, hud::kGlass, 22)->object();
    hud::label(s, "Turn Label", p, {0.5f, 1}, {0, -6}, {200, 24}, "TURN", 16, hud::kSoft);
    for (auto [name, x, icon, anchor] : {std::tuple{"Turn Left Hint", 14.0f, Icon::ArrowLeft, Vec2{0, 0.5f}},
                                         std::tuple{"Turn Right Hint", -14.0f, Icon::ArrowRight, Vec2{1, 0.5f}}}) {
        auto* hint = rect(s, name, p, anchor, {x, -8}, {30, 30})->object().addComponent<engine::Image>();
        hint->color = {0, 0, 0, 0};
        hint->icon = icon;
        hint->iconColor = hud::kSoft;
        hint->raycastTarget = false;
    }
    auto* slider = rect(s, "Turning Control", p, {0.5f, 0.5f}, {0, -8}, {196, 56})->object().addComponent<engine::Slider>();
    slider->minValue = 0;
    slider->maxValue = 1;
    slider->restoreValue(Oxbrin::Track::TrainSwitch::kRestValue);
    slider->direction = engine::SliderDirection::LeftToRight;
    slider->axis = "Turn";
    slider->axisSpeed = 1.0f;  // from rest past a threshold in a fifth of a second
    slider->handleSize = 52;
    slider->fillColor = {0.78f, 0.84f, 0.92f, 0.35f};
    out.slider = slider;

    // The arrows' row: its middle is where the signal icon goes.
    Object* arrows = &rect(s, "Turn Arrows", hud, {0, 0}, {24, 346}, {432, 96})->object();
    out.leftArrow = arrow(s, "Left Turn Arrow", arrows, -69.0f, Icon::ArrowLeft, "leftturn_image");
    out.rightArrow = arrow(s, "Right Turn Arrow", arrows, 69.0f, Icon::ArrowRight, "rightturn_image");
    engine::Image* message = hud::panel(s, "Track Change Message", arrows, {0.5f, 1}, {0, 10}, {432, 52}, kMessage, 16);
    out.message = &message->object();
    auto* r = out.message->getComponent<engine::RectTransform>();
    r->pivot = {0.5f, 0};  // above the arrows
    hud::label(s, "Track Change Text", out.message, {0.5f, 0.5f}, {0, 0}, {412, 44}, "Slide TURN to choose your track", 19);
    out.message->setActive(false);
    return out;
}

}  // namespace railcab::world
