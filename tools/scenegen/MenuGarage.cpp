// The garage: locomotive and coach sub-panels over the turntable view, each with eight slot thumbnails, the
// details card of the slot on show with its choose button (and, for the downloadable slots 7 and 8, the
// preview mark and download button), the arrows that turn to the next slot and the download warning.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menu/CoachSelection.h"
#include "game/menu/LocomotiveEngineShow.h"
#include "game/menu/MenuKeys.h"
#include "game/menu/TrainSelection.h"
#include "tools/scenegen/MenuKit.h"

namespace railcab::world::menu {
namespace {

using engine::TextAnchor;

// What differs between the locomotive and the coach half of the garage; buildKind does the rest
// for both. `slotOps` and `codes` need eight entries each, indexed by slot - 1. The operations are
// passed on as text, so a misspelt one still compiles.
struct KindSpec {
    const char* name;       // "Locomotive", "Coach"
    const char* selection;  // the slot buttons' behaviour
    const char* thumbOp;
    std::vector<std::string> slotOps;
    const int* codes;
};

// Indexed by slot - 1: locomotive slot 3 has code 3 and coach slot 3 has code 8. Apart from the 0
// of the open first slot, the two kinds share no code.
const int kLocomotiveCodes[8] = {0, 2, 3, 4, 5, 6, 12, 13};
const int kCoachCodes[8] = {0, 7, 8, 9, 10, 11, 14, 15};

const KindSpec kLocomotives{"Locomotive", "TrainSelection", "SelectionOfEngineThumbNail",
                            {"Train1", "Train2", "Train3", "Train4", "Train5", "Train6", "Train7", "Train8"},
                            kLocomotiveCodes};
// The operation names follow slot order, and the spelling is part of the binding, irregular as it
// is.
const KindSpec kCoaches{"Coach", "CoachSelection", "SelectionOfCoachThumbNail",
                        {"AcCoach1", "RajhdhaniCoach2", "ShatabdiCoach3", "CoalCoach4", "FuelCoach5", "GatimaanCoach6",
                         "GaribrathCoach7", "HumsafarCoach8"},
                        kCoachCodes};

// What buildKind hands back for wiring. `detailCards`, `bars` and `faces` hold one entry per slot
// in slot order, while the lists in `marks` hold only the downloadable slots, so their entry 0 is
// slot 7.
struct KindOut {
    Object *thumbs = nullptr, *details = nullptr;
    LocomotiveEngineShow::List detailCards, bars;
    SlotMarks marks;
    std::vector<engine::Ref<engine::Image>> faces;
};

// Slot 1 returns before the code is read, so its 0 never appears as a code. Slot 4 of the
// locomotives gives code 4, from index 3.
std::string slotWords(int slot, const KindSpec& k) {
    if (slot == 1) return "Always open";
    return "Closed this run (reward video code " + std::to_string(k.codes[slot - 1]) + ")";
}

// One kind's thumbnails and details cards; `names` has the name and kind of each slot 1..8.
KindOut buildKind(engine::Scene& s, Object* panel, Object* view, Object* selection, const KindSpec& k,
                  const std::vector<std::pair<std::string, std::string>>& names, const Faces& f) {
    KindOut out;
    out.thumbs = &hud::rect(s, std::string(k.name) + " Thumbnails", panel, {0.5f, 0}, {0, 16}, {1240, 110})->object();
    out.details = &hud::rect(s, std::string(k.name) + " Details", panel, {1, 0.5f}, {-24, 30}, {420, 330})->object();
    for (int slot = 1; slot <= 8; ++slot) {
        // There is no range check here: `names` must have eight entries, which slotNames
        // guarantees.
        const auto& [name, kind] = names[std::size_t(slot - 1)];
        // Centres the row of eight: slot 1 is at -3.5 * 152 = -532 and slot 8 at +532. Thumbnails
        // are 144 wide, which leaves gaps of 8.
        const float x = (float(slot) - 4.5f) * 152;
        engine::Image* thumb = hud::panel(s, "Slot " + std::to_string(slot), out.thumbs, {0.5f, 0.5f}, {x, 0}, {144, 100},
                                          hud::kGlass, 16);
        auto* b = thumb->object().addComponent<engine::Button>();
        // All thumbnails of a kind share one operation and differ by the slot number passed with
        // it; the choose buttons below have one operation per slot instead.
        b->onClick = {call(view, "LocomotiveEngineShow", k.thumbOp, slot)};
        b->action = MenuKeys::number(slot);
        hud::label(s, "Number", &thumb->object(), {0, 1}, {10, -6}, {40, 30}, std::to_string(slot), 22, hud::kAccent)
            ->alignment = TextAnchor::MiddleLeft;
        hud::label(s, "Name", &thumb->object(), {0.5f, 0}, {0, 8}, {134, 56}, name, 17);
        engine::Image* bar = hud::panel(s, "Selection Bar", &thumb->object(), {0.5f, 0}, {0, -8}, {120, 6}, hud::kAccent, 3);
        // The bar lies over the thumbnail's button and must not catch its clicks.
        bar->raycastTarget = false;
        bar->object().setActive(false);
        out.bars.emplace_back(&bar->object());

        // The eight cards are stacked in the same place and each is hidden once built, so the
        // garage view has to activate the one on show.
        engine::Image* card = hud::panel(s, "Details " + std::to_string(slot), out.details, {0.5f, 0.5f}, {0, 0},
                                         {420, 330}, hud::kGlass, 24);
        Object* c = &card->object();
        hud::label(s, "Name", c, {0.5f, 1}, {0, -18}, {390, 46}, name, 30, hud::kAccent);
        hud::label(s, "Kind", c, {0.5f, 1}, {0, -64}, {390, 34}, kind, 22, hud::kSoft);
        hud::label(s, "State", c, {0.5f, 1}, {0, -104}, {390, 56},
                   slot >= 7 ? "Downloaded from the content server" : slotWords(slot, k), 18, hud::kSoft);
        engine::Button* choose = button(s, c, "Choose", {0.5f, 0}, {0, 24}, {300, 76}, Icon::None, "CHOOSE",
                                        {1, 1, 1, 1}, {call(selection, k.selection, k.slotOps[std::size_t(slot - 1)])},
                                        MenuKeys::kConfirm);
        engine::Image* face = choose->object().getComponent<engine::Image>();
        // Only slot 1 starts with the open face. The images are collected in slot order so that
        // the selection behaviour can change them later.
        face->sprite = slot == 1 ? f.open : f.closed;
        out.faces.emplace_back(face);
        if (slot >= 7) {
            engine::Image* eye = hud::panel(s, "Preview Mark", c, {0.5f, 0}, {0, 118}, {300, 36}, {0, 0, 0, 0.3f}, 18);
            eye->raycastTarget = false;
            hud::label(s, "Text", &eye->object(), {0.5f, 0.5f}, {0, 0}, {290, 30}, "NOT ON THIS DEVICE YET", 16, hud::kSoft);
            // Has the same place, size and key as the choose button, so the two must not be active
            // together; that is why the choose button is hidden below. The click list is empty
            // here: the button travels on in `marks.download` to the download widgets.
            engine::Button* download = button(s, c, "Download", {0.5f, 0}, {0, 24}, {300, 76}, Icon::ArrowDown,
                                              "DOWNLOAD", hud::kAction, {}, MenuKeys::kConfirm);
            choose->object().setActive(false);  // until the model is on the device
            // The three lists grow together, so one index means the same slot in each of them.
            out.marks.download.push_back(&download->object());
            out.marks.select.push_back(&choose->object());
            out.marks.eye.push_back(&eye->object());
        }
        c->setActive(false);
        out.detailCards.emplace_back(c);
    }
    return out;
}

// Always returns eight entries. With four models and one downloadable, entries 0 to 3 are the
// models, 4 and 5 the "Slot" filler, 6 the downloadable and 7 its filler.
std::vector<std::pair<std::string, std::string>> slotNames(const std::vector<GarageModel>& models,
                                                           const std::vector<std::string>& downloadable) {
    std::vector<std::pair<std::string, std::string>> names;
    for (const GarageModel& g : models) names.emplace_back(g.name, g.kind);
    // Pads or cuts to six, which is what puts the first downloadable on slot 7 however many models
    // there are.
    names.resize(6, {"Slot", ""});
    for (const std::string& d : downloadable) names.emplace_back(d, "Downloadable");
    names.resize(8, {"Downloadable", "Downloadable"});
    return names;
}

}  // namespace

// Needs `ui.manager` to be set. It fills in `ui.garage`, `ui.trains`, `ui.coaches`, `ui.roller`
// and the slot marks, most of which buildJourneyScreen uses, so it must run before that.
void buildGarageScreen(engine::Scene& s, Object* canvas, const MenuHosts& hosts, MenuUi& ui, const Faces& f) {
    MenuUIManager& m = *ui.manager;
    Object* panel = &hud::fill(s, "Locomotive Panel", canvas)->object();
    m.locomotivePanel = panel;
    // Not a child of the panel, so hiding the panel does not deactivate the behaviour that the
    // buttons call.
    Object* view = s.createObject("Garage View");
    auto* g = view->addComponent<LocomotiveEngineShow>();
    ui.garage = g;
    g->_menuUIManger = &m;
    ui.roller = hosts.roller;
    header(s, panel, "GARAGE", {call(view, "LocomotiveEngineShow", "BackButtonOnLocomotiveSection")});

    Object* profile = &hud::panel(s, "Garage Profile", panel, {0, 1}, {20, -112}, {320, 64}, hud::kGlass, 32)->object();
    engine::Image* pic = hud::panel(s, "Profile Picture", profile, {0, 0.5f}, {8, 0}, {48, 48}, {1, 1, 1, 1}, 24);
    pic->sprite = f.avatar;
    pic->iconPadding = 0.2f;
    // The picture and the name are handed to the manager, which owns the profile shown here; the
    // name starts as the guest's.
    pic->raycastTarget = false;
    m.garageProfilePic = pic;
    m.garageProfileName = hud::label(s, "Profile Name", profile, {0, 0.5f}, {66, 0}, {244, 44}, MenuUIManager::kGuestName, 20);
    m.garageProfileName->alignment = TextAnchor::MiddleLeft;

    // The locomotive tab starts in the lit colour and the coach tab in the unlit one, so the
    // screen opens on locomotives.
    engine::Button* engines = button(s, panel, "Locomotives Tab", {0.5f, 1}, {-150, -116}, {260, 60}, Icon::Train,
                                     "LOCOMOTIVES", hud::kAction, {call(view, "LocomotiveEngineShow", "EngineActiveButton")});
    engine::Button* coaches = button(s, panel, "Coaches Tab", {0.5f, 1}, {150, -116}, {260, 60}, Icon::Train, "COACHES",
                                     hud::kUnlit, {call(view, "LocomotiveEngineShow", "CoachesActiveButton")});
    g->engineTab = engines->object().getComponent<engine::Image>();
    g->coachTab = coaches->object().getComponent<engine::Image>();
    g->tabOn = f.tabOn;
    g->tabOff = f.tabOff;
    // One key for both tabs: it toggles, where each tab button goes to a fixed side.
    engine::Button* swap = hud::roundButton(s, "Switch Tab", panel, {0.5f, 1}, {330, -114}, 56, Icon::Retry, MenuKeys::kTab);
    swap->object().getComponent<engine::Image>()->color = hud::kUnlit;
    swap->onClick = {call(view, "LocomotiveEngineShow", "SwitchSubPanel")};
    // Both tuples must have the same type for the braced list to be deduced, so a new row needs
    // the same kinds of value, the float suffix included. The offset of -470 keeps the right arrow
    // clear of the details card, which takes up 24 + 420 = 444 from that edge.
    for (auto [name, anchor, x, icon, op, key] :
         {std::tuple{"Previous Slot", Vec2{0, 0.5f}, 24.f, Icon::ArrowLeft, "PreviousSlot", MenuKeys::kLeft},
          std::tuple{"Next Slot", Vec2{1, 0.5f}, -470.f, Icon::ArrowRight, "NextSlot", MenuKeys::kRight}}) {
        engine::Button* b = hud::roundButton(s, name, panel, anchor, {x, 40}, 72, icon, key);
        b->object().getComponent<engine::Image>()->color = hud::kAction;
        b->onClick = {call(view, "LocomotiveEngineShow", op)};
    }

    // Created before the cards because the choose buttons call these objects.
    Object* trainButtons = s.createObject("Train Selection", panel);
    Object* coachButtons = s.createObject("Coach Selection", panel);
    auto* trains = trainButtons->addComponent<TrainSelection>();
    auto* coachSets = coachButtons->addComponent<CoachSelection>();
    ui.trains = trains;
    ui.coaches = coachSets;
    KindOut l = buildKind(s, panel, view, trainButtons, kLocomotives,
                          slotNames(hosts.locomotives, hosts.downloadableLocomotives), f);
    KindOut c = buildKind(s, panel, view, coachButtons, kCoaches, slotNames(hosts.coachSets, hosts.downloadableCoachSets), f);
    // The casts give the list a single element type. Both kinds share the same three button faces.
    for (SlotSelection* sel : {static_cast<SlotSelection*>(trains), static_cast<SlotSelection*>(coachSets)}) {
        sel->_trainSELECTED = f.chosen;
        sel->_trainSELECTnoVideo = f.open;
        sel->_trainSELECT = f.closed;
    }
    trains->slotImages = l.faces;
    coachSets->slotImages = c.faces;
    // The coaches' counterpart, a link to the journey list, is set in buildJourneyScreen, because
    // that list does not exist yet.
    trains->_locomotiveEngineshow = g;

    g->_engineThumbObject = l.thumbs;
    g->_engineDetailsObject = l.details;
    g->newEngineDetailsList = l.detailCards;
    g->selectionBarEngine = l.bars;
    g->_coachThumbObject = c.thumbs;
    g->_coachdetailsObject = c.details;
    g->newCoachDetailsList = c.detailCards;
    g->selectionBarCoach = c.bars;
    // Kept for buildJourneyScreen, which passes them to the download widgets.
    ui.locomotiveMarks = l.marks;
    ui.coachMarks = c.marks;
    // The tuples hold addresses so that the loop writes into the hosts' garage fields themselves,
    // not into copies.
    for (auto [models, list, parent] : {std::tuple{&hosts.locomotives, &g->newEngineList, &g->_engineObject},
                                        std::tuple{&hosts.coachSets, &g->newCoachList, &g->_coachObject}}) {
        for (const GarageModel& model : *models) {
            // A model without a preview still takes an entry. If the third has none, index 2 is
            // empty and the fourth model stays at index 3, in step with its card.
            list->emplace_back(model.preview);
            if (model.preview) {
                *parent = model.preview->parent();
                // Previews start hidden, so none stands on the turntable until the garage shows
                // one.
                model.preview->setActive(false);
            }
        }
        list->resize(8);  // slots 7 and 8 stay empty until their models are on the device
    }

    Object* card = nullptr;
    // `modal` returns the pop-up to show and hide and sets `card` to the object its contents go
    // on, so it has to run before the label and buttons below.
    g->_warnPopUp = modal(s, canvas, "Garage Warning", {600, 300}, "A DOWNLOAD IS RUNNING", &card);
    hud::label(s, "Text", card, {0.5f, 0.5f}, {0, 30}, {540, 60}, "Wait for it to finish, or leave it and try later.", 22,
               hud::kSoft);
    // No key is given here while WAIT takes the confirm key, so leaving a download takes a
    // deliberate press of this button.
    button(s, card, "Leave It", {0.5f, 0}, {-140, 40}, {250, 76}, Icon::Close, "LEAVE IT", hud::kUnlit,
           {call(view, "LocomotiveEngineShow", "LocoDisposeManual")});
    button(s, card, "Wait", {0.5f, 0}, {140, 40}, {250, 76}, Icon::Check, "WAIT", hud::kLit,
           {call(view, "LocomotiveEngineShow", "CancelPopUp")}, MenuKeys::kConfirm);
}

}  // namespace railcab::world::menu
