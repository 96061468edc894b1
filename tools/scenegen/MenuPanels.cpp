// The menu manager and its own panels: main, information (with the locomotive viewer and the outside pages),
// settings, the exit question and the download warning on quitting. buildMenuUi puts every screen together.
#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/content/MenuLocomotiveController.h"
#include "game/content/RouteBundleController.h"
#include "game/data/CoinManager.h"
#include "game/menu/JourneyLockUnlock.h"
#include "game/menu/LocomotiveEngineShow.h"
#include "game/menu/MenuKeys.h"
#include "tools/scenegen/MenuKit.h"
#include "tools/scenegen/MenuUi.h"

namespace railcab::world {
namespace {

using namespace menu;
using engine::TextAnchor;

// A corner radius of half the size makes the square panel a circle: 64 gives a radius of 32. The
// sprite is the default avatar, and the white colour leaves it untinted. Pointer hits pass
// through, so the picture never takes a click.
engine::Image* picture(engine::Scene& s, Object* parent, const std::string& name, Vec2 anchor, Vec2 at, float size,
                       const Faces& f) {
    engine::Image* p = hud::panel(s, name, parent, anchor, at, {size, size}, {1, 1, 1, 1}, size / 2);
    p->sprite = f.avatar;
    p->iconPadding = 0.2f;
    p->outlineWidth = 3;
    p->outlineColor = {1, 1, 1, 0.6f};
    p->raycastTarget = false;
    return p;
}

// ---- main ----

void buildMain(engine::Scene& s, Object* canvas, MenuUIManager& m, const Faces& f) {
    // The main panel is not among those buildMenuUi hides at the end, so it is the screen left
    // active when the canvas is switched on.
    Object* p = &hud::fill(s, "Main Panel", canvas)->object();
    m.menuPanel = p;
    Object* profile = &hud::panel(s, "Profile", p, {0, 1}, {20, -20}, {380, 88}, hud::kGlass, 44)->object();
    m.menuProfilePic = picture(s, profile, "Profile Picture", {0, 0.5f}, {12, 0}, 64, f);
    m.menuprofileName = hud::label(s, "Profile Name", profile, {0, 0.5f}, {90, 0}, {276, 50}, MenuUIManager::kGuestName, 24);
    m.menuprofileName->alignment = TextAnchor::MiddleLeft;

    // This screen has no header strip, so it builds a coin counter of its own, with its own
    // CoinManager just like the one header() adds.
    engine::Image* wallet = hud::panel(s, "Coins", p, {1, 1}, {-20, -28}, {240, 60}, hud::kGlass, 30);
    hud::panel(s, "Coin Icon", &wallet->object(), {0, 0.5f}, {8, 0}, {44, 44}, {0, 0, 0, 0}, 0)->icon = Icon::Coin;
    engine::Text* coins = hud::label(s, "Coin Balance", &wallet->object(), {1, 0.5f}, {-14, 0}, {176, 50}, "0", 28, hud::kAccent);
    coins->alignment = TextAnchor::MiddleRight;
    coins->object().addComponent<CoinManager>()->coinPrint = coins;
    // Both tuples must have exactly the same type for the list to compile, hence the float
    // literals for x. The offsets are 84 apart, which leaves a gap of 12 between the 72-wide
    // buttons.
    for (auto [name, icon, x, op, key] : {std::tuple{"Settings", Icon::Settings, -280.f, "SettingPanelActive", MenuKeys::kSettings},
                                          std::tuple{"Info", Icon::Info, -364.f, "InfoPanelActive", MenuKeys::kInfo}}) {
        engine::Button* b = hud::roundButton(s, name, p, {1, 1}, {x, -22}, 72, icon, key);
        b->object().getComponent<engine::Image>()->color = hud::kUnlit;
        b->onClick = {manager(m, op)};
    }

    engine::Text* title = hud::label(s, "Title", p, {0, 0.5f}, {60, 150}, {760, 120}, "RAILCAB", 104, hud::kAccent);
    title->alignment = TextAnchor::MiddleLeft;
    engine::Text* line = hud::label(s, "Subtitle", p, {0, 0.5f}, {64, 66}, {760, 44}, "Drive the line. Keep the time.", 30);
    line->alignment = TextAnchor::MiddleLeft;

    button(s, p, "Play", {0, 0}, {60, 200}, {420, 104}, Icon::Play, "PLAY", hud::kLit, {manager(m, "CarearPanelActive")},
           MenuKeys::kConfirm);
    button(s, p, "Garage", {0, 0}, {60, 80}, {300, 88}, Icon::Train, "GARAGE", hud::kAction,
           {manager(m, "LocomotivePanelActive")}, MenuKeys::kGarage);
    button(s, p, "Exit", {0, 0}, {376, 80}, {104, 88}, Icon::Close, "", hud::kUnlit, {manager(m, "ExitPanelActive")},
           MenuKeys::kBack);
}

// ---- exit ----

void buildExit(engine::Scene& s, Object* canvas, MenuUIManager& m) {
    // `card` is used twice: the second modal() call overwrites it. Buttons of the exit question
    // must therefore be added before that call, and those of the download warning after it.
    Object* card = nullptr;
    m._exitQuestion = modal(s, canvas, "Exit Question", {560, 300}, "LEAVE RAILCAB?", &card);
    hud::label(s, "Question", card, {0.5f, 0.5f}, {0, 30}, {500, 44}, "Your coins and journeys are kept.", 24, hud::kSoft);
    button(s, card, "Quit", {0.5f, 0}, {-130, 40}, {220, 80}, Icon::Check, "QUIT", hud::kDanger,
           {manager(m, "ApplicationExit")}, MenuKeys::kConfirm);
    button(s, card, "Stay", {0.5f, 0}, {130, 40}, {220, 80}, Icon::Close, "STAY", hud::kUnlit,
           {manager(m, "MenuPanelActive")}, MenuKeys::kBack);
    m.stopDownloadingPop = modal(s, canvas, "Stop Downloading Pop-up", {640, 320}, "A DOWNLOAD IS RUNNING", &card);
    hud::label(s, "Question", card, {0.5f, 0.5f}, {0, 30}, {580, 70}, "Quit now and lose what has been fetched so far?",
               24, hud::kSoft);
    // Unlike Quit and Stay above, these two buttons are given no action key, so they keep the
    // empty default.
    button(s, card, "Yes", {0.5f, 0}, {-140, 40}, {240, 80}, Icon::Check, "QUIT", hud::kDanger,
           {manager(m, "StopDownloadingPopExit")});
    button(s, card, "No", {0.5f, 0}, {140, 40}, {240, 80}, Icon::Close, "WAIT", hud::kUnlit, {manager(m, "NoPopExit")});
}

// ---- information ----

void buildViewer(engine::Scene& s, Object* panel, MenuUIManager& m, const MenuHosts& hosts) {
    Object* card = &hud::panel(s, "Locomotive Viewer", panel, {1, 0.5f}, {-40, -40}, {520, 440}, hud::kGlass, 24)->object();
    hud::label(s, "Viewer Title", card, {0.5f, 1}, {0, -20}, {480, 44}, "THE LOCOMOTIVES", 28, hud::kAccent);
    hud::label(s, "Viewer Hint", card, {0.5f, 0.5f}, {0, 0}, {400, 80}, "Page through them with the arrows", 22, hud::kSoft);
    // Five pages, one per locomotive slot 1-5.
    for (std::size_t i = 0; i < 5 && i < hosts.locomotives.size(); ++i) {
        // The loop stops at whichever comes first, five pages or the end of the list: three
        // locomotives give Page 1 to Page 3, and a sixth one gets no page.
        const GarageModel& g = hosts.locomotives[i];
        engine::Image* page = hud::panel(s, "Page " + std::to_string(i + 1), card, {0.5f, 0.5f}, {0, -10}, {440, 280},
                                         hud::kSheet, 18);
        hud::label(s, "Name", &page->object(), {0.5f, 1}, {0, -24}, {400, 48}, g.name, 32);
        hud::label(s, "Kind", &page->object(), {0.5f, 0.5f}, {0, 10}, {400, 40}, g.kind, 24, hud::kSoft);
        hud::label(s, "Slot", &page->object(), {0.5f, 0}, {0, 24}, {400, 36}, "Garage slot " + std::to_string(i + 1), 22,
                   hud::kSoft);
        // Pages lie stacked at the same spot and start hidden, which leaves the hint behind them
        // readable. The list keeps slot order, so index 0 is Page 1 and garage slot 1.
        page->object().setActive(false);
        m.trainDetailList.emplace_back(&page->object());
    }
    // Returns the button's object rather than the button, because the manager's arrow fields are
    // switched on and off as objects. Capturing by reference is fine here, as the lambda is not
    // kept after this function returns.
    auto arrow = [&](const char* name, Vec2 anchor, float x, Icon icon, const char* op, const char* key) {
        engine::Button* b = hud::roundButton(s, name, card, anchor, {x, 0}, 64, icon, key);
        b->object().getComponent<engine::Image>()->color = hud::kAction;
        b->onClick = {manager(m, op)};
        return &b->object();
    };
    // The offsets of -28 and 28 push the arrows outwards from the card's left and right edges,
    // away from the page in the middle.
    m.LeftArrow = arrow("Left Arrow", {0, 0.5f}, -28, Icon::ArrowLeft, "LocomotiveLeftArrow", MenuKeys::kLeft);
    m.RightArrow = arrow("Right Arrow", {1, 0.5f}, 28, Icon::ArrowRight, "LocomotiveRightArrow", MenuKeys::kRight);
    m.LeftArrow->setActive(false);  // nothing lies to the left of the first page
}

// Sets up the information panel with its driving help, links and locomotive viewer. The panel is a
// tinted full-screen image, and the viewer is built inside it, so hiding the panel hides the
// viewer too.
void buildInfo(engine::Scene& s, Object* canvas, MenuUIManager& m, const MenuHosts& hosts) {
    engine::Image* sheet = hud::fill(s, "Info Panel", canvas)->object().addComponent<engine::Image>();
    sheet->color = {0.03f, 0.05f, 0.09f, 0.72f};
    Object* p = &sheet->object();
    m.infoPanel = p;
    header(s, p, "INFORMATION", {manager(m, "MenuPanelActive")});
    Object* card = &hud::panel(s, "How To Play", p, {0, 0.5f}, {40, -40}, {620, 440}, hud::kGlass, 24)->object();
    hud::label(s, "Heading", card, {0.5f, 1}, {0, -20}, {580, 44}, "HOW TO DRIVE", 28, hud::kAccent);
    engine::Text* how = hud::label(s, "Text", card, {0.5f, 1}, {0, -76}, {560, 200},
                                   "Raise the pantograph, set the throttle and keep within the limit. Stop at every "
                                   "station, wait at red signals and sound the horn at crossings. Arrive at rest to "
                                   "earn the journey's coins and XP.",
                                   22, hud::kSoft);
    how->bold = false;
    how->alignment = TextAnchor::UpperLeft;
    // The order of this table decides the place of each link in the grid below. The caption also
    // serves as the button's object name.
    const std::tuple<const char*, const char*, Icon> links[] = {{"More Games", "MoreApps", Icon::Star},
                                                                {"Privacy", "PrivacyPolicy", Icon::Info},
                                                                {"Other Game", "Game1Link", Icon::Play},
                                                                {"Social Page", "FaceBookLink", Icon::Next}};
    for (std::size_t i = 0; i < std::size(links); ++i) {
        auto [caption, op, icon] = links[i];
        // Fills two columns row by row: indices 0 to 3 land at (-150, 86), (150, 86), (-150, 16)
        // and (150, 16). With buttons of 280 by 60 that leaves gaps of 20 across and 10 down. A
        // fifth entry would land on top of the third, since there are only two row heights.
        float x = i % 2 ? 150.f : -150.f, y = i < 2 ? 86.f : 16.f;
        button(s, card, caption, {0.5f, 0}, {x, y}, {280, 60}, icon, caption, hud::kUnlit, {manager(m, op)});
    }
    button(s, p, "About", {0.5f, 0}, {0, 24}, {220, 60}, Icon::Info, "ABOUT", hud::kAction, {manager(m, "OpenAboutButton")});
    Object* about = nullptr;
    // The About card hangs from the canvas, not from the information panel, so hiding that panel
    // does not close it; it has its own field in the manager for that.
    m._aboutUsPanel = modal(s, canvas, "About Panel", {620, 340}, "ABOUT RAILCAB", &about);
    hud::label(s, "Text", about, {0.5f, 0.5f}, {0, 20}, {560, 120},
               "A train-driving game. Every line, train and sound of it is made by its own tools.", 22, hud::kSoft);
    button(s, about, "Close", {0.5f, 0}, {0, 30}, {220, 72}, Icon::Close, "CLOSE", hud::kUnlit,
           {manager(m, "closeAboutPanel")}, MenuKeys::kBack);
    buildViewer(s, p, m, hosts);
}

// ---- settings ----

void volumeSetting(engine::Scene& s, Object* card, MenuUIManager& m, const Faces& f, bool sound) {
    // Called once for sound and once for music, and both calls use the same positions. The two
    // pairs overlap, so they are meant to be shown one at a time; the manager gets a reference to
    // each symbol and slider for this.
    const char* name = sound ? "Sound" : "Music";
    engine::Image* speaker = hud::panel(s, std::string(name) + " Symbol", card, {0.5f, 0.5f}, {-200, -40}, {56, 56},
                                        {0, 0, 0, 0}, 0);
    speaker->shadowSize = 0;
    speaker->sprite = f.soundOn;
    speaker->raycastTarget = false;
    auto* bar = hud::rect(s, std::string(name) + " Slider", card, {0.5f, 0.5f}, {40, -40}, {380, 40})
                    ->object()
                    .addComponent<engine::Slider>();
    bar->maxValue = 1;
    bar->handleSize = 40;
    bar->axis = "Horizontal";
    // Starts at the top of the range, which fits the "on" symbol chosen above. The range is set
    // first, and the value is set without notifying, so building the slider does not count as a
    // change of volume.
    bar->setValueWithoutNotify(1);
    bar->onValueChanged = {manager(m, sound ? "OnValueChangedOfSoundSlider" : "OnValueChangedOfMusicSlider")};
    (sound ? m._soundSlider : m._musicSlider) = &bar->object();
    (sound ? m._soundSymbole : m._musicSymbole) = &speaker->object();
}

void buildSettings(engine::Scene& s, Object* canvas, MenuUIManager& m, const Faces& f) {
    engine::Image* sheet = hud::fill(s, "Setting Panel", canvas)->object().addComponent<engine::Image>();
    sheet->color = {0.03f, 0.05f, 0.09f, 0.72f};
    Object* p = &sheet->object();
    m.settingPanel = p;
    // The back button and the OK button at the bottom call the same operation, so leaving the
    // settings either way takes the same path.
    header(s, p, "SETTINGS", {manager(m, "SoundOkButton")});

    Object* quality = &hud::panel(s, "Quality", p, {0.5f, 1}, {-310, -126}, {580, 220}, hud::kGlass, 24)->object();
    hud::label(s, "Heading", quality, {0.5f, 1}, {0, -16}, {540, 40}, "GRAPHICS", 26, hud::kAccent);
    // Each row carries the address of the manager field that receives its tick mark, so the loop
    // can fill three separate fields. The rows share one type: a tick paired with the wrong field
    // would still compile.
    const std::tuple<const char*, const char*, engine::Ref<engine::Image>*> levels[] = {
        {"LOW", "LowQuality", &m.qualityLevel1}, {"MEDIUM", "MediumQuality", &m.qualityLevel2},
        {"HIGH", "HighQuality", &m.qualityLevel3}};
    for (int i = 0; i < 3; ++i) {
        auto [caption, op, marker] = levels[i];
        // Centres the row on the middle button: x is -186, 0 and 186, leaving 6 between the
        // 180-wide buttons. The number keys are 1 to 3.
        engine::Button* b = button(s, quality, caption, {0.5f, 0.5f}, {float(i - 1) * 186, -20}, {180, 60}, Icon::None,
                                   caption, hud::kUnlit, {manager(m, op)}, MenuKeys::number(i + 1));
        engine::Image* mark = hud::panel(s, "Chosen", &b->object(), {0.5f, 0}, {0, -30}, {36, 36}, hud::kLit, 18);
        mark->icon = Icon::Check;
        mark->raycastTarget = false;
        *marker = mark;
    }

    Object* volume = &hud::panel(s, "Volume", p, {0.5f, 1}, {310, -126}, {580, 220}, hud::kGlass, 24)->object();
    // Sound starts in the highlighted colour and Music in the unlit one, the same two colours
    // makeFaces uses for the tab sprites handed to the manager below.
    engine::Button* soundTab = button(s, volume, "Sound Tab", {0.5f, 1}, {-110, -50}, {200, 60}, Icon::Sound, "SOUND",
                                      hud::kAction, {manager(m, "SoundButton")}, MenuKeys::kUp);
    engine::Button* musicTab = button(s, volume, "Music Tab", {0.5f, 1}, {110, -50}, {200, 60}, Icon::Music, "MUSIC",
                                      hud::kUnlit, {manager(m, "MusicButton")}, MenuKeys::kDown);
    m._soundRadioButton = soundTab->object().getComponent<engine::Image>();
    m._musicRadionButton = musicTab->object().getComponent<engine::Image>();
    m._radioButtonSelect = f.tabOn;
    m._radioButtonDeselect = f.tabOff;
    m.SoundSymboleON = f.soundOn;
    m.soundSymboleOff = f.soundOff;
    volumeSetting(s, volume, m, f, true);
    volumeSetting(s, volume, m, f, false);

    Object* time = &hud::panel(s, "Time Of Day", p, {0.5f, 1}, {0, -370}, {1200, 190}, hud::kGlass, 24)->object();
    hud::label(s, "Heading", time, {0.5f, 1}, {0, -14}, {1100, 40}, "TIME OF DAY", 26, hud::kAccent);
    // The time-of-day buttons reuse the tab sprites as their chosen and unchosen backgrounds. The
    // inactive colour has the same values as the dim tint of the muted speaker in makeFaces, so
    // change them together to keep the looks alike.
    m.blueBaseImg = f.tabOn;
    m.blackBaseImg = f.tabOff;
    m.activeColor = {1, 1, 1, 1};
    m.deactiveColor = {0.55f, 0.6f, 0.68f, 1};
    // Each choice needs two manager fields, the icon and the button's background. They have the
    // same type, so mixing up the columns would not be caught by the compiler.
    const std::tuple<const char*, const char*, Icon, engine::Ref<engine::Image>*, engine::Ref<engine::Image>*> times[] = {
        {"AUTO", "SelectAutoJourney", Icon::Clock, &m.autoSymbol, &m.autoBtnImg},
        {"DAY", "SelectDayJourney", Icon::Sun, &m.daySymbol, &m.dayBtnImg},
        {"CLOUDY", "SelectCloudyJourney", Icon::Cloud, &m.cloudySymbol, &m.cloudyBtnImg},
        {"NIGHT", "SelectNightJourney", Icon::Moon, &m.nightSymbol, &m.nightBtnImg}};
    for (int i = 0; i < 4; ++i) {
        auto [caption, op, icon, symbol, base] = times[i];
        // x runs -420, -140, 140, 420, which centres four buttons of 250 with gaps of 30. Number
        // keys go on from the quality levels, 4 to 7, so the two rows don't share one. The icon is
        // then found by name, such as "DAY Icon", and used without a check, so the button's name
        // must stay equal to its caption.
        engine::Button* b = button(s, time, caption, {0.5f, 0.5f}, {float(i) * 280 - 420, -20}, {250, 84}, icon, caption,
                                   hud::kUnlit, {manager(m, op)}, MenuKeys::number(i + 4));
        *base = b->object().getComponent<engine::Image>();
        *symbol = b->object().findChild(std::string(caption) + " Icon")->getComponent<engine::Image>();
    }
    button(s, p, "OK", {0.5f, 0}, {0, 24}, {260, 76}, Icon::Check, "OK", hud::kLit, {manager(m, "SoundOkButton")},
           MenuKeys::kConfirm);
}

// ---- sounds ----

engine::AudioSource* sound(Object& o, std::shared_ptr<engine::AudioClip> clip, bool music) {
    // One flag decides two things: music loops and starts by itself, while a tap sound plays once
    // and waits to be triggered. Both keep sounding when the listener is paused.
    auto* a = o.addComponent<engine::AudioSource>();
    a->clip = std::move(clip);
    a->loop = music;
    a->playOnAwake = music;
    a->ignoreListenerPause = true;
    return a;
}

}  // namespace

// Creates the canvas and the manager, lets the builders fill them in, and switches both on at the
// end. They stay inactive in between so that neither goes live while its fields are still being
// set.
MenuUi buildMenuUi(engine::Scene& s, const MenuHosts& hosts, std::map<std::string, std::string>& files) {
    MenuUi ui;
    ui.canvas = s.createObject("Menu Canvas");
    ui.canvas->setActive(false);
    ui.canvas->addComponent<engine::Canvas>();
    Object* holder = s.createObject("Menu UI Manager");
    holder->setActive(false);
    MenuUIManager& m = *holder->addComponent<MenuUIManager>();
    // Must be set before the garage and journey builders run: they are passed `ui` but not the
    // manager, and the manager's locomotivePanel and carearPanel have to be filled by the time the
    // loop below hides them.
    ui.manager = &m;
    m._myCamera = hosts.camera;
    m._menuScene = hosts.station;
    m._GarageScene = hosts.garage;
    m.mainView = hosts.mainView;
    m.garageView = hosts.garageView;
    // Two audio sources sit on the same object, so a lookup by component type could not tell them
    // apart; use these fields instead.
    m._homeSoundSource = sound(*holder, hosts.music, true);
    m._buttonTapSource = sound(*holder, hosts.tap, false);
    m.moreAppsUrl = hosts.links.moreApps;
    m.privacyPolicyUrl = hosts.links.privacyPolicy;
    m.game1Url = hosts.links.otherGame;
    m.socialPageUrl = hosts.links.socialPage;

    // The sprites are shared pointers, so those handed out by the builders outlive this local
    // variable.
    Faces f = makeFaces(files);
    buildMain(s, ui.canvas, m, f);
    buildInfo(s, ui.canvas, m, hosts);
    buildSettings(s, ui.canvas, m, f);
    buildGarageScreen(s, ui.canvas, hosts, ui, f);
    buildJourneyScreen(s, ui.canvas, ui, f, files);
    buildExit(s, ui.canvas, m);
    // Copied only after the screen builders have filled `ui`; moved further up, these lines would
    // hand the manager unset references.
    m._routeBundleController = ui.downloads.route;
    m._menuLocoController = ui.downloads.locomotive;
    // The screens start hidden; the manager opens the one to show.
    for (auto* panel : {&m.infoPanel, &m.settingPanel, &m.locomotivePanel, &m.carearPanel})
        (*panel)->setActive(false);
    // The canvas goes live before the manager, so the screens are already active under it when the
    // manager starts.
    ui.canvas->setActive(true);
    holder->setActive(true);
    return ui;
}

}  // namespace railcab::world
