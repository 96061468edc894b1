/*
 * Builds the level's HUD and panels into a generated scene and wires them to the level's
 * behaviours. addLevel places or reuses the controller objects and calls buildLevelHud, which
 * makes the shared faces first and then runs one builder per part. The builders store what they
 * make in GameController's fields, or in LevelHud for the timer, the wallet and the caller.
 * Presses travel the other way, as bindings that name a GameController operation in text. Sprite
 * and animator texts collect in one map, which addLevel passes to the sink once the HUD is
 * complete.
 */
#include "tools/scenegen/LevelPanels.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "game/data/CoinManager.h"
#include "game/data/LoadingScreenData.h"
#include "game/driving/SpeedController.h"
#include "game/level/GameController.h"
#include "game/level/LevelTimer.h"
#include "game/presentation/SoundManager.h"
#include "tools/scenegen/HudKit.h"

namespace railcab::world {
namespace {

using engine::Color;
using engine::Icon;
using engine::Object;
using engine::TextAnchor;
using engine::Vec2;
using hud::label;
using hud::panel;

// The component name that every binding made by call() carries.
constexpr const char* kController = "GameController";
constexpr const char* kLoadingAnimator = "ui/level/loading.animator.json";

// The strip's cells, left to right, in canvas units. Each value box holds the widest value it can show at
// kStripValueSize: the clock to "999 : 59", XP to six digits, the balance to the largest coin count
// ("2147483647"), the next stop to "9999 km".
constexpr float kStripWidth = 520, kStripHeight = 78;
// The four widths add up to kStripWidth: 130 + 96 + 166 + 128 = 520. Widening one cell means
// widening the strip or narrowing another.
constexpr float kTimeCell = 130, kXpCell = 96, kCoinCell = 166, kStopCell = 128;
constexpr float kStripValueSize = 22;

// Faces of the level's buttons and indicators.
struct Faces {
    // Shared pointers, because one face serves several places: soundOn, for instance, is the first
    // symbol of both volume rows and also the controller's "on" face.
    std::shared_ptr<engine::Sprite> tabOn, tabOff, soundOn, soundOff, pantographUp, pantographDown;
};

// The faces fill the struct by position, so this list must keep the order in which Faces declares
// its members.
Faces makeFaces(std::map<std::string, std::string>& files) {
    const Color dim{0.55f, 0.6f, 0.68f, 1};
    return {hud::face("ui/level/tab-selected.sprite.json", hud::kAction, files),
            hud::face("ui/level/tab-unselected.sprite.json", hud::kUnlit, files),
            hud::face("ui/level/sound-on.sprite.json", {0, 0, 0, 0}, files, Icon::Sound),
            hud::face("ui/level/sound-off.sprite.json", {0, 0, 0, 0}, files, Icon::SoundOff, dim),
            hud::face("ui/level/pantograph-up.sprite.json", hud::kLit, files, Icon::Pantograph),
            hud::face("ui/level/pantograph-down.sprite.json", hud::kUnlit, files, Icon::Pantograph, dim)};
}

// The operation is plain text that the compiler does not check, so renaming a GameController
// handler means changing its string here as well.
engine::EventBinding call(Object* controller, const std::string& operation) {
    return hud::call(controller, kController, operation);
}

// ---- the strip ----

engine::Text* stripCell(engine::Scene& s, Object* strip, const std::string& name, float x, float width,
                        const std::string& caption, const std::string& value, const Color& c, engine::Text** captionText) {
    // The caption is handed out only on request. The clock asks for it, because the timer takes
    // that caption as its allotted-time text.
    engine::Text* cap = label(s, name + " Caption", strip, {0, 1}, {x, -9}, {width, 18}, caption, 13, hud::kSoft);
    if (captionText) *captionText = cap;
    return label(s, name, strip, {0, 1}, {x, -30}, {width, 40}, value, kStripValueSize, c);
}

void buildStrip(engine::Scene& s, Object* parent, LevelHud& out) {
    Object* strip = &panel(s, "Level Strip", parent, {0.5f, 1}, {0, -20}, {kStripWidth, kStripHeight}, hud::kGlass, 22)
                         ->object();
    // x is the left edge of the next cell and advances by the width just used: the cells start at
    // 0, 130, 226 and 392.
    float x = 0;
    out.clock = stripCell(s, strip, "Clock", x, kTimeCell, "TIME", "00 : 00", {1, 1, 1, 1}, &out.timeLimit);
    x += kTimeCell;
    out.xp = stripCell(s, strip, "XP", x, kXpCell, "XP", "0", {1, 1, 1, 1}, nullptr);
    x += kXpCell;
    out.coins = stripCell(s, strip, "Coins", x, kCoinCell, "COINS", "0", hud::kAccent, nullptr);
    x += kCoinCell;
    out.nextStop = stripCell(s, strip, "Next Stop", x, kStopCell, "NEXT STOP", "0 km", {1, 1, 1, 1}, nullptr);
}

// ---- buttons on the drive ----

void buildPantograph(engine::Scene& s, const CabObjects& cab, GameController& c, const Faces& f) {
    Object* controller = &c.object();
    // The indicator, on the gameplay panel where the button stood.
    engine::Image* indicator = panel(s, "Pantograph Indicator", cab.gameplayPanel, {1, 0}, {-40, 386}, {64, 64},
                                     {1, 1, 1, 1}, 32);
    // The indicator starts with the lowered face; the raised one goes to the controller as
    // _openedPantoImage, along with the image to put it on.
    indicator->sprite = f.pantographDown;
    indicator->iconPadding = 0.2f;
    indicator->raycastTarget = false;
    // The button stands outside the gameplay panel, which stays hidden until the pantograph is up.
    engine::Button* button = hud::roundButton(s, "Pantograph Button", cab.hud, {1, 0}, {-24, 370}, 96, Icon::Pantograph,
                                              "Pantograph");
    button->object().getComponent<engine::Image>()->color = hud::kAction;
    button->onClick.push_back(call(controller, "PantoOffPlayPanelOn"));
    auto* pulse = button->object().addComponent<engine::Tween>();
    pulse->to = 1.12f;
    pulse->duration = 0.5f;
    // As a child of the button, the hint appears and disappears with it. It starts 262 units left
    // of the button's left edge and is 250 wide, which leaves a gap of 12.
    engine::Text* hint = label(s, "Pantograph Hint", &button->object(), {0, 0.5f}, {-262, 0}, {250, 44},
                               "Raise the pantograph", 20);
    hint->alignment = TextAnchor::MiddleRight;
    c._pantoButton = &button->object();
    c._offPantoImage = indicator;
    c._openedPantoImage = f.pantographUp;
}

void buildPopUp(engine::Scene& s, Object* parent, LevelHud& out) {
    engine::Image* popUp = panel(s, "Station Pop-Up", parent, {0.5f, 0.5f}, {0, 490}, {600, 84}, hud::kSheet, 24);
    popUp->outlineWidth = 3;
    popUp->outlineColor = hud::kAccent;
    popUp->raycastTarget = false;
    popUp->object().setTag("stationapproach");
    // The message has to stay the pop-up's first child, because LevelHud promises its text at
    // child 0. Add further children after it.
    label(s, "Station Message", &popUp->object(), {0.5f, 0.5f}, {0, 0}, {570, 70}, "", 30);
    out.popUp = &popUp->object();
}

// ---- panels ----

// A panel over the whole screen (dimming the view and catching every press) with a card in its centre.
Object* modal(engine::Scene& s, Object* canvas, const std::string& name, Vec2 cardSize, const std::string& title,
              const Color& titleColour, Object** card) {
    // The backdrop belongs to the outer object and the card is its child, so activating or
    // deactivating the returned object affects both. Callers add their content to the card.
    engine::Image* backdrop = hud::fill(s, name, canvas)->object().addComponent<engine::Image>();
    backdrop->color = {0, 0, 0, 0.45f};
    Object* panelObject = &backdrop->object();
    engine::Image* face = panel(s, name + " Card", panelObject, {0.5f, 0.5f}, {0, 0}, cardSize, hud::kSheet, 30);
    face->outlineWidth = 2;
    face->outlineColor = {1, 1, 1, 0.18f};
    *card = &face->object();
    label(s, name + " Title", *card, {0.5f, 1}, {0, -26}, {cardSize.x - 40, 56}, title, 40, titleColour);
    // Every modal starts hidden. The builders go on adding children to the card after this, while
    // the panel is already inactive.
    panelObject->setActive(false);
    return panelObject;
}

engine::Button* button(engine::Scene& s, Object* parent, const std::string& name, Vec2 position, Vec2 size, Icon icon,
                       const std::string& caption, const Color& c, std::initializer_list<engine::EventBinding> calls,
                       const std::string& action = "") {
    engine::Button* b = hud::wideButton(s, name, parent, {0.5f, 0.5f}, position, size, icon, caption, c, action);
    // Replaces the button's call list with the given calls in their given order; an empty list
    // leaves the button without any.
    b->onClick.assign(calls.begin(), calls.end());
    return b;
}

// Retry reloads the journey behind its loading screen; home goes back to the menu.
void exits(engine::Scene& s, Object* card, const std::string& prefix, Object* controller, float y) {
    button(s, card, prefix + " Retry", {-110, y}, {200, 76}, Icon::Retry, "RETRY", hud::kAction,
           {call(controller, "LoadingScreenFillData"), call(controller, "PauseRetry")});
    button(s, card, prefix + " Home", {110, y}, {200, 76}, Icon::Home, "HOME", hud::kUnlit,
           {call(controller, "LoadingScreenFillDataGoToHome"), call(controller, "PauseHomeALL")});
}

// One volume setting of the pause panel: its speaker symbol and slider, shown while its tab is selected.
void volumeRow(engine::Scene& s, Object* card, const std::string& name, Object* controller, const std::string& changed,
               const Faces& f, engine::Ref<engine::Object>& slider, engine::Ref<engine::Object>& symbol) {
    // The sound and music rows use the same coordinates, so they lie on top of each other. The
    // controller receives the slider and symbol of each through the two references and needs both
    // to show one row at a time.
    engine::Image* speaker = panel(s, name + " Symbol", card, {0.5f, 0.5f}, {-214, 34}, {56, 56}, {0, 0, 0, 0}, 0);
    speaker->shadowSize = 0;
    speaker->sprite = f.soundOn;
    speaker->raycastTarget = false;
    // The speaker ends at -186 and the slider begins at -160 (30 less half of 380), so they do not
    // touch.
    auto* bar = hud::rect(s, name + " Slider", card, {0.5f, 0.5f}, {30, 34}, {380, 40})->object().addComponent<engine::Slider>();
    bar->maxValue = 1;
    bar->handleSize = 40;
    bar->onValueChanged.push_back(call(controller, changed));
    slider = &bar->object();
    symbol = &speaker->object();
}

void buildPause(engine::Scene& s, Object* canvas, GameController& c, const Faces& f) {
    Object* controller = &c.object();
    Object* card = nullptr;
    c._pausePanel = modal(s, canvas, "Pause Panel", {580, 500}, "PAUSED", {1, 1, 1, 1}, &card);
    // The tabs' first colours match the faces tabOn and tabOff: sound starts in the selected
    // colour, music in the unselected one. Changing which tab is selected first means swapping
    // these.
    engine::Button* sound = button(s, card, "Sound Tab", {-100, 124}, {184, 56}, Icon::Sound, "SOUND", hud::kAction,
                                   {call(controller, "SoundButton")});
    engine::Button* music = button(s, card, "Music Tab", {100, 124}, {184, 56}, Icon::Music, "MUSIC", hud::kUnlit,
                                   {call(controller, "MusicButton")});
    c._soundRadioButton = sound->object().getComponent<engine::Image>();
    c._musicRadionButton = music->object().getComponent<engine::Image>();
    c._radioButtonSelect = f.tabOn;
    c._radioButtonDeselect = f.tabOff;
    c.SoundSymboleON = f.soundOn;
    c.soundSymboleOff = f.soundOff;
    volumeRow(s, card, "Sound", controller, "OnValueChangedOfSoundSlider", f, c._soundSlider, c._soundSymbole);
    volumeRow(s, card, "Music", controller, "OnValueChangedOfMusicSlider", f, c._musicSlider, c._musicSymbole);
    // Resume carries the same action name, "Pause", as the pause button on the drive.
    button(s, card, "Resume", {0, -68}, {320, 80}, Icon::Play, "RESUME", hud::kLit,
           {call(controller, "ResumeGameAfterPause")}, "Pause");
    exits(s, card, "Pause", controller, -170);
}

void buildCrash(engine::Scene& s, Object* canvas, GameController& c) {
    Object* controller = &c.object();
    Object* card = nullptr;
    c._crashPanel = modal(s, canvas, "Crash Panel", {600, 460}, "CRASHED!", hud::kDanger, &card);
    label(s, "Crash Message", card, {0.5f, 0.5f}, {0, 118}, {540, 40}, "Your train has crashed.", 24, hud::kSoft);
    // The vertical places are packed: this button covers -20 to 68, the note below it -57 to -27,
    // and the exits begin at -112. Making one taller means moving its neighbours.
    button(s, card, "Continue", {0, 24}, {400, 88}, Icon::Play, "CONTINUE", {0.85f, 0.52f, 0.08f, 1},
           {call(controller, "watchcontinuegame")});
    label(s, "Continue Note", card, {0.5f, 0.5f}, {0, -42}, {540, 30}, "Watch a video for a second chance", 18, hud::kSoft);
    exits(s, card, "Crash", controller, -150);
}

void buildTimeOut(engine::Scene& s, Object* canvas, GameController& c) {
    Object* controller = &c.object();
    Object* card = nullptr;
    // Unlike a crash, running out of time offers no way to continue, so the card holds only a
    // message and the exits.
    c._timeOutPanel = modal(s, canvas, "Time Out Panel", {580, 380}, "TIME UP!", hud::kAccent, &card);
    label(s, "Time Out Message", card, {0.5f, 0.5f}, {0, 40}, {520, 80}, "The journey's time has run out.", 24, hud::kSoft);
    exits(s, card, "Time Out", controller, -100);
}

// A completion line: the caption on the left, its value on the right.
engine::Text* resultRow(engine::Scene& s, Object* card, const std::string& name, float y, const std::string& caption,
                        const Color& valueColour) {
    // Caption and value are both 240 wide and centred at -120 and 120, so they meet at the card's
    // middle and align to its outer sides. The value starts empty and is returned for the
    // controller to fill.
    engine::Text* cap = label(s, name + " Caption", card, {0.5f, 0.5f}, {-120, y}, {240, 44}, caption, 24, hud::kSoft);
    cap->alignment = TextAnchor::MiddleLeft;
    engine::Text* value = label(s, name, card, {0.5f, 0.5f}, {120, y}, {240, 44}, "", 28, valueColour);
    value->alignment = TextAnchor::MiddleRight;
    return value;
}

void buildComplete(engine::Scene& s, Object* canvas, GameController& c) {
    Object* controller = &c.object();
    Object* card = nullptr;
    c._completePanel = modal(s, canvas, "Complete Panel", {640, 580}, "JOURNEY COMPLETED!", hud::kAccent, &card);
    // The rows are 52 apart and 44 high, which leaves 8 between them; a fifth row at -40 would run
    // into the button below, whose top is at -50.
    c._distanceCovered = resultRow(s, card, "Distance", 168, "Distance", {1, 1, 1, 1});
    c._usedTime = resultRow(s, card, "Used Time", 116, "Time", {1, 1, 1, 1});
    c._earnedXP = resultRow(s, card, "Earned XP", 64, "XP earned", {1, 1, 1, 1});
    c._getRewarded = resultRow(s, card, "Reward", 12, "Reward (coins)", hud::kAccent);
    // Doubling the reward is offered by watching a video; the adverts' offer shows the button (AdvertPieces).
    engine::Button* doubled = button(s, card, "Double Coins", {0, -84}, {320, 68}, Icon::Coin, "DOUBLE COINS",
                                     {0.85f, 0.52f, 0.08f, 1}, {});
    doubled->object().setActive(false);
    // The place comes from GameController's own constant, so a change there moves the button here
    // too. The next journey fills the loading screen with the same call as going home, not with
    // the one for a retry.
    engine::Button* next = button(s, card, "Next Journey", {GameController::kNextButtonPlace.x, GameController::kNextButtonPlace.y},
                                  {270, 84}, Icon::Next, "NEXT JOURNEY", hud::kLit,
                                  {call(controller, "LoadingScreenFillDataGoToHome"), call(controller, "LoadNextJourney")});
    engine::Button* home = hud::roundButton(s, "Complete Home", card, {0.5f, 0.5f}, {-232, -212}, 84, Icon::Home, "");
    home->object().getComponent<engine::Image>()->color = hud::kUnlit;
    // Home and retry repeat the call pairs of exits() on round buttons, so a change to either
    // sequence has to be made in both places.
    home->onClick = {call(controller, "LoadingScreenFillDataGoToHome"), call(controller, "PauseHomeALL")};
    engine::Button* retry = hud::roundButton(s, "Complete Retry", card, {0.5f, 0.5f}, {232, -212}, 84, Icon::Retry, "");
    retry->object().getComponent<engine::Image>()->color = hud::kAction;
    retry->onClick = {call(controller, "LoadingScreenFillData"), call(controller, "PauseRetry")};
    c.DoubleCoinButton = &doubled->object();
    c.NextButton = &next->object();
    c.HomeButton = &home->object();
}

// ---- the loading screen ----

std::string loadingAnimator() {
    using Json = nlohmann::json;
    // One key at time 0 keeps a state's scale constant: scale(1) gives the key [0, [1, 1, 1]].
    auto scale = [](float v) { return Json{{"property", "localScale"}, {"keys", {{0, {v, v, v}}}}}; };
    // A single bool drives the screen: bgFade set takes Hidden to Shown, and bgFade cleared takes
    // any state back to Hidden. The parameter name must be the same in the declaration and in both
    // conditions.
    Json doc = {{"parameters", {{{"name", "bgFade"}, {"type", "bool"}}}},
                {"defaultState", "Hidden"},
                {"states", {{{"name", "Hidden"}, {"tracks", {scale(0)}}}, {{"name", "Shown"}, {"tracks", {scale(1)}}}}},
                {"transitions", {{{"from", "Hidden"}, {"to", "Shown"}, {"conditions", {{{"parameter", "bgFade"}, {"mode", "if"}}}}},
                                 {{"from", "any"}, {"to", "Hidden"}, {"conditions", {{{"parameter", "bgFade"}, {"mode", "ifNot"}}}}}}}};
    return doc.dump(2) + "\n";
}

void buildLoadingScreen(engine::Scene& s, Object* canvas, GameController& c, std::map<std::string, std::string>& files) {
    engine::Image* sheet = hud::fill(s, "Loading Screen", canvas)->object().addComponent<engine::Image>();
    sheet->color = {0.04f, 0.06f, 0.1f, 1};
    Object* screen = &sheet->object();
    // The modals are deactivated, but this object stays active at zero scale, because the animator
    // that has to reveal it sits on the object itself.
    screen->setLocalScale(engine::Vec3(0));  // until the animator shows it
    files[kLoadingAnimator] = loadingAnimator();
    std::string error;
    // The controller is loaded from the very text that goes into the files, so a malformed
    // document stops the generation here instead of reaching the sink.
    auto controller = engine::loadAnimatorControllerText(files[kLoadingAnimator], kLoadingAnimator, error);
    if (!controller) throw std::runtime_error("the loading screen's animator: " + error);
    auto* animator = screen->addComponent<engine::Animator>();
    animator->controller = controller;
    // Unscaled time lets the screen appear even when the game's time scale is zero.
    animator->unscaledTime = true;

    c._loadingTrainName = label(s, "Loading Train", screen, {0.5f, 0.5f}, {0, 150}, {900, 56}, "", 40, hud::kAccent);
    // The names cover -490 to -90 and 90 to 490, and the middle text -80 to 80, so a gap of 10
    // separates them.
    c._loadingSourceName = label(s, "Loading Source", screen, {0.5f, 0.5f}, {-290, 60}, {400, 50}, "", 34);
    c._loadingMidStation = label(s, "Loading Middle", screen, {0.5f, 0.5f}, {0, 60}, {160, 50}, "", 34, hud::kSoft);
    c._loadingDestinationName = label(s, "Loading Destination", screen, {0.5f, 0.5f}, {290, 60}, {400, 50}, "", 34);
    c._tips = label(s, "Loading Tip", screen, {0.5f, 0.5f}, {0, -50}, {900, 90}, "", 22, hud::kSoft);
    panel(s, "Loading Bar", screen, {0.5f, 0.5f}, {0, -170}, {720, 22}, {1, 1, 1, 0.16f}, 11)->shadowSize = 0;
    // The fill has exactly the bar's place and size, so a fillAmount of 0.25 covers 180 of its 720
    // units. Resize the two together.
    engine::Image* fillBar = panel(s, "Loading Fill", screen, {0.5f, 0.5f}, {0, -170}, {720, 22}, hud::kAction, 11);
    fillBar->shadowSize = 0;
    fillBar->fillMethod = engine::FillMethod::Horizontal;
    fillBar->fillAmount = 0;
    c._fillImage = fillBar;
    c._percentageLoadingTxt = label(s, "Loading Percentage", screen, {0.5f, 0.5f}, {0, -212}, {200, 40}, "0%", 24);
    // This field holds the animator, not a flag; the bool of the same name is the parameter inside
    // it.
    c.bgFade = animator;
}

// ---- the level's objects ----

template <class T>
T* componentOn(Object& o) {
    if (T* t = o.getComponent<T>()) return t;
    return o.addComponent<T>();
}

// Sets up a single burst that waits to be started. Each particle swells from 2.5 to 8 while its
// colour goes from opaque orange to fully transparent grey. On a reused particle system these
// values replace the old ones, and settings not named here stay as they were.
void blast(Object& o) {
    auto* p = componentOn<engine::ParticleSystem>(o);
    p->playOnAwake = false;
    p->looping = false;
    p->burstCount = 140;
    p->lifetime = 1.8f;
    p->speed = 10;
    p->startSize = 2.5f;
    p->endSize = 8;
    p->startColor = {1, 0.62f, 0.2f, 1};
    p->endColor = {0.22f, 0.2f, 0.2f, 0};
    p->gravity = 1.5f;  // the smoke rises
    p->drag = 1.8f;
    p->spreadAngle = 180;
}

}  // namespace

LevelHud buildLevelHud(engine::Scene& s, const CabObjects& cab, GameController& c, LevelTimer& timer,
                       std::map<std::string, std::string>& files) {
    // Checked before anything is built, so a missing cab part leaves no half-made HUD or files.
    if (!cab.hud || !cab.gameplayPanel || !cab.controller) throw std::runtime_error("the level needs the cab's HUD");
    Faces f = makeFaces(files);
    LevelHud out;
    // The strip, the pause button and the pop-up go under the gameplay panel and hide with it. The
    // panels and the loading screen go under the HUD itself, so they can show while the gameplay
    // panel is hidden.
    buildStrip(s, cab.gameplayPanel, out);
    engine::Button* pause = hud::roundButton(s, "Pause Button", cab.gameplayPanel, {1, 1}, {-24, -24}, 80, Icon::Pause, "Pause");
    pause->object().getComponent<engine::Image>()->color = hud::kUnlit;
    pause->onClick.push_back(call(&c.object(), "GamePauseButton"));
    out.pauseButton = &pause->object();
    buildPopUp(s, cab.gameplayPanel, out);
    buildPantograph(s, cab, c, f);
    buildPause(s, cab.hud, c, f);
    buildCrash(s, cab.hud, c);
    buildTimeOut(s, cab.hud, c);
    buildComplete(s, cab.hud, c);
    buildLoadingScreen(s, cab.hud, c, files);

    c._gamePlayPanel = cab.gameplayPanel;
    // The controller gets the cab's existing slider and speed controller; nothing new is made for
    // them here.
    c._speedSlider = cab.controller->_mySpeedSlider;
    c.SpeedController = cab.controller;
    c._leveltimer = &timer;
    // The timer takes four of the strip's texts. The coin text is left in the result for the
    // wallet.
    timer._LevelShowTimeValue = out.clock;
    timer._LevelShowXPValue = out.xp;
    timer._levelShowNextStop = out.nextStop;
    timer._levelShowAllottedTime = out.timeLimit;
    return out;
}

void addLevel(engine::Scene& scene, const CabObjects& cab, AssetSink& sink) {
    Object* root = findOrPlace(scene, nullptr, "Level Controllers");
    Object* controller = findOrPlace(scene, root, "GameController");
    Object* timerObject = findOrPlace(scene, root, "Level Time and XP");
    // The named objects are found before they are made, so a scene that already has its
    // controllers keeps them and gains only the missing components.
    componentOn<SoundManager>(*findOrPlace(scene, root, "Sound Manager All Sources"));
    blast(*findOrPlace(scene, root, "blast_particle"));
    auto& c = *componentOn<GameController>(*controller);
    auto& timer = *componentOn<LevelTimer>(*timerObject);

    std::map<std::string, std::string> files;
    LevelHud hud = buildLevelHud(scene, cab, c, timer, files);
    // The files are written only after the whole HUD is built, so an exception on the way sends
    // none of them to the sink. The map yields them in path order.
    for (auto& [path, text] : files) sink.text(path, text);

    // The wallet must run while any panel shows (the completion panel credits the reward), so it sits on a
    // controller object rather than on the strip.
    componentOn<CoinManager>(*findOrPlace(scene, root, "Coin Wallet"))->coinPrint = hud.coins;
    // Placed without a parent, unlike the objects above, which go under the level's root when they
    // are missing.
    componentOn<LoadingScreenData>(*findOrPlace(scene, nullptr, "Loading Screen Data"));
}

}  // namespace railcab::world
