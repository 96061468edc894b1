// The journey list: a button per journey on the left (lock icons on the closed ones), the details card of the
// selected journey on the right with its load button ("Let's Go! >>" or the price), the downloadable route's
// card with its download offer, the loading screen, the download pop-up of the content engineer's builder
// and the list's warnings.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/MenuCoachController.h"
#include "game/content/MenuLocomotiveController.h"
#include "game/content/RouteBundleController.h"
#include "game/data/JourneyCatalogue.h"
#include "game/menu/CoachSelection.h"
#include "game/menu/JourneyLockUnlock.h"
#include "game/menu/LocomotiveEngineShow.h"
#include "game/menu/MenuKeys.h"
#include "tools/scenegen/MenuKit.h"

namespace railcab::world::menu {
namespace {

using engine::TextAnchor;

// The last journey on the screen: buildJourneyScreen builds a row and a card for each number from
// 1 up to this one.
constexpr int kRouteJourney = JourneyCatalogue::kFirstDownloadableJourney;
// The component name that goes with each operation called on the list object; it must be the
// behaviour added there.
constexpr const char* kList = "JourneyLockUnlock";

// Positions count from the parent's top left corner, so a negative y goes down. The label is
// returned so that a caller can change it, as the note on the route's card does.
engine::Text* leftLabel(engine::Scene& s, Object* parent, const std::string& name, Vec2 at, Vec2 size,
                        const std::string& text, float font, const Color& c = {1, 1, 1, 1}) {
    engine::Text* t = hud::label(s, name, parent, {0, 1}, at, size, text, font, c);
    t->alignment = TextAnchor::MiddleLeft;
    return t;
}

// A journey without catalogue texts gets the fixed name. Converting the source to std::string
// first makes the additions join strings.
std::string routeText(int journey) {
    if (auto t = JourneyCatalogue::texts(journey)) return std::string(t->source) + "  >  " + t->destination;
    return "Mountain line";
}

// The journey's button in the list, named one letter and the number as the list expects.
void listButton(engine::Scene& s, Object* list, Object* listObject, JourneyLockUnlock& j, int n) {
    // Rows are 52 high at a pitch of 58, which leaves gaps of 6: journey 1 is at 0 and journey 3
    // at -116.
    engine::Image* face = hud::panel(s, "J" + std::to_string(n), list, {0, 1}, {0, -float(n - 1) * 58}, {440, 52},
                                     hud::kGlass, 14);
    // The call carries no journey number; the row's object name does, so renaming the rows breaks
    // the selection.
    face->object().addComponent<engine::Button>()->onClick = {call(listObject, kList, "SelectedJourney")};
    // The two tuples must have exactly the same type, which is why white is written out as a Color
    // here.
    for (auto [name, x, width, text, font, colour] :
         {std::tuple{"Number", 14.f, 40.f, std::to_string(n), 24.f, hud::kAccent},
          std::tuple{"Route", 54.f, 330.f, routeText(n), 20.f, Color{1, 1, 1, 1}}})
        hud::label(s, name, &face->object(), {0, 0.5f}, {x, 0}, {width, 44}, text, font, colour)->alignment =
            TextAnchor::MiddleLeft;
    // A frame with a clear fill, so only its outline shows. It covers the whole row and so must
    // let clicks through to it.
    engine::Image* frame = hud::panel(s, "Highlight", &face->object(), {0.5f, 0.5f}, {0, 0}, {440, 52}, {0, 0, 0, 0}, 14);
    frame->outlineWidth = 3;
    frame->outlineColor = hud::kAccent;
    frame->shadowSize = 0;
    frame->raycastTarget = false;
    frame->object().setActive(false);
    // Journey n lands at index n - 1 because the rows are built in rising order from 1.
    j._RouteSelecteBaseImageList.emplace_back(&frame->object());
    // Journey 1 and the downloadable route get no lock, so `objlock` is shifted by one more than
    // the other lists: its entry 0 belongs to journey 2.
    if (n >= 2 && n <= JourneyCatalogue::kBuiltInJourneys) {
        engine::Image* lock = hud::panel(s, "Lock", &face->object(), {1, 0.5f}, {-12, 0}, {36, 36}, {0, 0, 0, 0}, 0);
        lock->icon = Icon::Lock;
        lock->shadowSize = 0;
        lock->raycastTarget = false;
        j.objlock.emplace_back(&lock->object());
    }
}

// The details card of journey `n` under `parent` (the list's `_journey`).
void detailsCard(engine::Scene& s, Object* parent, Object* listObject, JourneyLockUnlock& j, int n) {
    // All the cards share this place and are hidden at the end, leaving it to the list to show the
    // selected one.
    engine::Image* card = hud::panel(s, "Journey " + std::to_string(n), parent, {0.5f, 0.5f}, {0, 0}, {700, 520},
                                     hud::kGlass, 24);
    Object* c = &card->object();
    leftLabel(s, c, "Heading", {30, -40}, {400, 40}, "JOURNEY " + std::to_string(n), 24, hud::kSoft);
    leftLabel(s, c, "Route", {30, -96}, {640, 60}, routeText(n), 38);
    if (auto t = JourneyCatalogue::texts(n)) {
        leftLabel(s, c, "Train", {30, -160}, {640, 40}, std::string("Train: ") + t->trainName, 26, hud::kAccent);
        leftLabel(s, c, "Stops", {30, -206}, {640, 40}, std::string("Stations on the way: ") + t->middleStation, 24, hud::kSoft);
        // No price means that the journey is open from the start.
        auto price = JourneyCatalogue::price(n);
        leftLabel(s, c, "Price", {30, -252}, {640, 40},
                  price ? "Opens at " + std::to_string(*price) + " coins" : std::string("Always open"), 24, hud::kSoft);
        engine::Button* load = button(s, c, "Load", {0.5f, 0}, {0, 36}, {560, 84}, Icon::Play, "Let's Go! >>", hud::kLit,
                                      {call(listObject, kList, "LoadLevelJourney")}, MenuKeys::kConfirm);
        // The button and its caption are added together, so both lists keep journey n at index n -
        // 1.
        j.allLoadButtons.emplace_back(&load->object());
        // The caption is found by the button's name, "Load", plus " Caption", and the result is
        // used without a null check. Renaming the button means changing this too.
        j.allLoadText.emplace_back(load->object().findChild("Load Caption")->getComponent<engine::Text>());
    } else {
        // Aligned to the top because the note is long enough to wrap inside its box.
        leftLabel(s, c, "Note", {30, -170}, {640, 80}, "A route from the content server. Fetch it, with its train, to drive it.",
                  24, hud::kSoft)->alignment = TextAnchor::UpperLeft;
        // Both open the download pop-up, whose play button starts the route once everything is on the device.
        engine::Button* load = button(s, c, "Load", {0.5f, 0}, {-160, 36}, {300, 92}, Icon::Play, "DRIVE", hud::kLit,
                                      {call(listObject, kList, "OpenMultiplePopUp")});
        // Pads the list so that the route's button lands at index n - 1 even if earlier journeys
        // added none: for n = 12 it is made 11 long and the button becomes entry 11. It must come
        // before the emplace_back.
        j.allLoadButtons.resize(std::size_t(n - 1));
        j.allLoadButtons.emplace_back(&load->object());
        // One longer than the padding above: the route's own entry exists but is empty, so DRIVE
        // has no caption on record for the list to rewrite.
        j.allLoadText.resize(std::size_t(n));
        // Of the two buttons only this one is given the confirm key, so the key has one meaning on
        // the card.
        engine::Button* offer = button(s, c, "Downloads", {0.5f, 0}, {160, 36}, {300, 92}, Icon::ArrowDown, "DOWNLOADS",
                                       hud::kAction, {call(listObject, kList, "OpenMultiplePopUp")}, MenuKeys::kConfirm);
        j.allDownloadButtons.emplace_back(&offer->object());
        j.downloadButton = &offer->object();
    }
    // Every card carries its own pair of arrows, and they are hidden and shown with it. Up goes to
    // the lower journey number, as in the list.
    for (auto [name, y, icon, op, key] : {std::tuple{"Previous Journey", -40.f, Icon::ArrowUp, "PreviousJourney", MenuKeys::kUp},
                                          std::tuple{"Next Journey", -120.f, Icon::ArrowDown, "NextJourney", MenuKeys::kDown}}) {
        engine::Button* b = hud::roundButton(s, name, c, {1, 1}, {-24, y}, 64, icon, key);
        b->object().getComponent<engine::Image>()->color = hud::kUnlit;
        b->onClick = {call(listObject, kList, op)};
    }
    c->setActive(false);
}

// Sits on the canvas and not in the journey panel, so it can stay up when the panel is hidden. Its
// texts are only placed here; the list holds each label so that it can fill them in for the chosen
// journey.
void loadingScreen(engine::Scene& s, Object* canvas, JourneyLockUnlock& j) {
    engine::Image* sheet = hud::fill(s, "Loading Screen", canvas)->object().addComponent<engine::Image>();
    sheet->color = {0.04f, 0.06f, 0.1f, 1};
    Object* screen = &sheet->object();
    j._loadingScreen = screen;
    j._loadingTrainName = hud::label(s, "Loading Train", screen, {0.5f, 0.5f}, {0, 150}, {900, 56}, "", 40, hud::kAccent);
    // The three names share a line without touching: the source ends at -290 + 200 = -90, the
    // middle spans -80 to 80 and the destination starts at 90.
    j._loadingSourceName = hud::label(s, "Loading Source", screen, {0.5f, 0.5f}, {-290, 60}, {400, 50}, "", 34);
    j._loadingMidStation = hud::label(s, "Loading Middle", screen, {0.5f, 0.5f}, {0, 60}, {160, 50}, "", 34, hud::kSoft);
    j._loadingDestinationName = hud::label(s, "Loading Destination", screen, {0.5f, 0.5f}, {290, 60}, {400, 50}, "", 34);
    j._tipsText = hud::label(s, "Loading Tip", screen, {0.5f, 0.5f}, {0, -50}, {900, 90}, "", 22, hud::kSoft);
    hud::panel(s, "Loading Bar", screen, {0.5f, 0.5f}, {0, -170}, {720, 22}, {1, 1, 1, 0.16f}, 11)->shadowSize = 0;
    // Has exactly the rectangle of the bar behind it, so `fillAmount` is directly the share
    // covered: 0.5 fills 360 of the 720.
    engine::Image* fill = hud::panel(s, "Loading Fill", screen, {0.5f, 0.5f}, {0, -170}, {720, 22}, hud::kAction, 11);
    fill->shadowSize = 0;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->fillAmount = 0;
    j.fillImage = fill;
    j._percentageLoadingTxt = hud::label(s, "Loading Percentage", screen, {0.5f, 0.5f}, {0, -212}, {200, 40}, "0%", 24);
    screen->setActive(false);
}

// A warning card of the list: its buttons close it (CancelAllPopUp hides the pressed button's parent).
Object* warning(engine::Scene& s, Object* canvas, Object* listObject, const std::string& name, const std::string& text,
                const char* yesOp) {
    // The buttons must be direct children of this card, because closing works on the pressed
    // button's parent; an extra layer in between would leave the card standing.
    engine::Image* card = hud::panel(s, name, canvas, {0.5f, 0.5f}, {0, 0}, {640, 280}, hud::kSheet, 24);
    card->outlineWidth = 2;
    card->outlineColor = hud::kAccent;
    Object* c = &card->object();
    hud::label(s, "Text", c, {0.5f, 1}, {0, -40}, {580, 100}, text, 26);
    // With an operation the card asks a question, and the back key means no while the yes button
    // gets no key. With null it only informs and has a single OK on the confirm key.
    if (yesOp) {
        button(s, c, "Yes", {0.5f, 0}, {-140, 36}, {250, 76}, Icon::Check, "STOP THEM", hud::kDanger,
               {call(listObject, kList, yesOp)});
        button(s, c, "No", {0.5f, 0}, {140, 36}, {250, 76}, Icon::Close, "KEEP ON", hud::kUnlit,
               {call(listObject, kList, "CancelAllPopUp")}, MenuKeys::kBack);
    } else {
        button(s, c, "OK", {0.5f, 0}, {0, 36}, {250, 76}, Icon::Check, "OK", hud::kAction,
               {call(listObject, kList, "CancelAllPopUp")}, MenuKeys::kConfirm);
    }
    c->setActive(false);
    return c;
}

// Copies the widget pointers of a download row into the list's own row. The widgets stay where
// they are, so both sides work on the same ones.
void useRow(JourneyLockUnlock::Row& row, const DownloadRow& r) {
    row.caption = r.status;
    row.percentage = r.percentage;
    row.button = &r.button->object();
    row.fill = r.bar;
    row.buttonImage = r.button->object().getComponent<engine::Image>();
}

}  // namespace

// Must run after buildGarageScreen: it dereferences `ui.garage` and `ui.coaches` and passes on the
// locomotive panel, the roller and the slot marks, all of which are set there.
void buildJourneyScreen(engine::Scene& s, Object* canvas, MenuUi& ui, const Faces& f,
                        std::map<std::string, std::string>& files) {
    MenuUIManager& m = *ui.manager;
    engine::Image* sheet = hud::fill(s, "Carear Panel", canvas)->object().addComponent<engine::Image>();
    // Partly transparent, so the scene behind the list stays visible; the loading screen's sheet
    // is opaque.
    sheet->color = {0.03f, 0.05f, 0.09f, 0.55f};
    Object* panel = &sheet->object();
    m.carearPanel = panel;
    header(s, panel, "CHOOSE A JOURNEY", {manager(m, "MenuPanelActive")});

    // The list lives on an object of its own that stays active, so route downloads go on whatever shows.
    Object* listObject = s.createObject("Journey List");
    auto& j = *listObject->addComponent<JourneyLockUnlock>();
    ui.journeys = &j;
    j._menuUIManager = &m;
    j._locomotiveEngineShow = ui.garage;
    Object* list = &hud::rect(s, "Journey Buttons", panel, {0, 1}, {24, -116}, {440, 560})->object();
    Object* details = &hud::rect(s, "Journey Details", panel, {1, 0.5f}, {-30, -46}, {700, 520})->object();
    j._journey = details;
    // The rising order matters: the list's vectors are filled by appending and are read by journey
    // number.
    for (int n = 1; n <= kRouteJourney; ++n) {
        listButton(s, list, listObject, j, n);
        detailsCard(s, details, listObject, j, n);
    }
    loadingScreen(s, canvas, j);

    // Needs the finished list and the garage, since the widgets are given both. `files` is passed
    // straight through.
    ui.downloads = buildDownloadWidgets(s, {canvas, listObject, m.locomotivePanel.get(), ui.roller, ui.garage, &j},
                                        ui.locomotiveMarks, ui.coachMarks, files);
    const DownloadWidgets& w = ui.downloads;
    // The row buttons go through the list's operations, so the list hears of each download that is
    // started from the pop-up. Play goes to the manager instead.
    w.routeRow.button->onClick = {call(listObject, kList, "NewDownLoadButton")};
    w.locomotiveRow.button->onClick = {call(listObject, kList, "JourneyLocoDownLoader")};
    w.coachRow.button->onClick = {call(listObject, kList, "JourneyCoachDownLoader")};
    w.playNow->onClick = {manager(m, "PlayMToA")};
    w.close->onClick = {call(listObject, kList, "CancelMultiplePopUp")};
    w.close->action = MenuKeys::kBack;
    // One list row for each thing that the route needs: the route itself, its locomotive and its
    // coaches.
    useRow(j.routeRow, w.routeRow);
    useRow(j.engineRow, w.locomotiveRow);
    useRow(j.coachRow, w.coachRow);
    j.playNowButton = w.playNow;
    j.PlayNowImg = w.playNow->object().getComponent<engine::Image>();
    j.playNowBright = f.playBright;
    j.playNowDul = f.playDull;
    // The sprites come from the route's controller, so the list's rows and the download widgets
    // use the same faces. `blackImg` is the dull one again.
    j.downloadBrightSprt = w.route->downloadBrightSprt;
    j.downloadDullSprt = w.route->downloadDullSprt;
    j.blackImg = w.route->downloadDullSprt;
    j._multipleDwnldPopUp = w.popUp;
    j._menuLocoController = w.locomotive;
    j._menuCoachController = w.coach;
    // The only one of the three warnings with a question; the two below pass null and get just an
    // OK.
    j.letsGoWarnPopUp = warning(s, canvas, listObject, "Lets Go Warning", "Downloads are running. Stop them?",
                                "YesClkOnWarnPopUp");
    j.multipleDownloadWarnPopUp = warning(s, canvas, listObject, "Route Download Warning",
                                          "The route is already on its way.", nullptr);
    j.noInternetWarnPopUp = warning(s, canvas, listObject, "No Internet Warning", "Check your internet connection",
                                    nullptr);
    // The garage was built before these controllers and the list existed, so its links to them can
    // only be set now.
    ui.garage->locoController = w.locomotive;
    ui.garage->coachController = w.coach;
    ui.coaches->_journeylockUnlockScript = &j;
}

}  // namespace railcab::world::menu
