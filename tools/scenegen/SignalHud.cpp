/*
 * Adds a red and a green signal lamp, their frame and a stop message to an existing row of the
 * driving HUD. addSignalHud looks up that row and the level's controller and passes both to
 * buildSignalHud, which creates everything hidden and hands the controller its references. The row
 * must already hold exactly three children, because the order of creation fixes the places of the
 * new ones.
 */
#include "tools/scenegen/SignalHud.h"

#include <stdexcept>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "game/level/GameController.h"
#include "tools/scenegen/HudKit.h"
#include "tools/scenegen/SceneKit.h"

namespace railcab::world {
namespace {

using engine::Color;
using engine::Object;

const Color kFrame{0.04f, 0.05f, 0.07f, 0.92f};
const Color kRedLamp{0.95f, 0.16f, 0.12f, 1};
const Color kGreenLamp{0.2f, 0.9f, 0.35f, 1};
const Color kStopMessage{0.55f, 0.1f, 0.08f, 0.94f};

// With an offset of 36 each lamp spans 7 to 65 units from the middle, which leaves 14 between the
// lamps and 10 to the edge of the 150-wide frame.
constexpr float kLampSize = 58;    // canvas units
constexpr float kLampOffset = 36;  // from the frame's middle

// A round lamp, dark until lit, with the pulse that draws the eye to it.
engine::Image* lamp(engine::Scene& s, const std::string& name, Object* row, float x, const Color& c, const char* tag) {
    engine::Image* l = hud::panel(s, name, row, {0.5f, 0.5f}, {x, 0}, {kLampSize, kLampSize}, c, kLampSize / 2);
    l->gloss = true;
    l->outlineWidth = 3;
    l->outlineColor = {0, 0, 0, 0.6f};
    l->raycastTarget = false;
    // Only the image is switched off; the object stays active, unlike the stop message, whose
    // whole object is inactive.
    l->setEnabled(false);
    l->object().setTag(tag);
    auto* pulse = l->object().addComponent<engine::Tween>();
    pulse->to = 1.2f;
    pulse->duration = 0.45f;
    return l;
}

}  // namespace

SignalHudObjects buildSignalHud(engine::Scene& s, Object& arrows, GameController* controller) {
    // With three children present the stop message lands at index 3. A second call on the same row
    // finds seven and throws.
    if (arrows.childCount() != 3) throw std::runtime_error("the turn arrows' row must hold the arrows and the track-change message");
    SignalHudObjects out;
    engine::Image* message = hud::panel(s, "Stop Train Message", &arrows, {0.5f, 1}, {0, 70}, {432, 52}, kStopMessage, 16);
    message->raycastTarget = false;
    message->object().getComponent<engine::RectTransform>()->pivot = {0.5f, 0};  // above the track-change message
    hud::label(s, "Stop Train Text", &message->object(), {0.5f, 0.5f}, {0, 0}, {412, 44}, "Red signal! Stop and wait", 20);
    message->object().setActive(false);
    out.stopMessage = &message->object();

    engine::Image* frame = hud::panel(s, "Signal Frame", &arrows, {0.5f, 0.5f}, {0, 0}, {150, 84}, kFrame, 26);
    frame->outlineWidth = 2;
    frame->outlineColor = {1, 1, 1, 0.35f};
    frame->raycastTarget = false;
    frame->setEnabled(false);
    frame->object().setTag("signal");
    out.frame = &frame->object();
    engine::Image* red = lamp(s, "Signal Red Lamp", &arrows, -kLampOffset, kRedLamp, "redlight");
    engine::Image* green = lamp(s, "Signal Green Lamp", &arrows, kLampOffset, kGreenLamp, "greenlight");
    out.red = &red->object();
    out.green = &green->object();
    if (controller) {
        controller->_baseImageSiganl = frame;
        controller->_redImageSiganl = red;
        controller->_greenImageSiganl = green;
        controller->stopMsg = out.stopMessage;
    }
    return out;
}

void addSignalHud(engine::Scene& scene, const CabObjects& cab) {
    Object* arrows = nullptr;
    // Looks at direct children only. A cab without a gameplay panel gives an empty list and ends
    // in the exception below.
    for (Object* child : cab.gameplayPanel ? cab.gameplayPanel->children() : std::vector<Object*>{})
        if (child->name() == "Turn Arrows") arrows = child;
    if (!arrows) throw std::runtime_error("the signal's HUD needs the cab's turn arrows");
    // The holder is created if absent, but no GameController is added to it, so the component must
    // already be there for the lamps to be wired.
    Object* holder = findOrPlace(scene, findOrPlace(scene, nullptr, "Level Controllers"), "GameController");
    buildSignalHud(scene, *arrows, holder->getComponent<GameController>());
}

}  // namespace railcab::world
