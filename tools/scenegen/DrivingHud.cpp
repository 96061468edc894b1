#include "tools/scenegen/DrivingHud.h"

#include <nlohmann/json.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "game/driving/SpeedController.h"
#include "game/driving/TrainGenerationAdvance.h"
#include "game/track/Track.h"
#include "tools/scenegen/TurningControl.h"

namespace railcab::world {
namespace {

using engine::Color;
using engine::Icon;
using engine::Object;
using engine::Vec2;

const Color kGlass{0.05f, 0.08f, 0.13f, 0.78f};
const Color kSoft{0.78f, 0.84f, 0.92f, 1};
const Color kLit{0.22f, 0.74f, 0.4f, 1};
const Color kUnlit{0.2f, 0.25f, 0.33f, 0.95f};
const Color kBrakeHeld{0.9f, 0.2f, 0.18f, 1};
const Color kBrakeFree{0.55f, 0.16f, 0.15f, 0.95f};
const Color kSignRed{0.9f, 0.2f, 0.18f, 1};
const Color kSignFace{0.1f, 0.12f, 0.16f, 1};

constexpr const char* kController = "SpeedController";

// A button face of one colour; the buttons draw their own icon over it.
std::shared_ptr<engine::Sprite> face(const std::string& path, const Color& c,
                                     std::map<std::string, std::string>& files) {
    auto sprite = engine::Sprite::fromIcon(Icon::None, {1, 1, 1, 1}, c);
    sprite->setPath(path);
    files[path] = nlohmann::json{{"background", {c.r, c.g, c.b, c.a}}}.dump(2) + "\n";
    return sprite;
}

engine::RectTransform* place(engine::Scene& s, const std::string& name, Object* parent, Vec2 anchor, Vec2 position,
                             Vec2 size) {
    Object* o = s.createObject(name, parent);
    auto* r = o->addComponent<engine::RectTransform>();
    r->anchorMin = r->anchorMax = r->pivot = anchor;
    r->sizeDelta = size;
    r->setAnchoredPosition(position);
    return r;
}

engine::Image* panel(engine::Scene& s, const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
                     const Color& c, float radius) {
    auto* image = place(s, name, parent, anchor, position, size)->object().addComponent<engine::Image>();
    image->color = c;
    image->cornerRadius = radius;
    image->shadowSize = 12;
    return image;
}

engine::Text* label(engine::Scene& s, const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
                    const std::string& text, float fontSize, const Color& c = {1, 1, 1, 1}) {
    auto* t = place(s, name, parent, anchor, position, size)->object().addComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->bold = true;
    t->color = c;
    return t;
}

engine::EventBinding call(Object* controller, const std::string& operation) {
    return {controller, kController, operation, {}};
}

struct Faces {
    std::shared_ptr<engine::Sprite> lit, unlit, brakeOn, brakeOff;
};

// Speed read-out and the limit sign, top left.
void buildSpeedPanel(engine::Scene& s, Object* hud, SpeedController& c) {
    Object* p = &panel(s, "Speed Panel", hud, {0, 1}, {24, -24}, {330, 120}, kGlass, 22)->object();
    engine::Text* speed = label(s, "Speed", p, {0, 0.5f}, {18, 0}, {210, 80}, "0 km/h", 44);
    speed->alignment = engine::TextAnchor::MiddleLeft;
    speed->object().addComponent<engine::Tween>();
    // The controller colours the limit white (red when over it), so the sign's face is dark.
    engine::Image* sign = panel(s, "Speed Limit Sign", p, {1, 0.5f}, {-18, 0}, {88, 88}, kSignFace, 44);
    sign->outlineWidth = 9;
    sign->outlineColor = kSignRed;
    engine::Text* limit = label(s, "Speed Limit", &sign->object(), {0.5f, 0.5f}, {0, 0}, {80, 60}, "80", 34);
    limit->object().setTag("speed_limit_value");
    limit->object().addComponent<engine::Tween>();
    c._speed = speed;
    c._speedLimitText = limit;
}

// Throttle, forward and reverse, bottom right; brake, bottom left.
void buildControls(engine::Scene& s, Object* hud, Object* controller, SpeedController& c, const Faces& f) {
    Object* cab = &panel(s, "Cab Panel", hud, {1, 0}, {-24, 24}, {250, 330}, kGlass, 26)->object();
    auto* throttle = place(s, "Throttle", cab, {0, 0.5f}, {24, 16}, {64, 240})->object().addComponent<engine::Slider>();
    throttle->direction = engine::SliderDirection::BottomToTop;
    throttle->maxValue = 50;
    throttle->axis = "Throttle";
    throttle->axisSpeed = 0.25f;
    throttle->handleSize = 60;
    throttle->onValueChanged.push_back(call(controller, "OnValueChanged"));
    label(s, "Throttle Label", cab, {0, 0}, {8, 4}, {96, 26}, "THROTTLE", 14, kSoft);

    engine::Button* forward = roundButton(s, "Forward", cab, {1, 1}, {-24, -30}, 96, Icon::Forward, "Forward");
    forward->onClick.push_back(call(controller, "ForwardButton"));
    engine::Button* reverse = roundButton(s, "Reverse", cab, {1, 0}, {-24, 60}, 96, Icon::Reverse, "Reverse");
    reverse->onClick.push_back(call(controller, "ReverseButton"));
    label(s, "Forward Label", cab, {1, 1}, {-24, -128}, {96, 24}, "FWD", 16, kSoft);
    label(s, "Reverse Label", cab, {1, 0}, {-24, 30}, {96, 24}, "REV", 16, kSoft);

    engine::Button* brake = roundButton(s, "Brake", hud, {0, 0}, {36, 44}, 150, Icon::Brake, "Brake");
    brake->onPointerDown.push_back(call(controller, "PowerBreakbuttonDown"));
    brake->onPointerUp.push_back(call(controller, "PowerBreakbuttonUp"));
    label(s, "Brake Label", hud, {0, 0}, {36, 12}, {150, 28}, "BRAKE", 18);

    auto* forwardImage = forward->object().getComponent<engine::Image>();
    auto* reverseImage = reverse->object().getComponent<engine::Image>();
    auto* brakeImage = brake->object().getComponent<engine::Image>();
    forwardImage->sprite = f.lit;
    reverseImage->sprite = f.unlit;
    brakeImage->sprite = f.brakeOff;
    c._mySpeedSlider = throttle;
    c._forwardImage = forwardImage;
    c._reverseImage = reverseImage;
    c._breakImage = brakeImage;
    c._fwdON = f.lit;
    c._fwdOFF = f.unlit;
    c._breakOnImg = f.brakeOn;
    c._breakOffImg = f.brakeOff;
}

}  // namespace

engine::Button* roundButton(engine::Scene& s, const std::string& name, Object* parent, Vec2 anchor, Vec2 position,
                            float size, Icon icon, const std::string& action) {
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

CabObjects buildDrivingCab(engine::Scene& s, const CabInputs& in, std::map<std::string, std::string>& files) {
    CabObjects out;
    Faces f{face("ui/cab/direction-lit.sprite.json", kLit, files),
            face("ui/cab/direction-unlit.sprite.json", kUnlit, files),
            face("ui/cab/brake-held.sprite.json", kBrakeHeld, files),
            face("ui/cab/brake-free.sprite.json", kBrakeFree, files)};

    // Everything is filled in while inactive: the assembler builds the train the moment it wakes.
    Object* generation = s.createObject("Train Generation");
    generation->setActive(false);
    out.assembler = generation->addComponent<TrainGenerationAdvance>();
    out.assembler->_allEngineList = in.locomotives;
    out.assembler->_allCoachList = in.coachSets;
    for (auto* piece : in.startPieces) out.assembler->_CurrentTrackList.emplace_back(piece);

    Object* controller = s.createObject("Speed Controller");
    controller->setActive(false);
    out.controller = controller->addComponent<SpeedController>();
    for (Object* route : in.routes) out.controller->_allJourneyTrackObject.emplace_back(route);

    out.hud = s.createObject("Cab HUD");
    out.hud->setActive(false);
    out.hud->addComponent<engine::Canvas>();
    buildSpeedPanel(s, out.hud, *out.controller);
    buildControls(s, out.hud, controller, *out.controller, f);
    out.turningControl = buildTurningControl(s, out.hud).slider;

    generation->setActive(true);
    controller->setActive(true);
    out.hud->setActive(true);
    return out;
}

}  // namespace railcab::world
