/*
 * Builds the driving HUD together with the train assembler and the SpeedController it works with.
 * Widget events go to the controller as named operations, and the controller holds pointers back
 * to the texts, images and slider so that it can update them. The three root objects are created
 * inactive, filled and cross-wired, and then switched on. The button faces are sprites whose files
 * are collected in the caller's map.
 */
#include "tools/scenegen/DrivingHud.h"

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
#include "tools/scenegen/HudKit.h"
#include "tools/scenegen/TurningControl.h"

namespace railcab::world {
namespace {

using engine::Color;
using engine::Icon;
using engine::Object;
using engine::Vec2;
using hud::label;
using hud::panel;
using hud::roundButton;

const Color kBrakeHeld{0.9f, 0.2f, 0.18f, 1};
const Color kBrakeFree{0.55f, 0.16f, 0.15f, 0.95f};
const Color kSignRed{0.9f, 0.2f, 0.18f, 1};
const Color kSignFace{0.1f, 0.12f, 0.16f, 1};

// Binds a widget event to an operation given as text, so the compiler cannot catch a misspelling.
// Names such as "PowerBreakbuttonDown" must keep the exact spelling SpeedController uses.
engine::EventBinding call(Object* controller, const std::string& operation) {
    return hud::call(controller, "SpeedController", operation);
}

// The button faces, shared between the images that show them first and the controller that swaps
// them. Forward and reverse use the same lit and unlit pair.
struct Faces {
    std::shared_ptr<engine::Sprite> lit, unlit, brakeOn, brakeOff;
};

// Speed read-out and the limit sign, top left.
// The read-out's box leaves room for the widest value it shows ("888 km/h") beside the sign.
void buildSpeedPanel(engine::Scene& s, Object* parent, SpeedController& c) {
    Object* p = &panel(s, "Speed Panel", parent, {0, 1}, {24, -24}, {340, 120}, hud::kGlass, 22)->object();
    // The text spans 16 to 230 across the 340 wide panel and the sign starts at 340 - 18 - 88 =
    // 234, which leaves a gap of 4. Widening either one makes them overlap.
    engine::Text* speed = label(s, "Speed", p, {0, 0.5f}, {16, 0}, {214, 80}, "0 km/h", 40);
    speed->alignment = engine::TextAnchor::MiddleLeft;
    speed->object().addComponent<engine::Tween>();
    // The controller colours the limit white (red when over it), so the sign's face is dark.
    engine::Image* sign = panel(s, "Speed Limit Sign", p, {1, 0.5f}, {-18, 0}, {88, 88}, kSignFace, 44);
    // The corner radius of 44 is half the side of 88, which turns the panel into a disc. Change
    // both together.
    sign->outlineWidth = 9;
    sign->outlineColor = kSignRed;
    // The signs write the limit with its unit ("120 km/h"), which wraps to two lines inside the disc.
    engine::Text* limit = label(s, "Speed Limit", &sign->object(), {0.5f, 0.5f}, {0, 0}, {74, 66}, "80 km/h", 22);
    limit->object().setTag("speed_limit_value");
    limit->object().addComponent<engine::Tween>();
    c._speed = speed;
    c._speedLimitText = limit;
}

// Throttle, forward and reverse, bottom right; brake, bottom left.
void buildControls(engine::Scene& s, Object* parent, Object* controller, SpeedController& c, const Faces& f) {
    Object* cab = &panel(s, "Cab Panel", parent, {1, 0}, {-24, 24}, {250, 330}, hud::kGlass, 26)->object();
    // Centred 16 above the middle of the 330 high panel, the slider covers heights 61 to 301,
    // clear of its label at 4 to 30.
    auto* throttle = hud::rect(s, "Throttle", cab, {0, 0.5f}, {24, 16}, {64, 240})->object().addComponent<engine::Slider>();
    throttle->direction = engine::SliderDirection::BottomToTop;
    throttle->maxValue = 50;
    throttle->axis = "Throttle";
    throttle->axisSpeed = 0.25f;
    throttle->handleSize = 60;
    throttle->onValueChanged.push_back(call(controller, "OnValueChanged"));
    label(s, "Throttle Label", cab, {0, 0}, {8, 4}, {96, 26}, "THROTTLE", 14, hud::kSoft);

    engine::Button* forward = roundButton(s, "Forward", cab, {1, 1}, {-24, -30}, 96, Icon::Forward, "Forward");
    forward->onClick.push_back(call(controller, "ForwardButton"));
    engine::Button* reverse = roundButton(s, "Reverse", cab, {1, 0}, {-24, 60}, 96, Icon::Reverse, "Reverse");
    reverse->onClick.push_back(call(controller, "ReverseButton"));
    label(s, "Forward Label", cab, {1, 1}, {-24, -128}, {96, 24}, "FWD", 16, hud::kSoft);
    label(s, "Reverse Label", cab, {1, 0}, {-24, 30}, {96, 24}, "REV", 16, hud::kSoft);

    engine::Button* brake = roundButton(s, "Brake", parent, {0, 0}, {36, 44}, 150, Icon::Brake, "Brake");
    // Braking lasts as long as the button is held, so press and release are bound separately; a
    // click binding would report only one moment.
    brake->onPointerDown.push_back(call(controller, "PowerBreakbuttonDown"));
    brake->onPointerUp.push_back(call(controller, "PowerBreakbuttonUp"));
    label(s, "Brake Label", parent, {0, 0}, {36, 12}, {150, 28}, "BRAKE", 18);

    // The pointers are used unchecked just below, so roundButton has to put the Image on the
    // button's own object, not on a child.
    auto* forwardImage = forward->object().getComponent<engine::Image>();
    auto* reverseImage = reverse->object().getComponent<engine::Image>();
    auto* brakeImage = brake->object().getComponent<engine::Image>();
    // The opening state is forward selected and brake released.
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

CabObjects buildDrivingCab(engine::Scene& s, const CabInputs& in, std::map<std::string, std::string>& files) {
    CabObjects out;
    // The initialisers follow the field order of Faces: lit, unlit, brakeOn, brakeOff. All four
    // have the same type, so a swapped pair would still compile.
    Faces f{hud::face("ui/cab/direction-lit.sprite.json", hud::kLit, files),
            hud::face("ui/cab/direction-unlit.sprite.json", hud::kUnlit, files),
            hud::face("ui/cab/brake-held.sprite.json", kBrakeHeld, files),
            hud::face("ui/cab/brake-free.sprite.json", kBrakeFree, files)};

    // Everything is filled in while inactive: the assembler builds the train the moment it wakes.
    Object* generation = s.createObject("Train Generation");
    generation->setActive(false);
    out.assembler = generation->addComponent<TrainGenerationAdvance>();
    out.assembler->_allEngineList = in.locomotives;
    out.assembler->_allCoachList = in.coachSets;
    // Order matters: entry i must be the start piece on routes[i], because both lists are read by
    // route index.
    for (auto* piece : in.startPieces) out.assembler->_CurrentTrackList.emplace_back(piece);

    Object* controller = s.createObject("Speed Controller");
    controller->setActive(false);
    // Created before the HUD, since the panels below store their widgets in this component and
    // bind their events to its object.
    out.controller = controller->addComponent<SpeedController>();
    for (Object* route : in.routes) out.controller->_allJourneyTrackObject.emplace_back(route);

    out.hud = s.createObject("Cab HUD");
    out.hud->setActive(false);
    out.hud->addComponent<engine::Canvas>();
    // Every control of the drive sits on the gameplay panel, which the level controller hides behind its
    // other panels (pause, crash, completion).
    out.gameplayPanel = &hud::fill(s, "Gameplay Panel", out.hud)->object();
    buildSpeedPanel(s, out.gameplayPanel, *out.controller);
    buildControls(s, out.gameplayPanel, controller, *out.controller, f);
    // This slider is not handed to SpeedController; it is only returned, for the caller to
    // connect.
    out.turningControl = buildTurningControl(s, out.gameplayPanel).slider;

    // Activation comes last, when the lists and widget pointers are all set. Waking the assembler
    // any earlier would have it build from incomplete lists.
    generation->setActive(true);
    controller->setActive(true);
    out.hud->setActive(true);
    return out;
}

}  // namespace railcab::world
