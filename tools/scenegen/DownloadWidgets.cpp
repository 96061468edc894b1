/*
 * Builds the download interface of the menu: a combined pop-up with one row each for route,
 * locomotive and coaches, a warning box, and a progress panel per model kind in the garage.
 * buildDownloadWidgets makes the widgets first, then creates the three controllers and hands them
 * pointers to those widgets, so the rows must exist before the wiring. The two model controllers
 * share one object and one warning box, and each gets two label sets, for the garage and for the
 * pop-up. The rows' own buttons stay unbound until bindRowsToControllers, which needs the finished
 * result and the bundle names chosen by the caller.
 */
#include "tools/scenegen/DownloadWidgets.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/BundleCache.h"
#include "game/content/MenuCoachController.h"
#include "game/content/MenuLocomotiveController.h"
#include "game/content/RouteBundleController.h"
#include "tools/scenegen/HudKit.h"
#include "tools/scenegen/SceneKit.h"

namespace railcab::world {
namespace {

using engine::Object;
using engine::Vec2;

const engine::Color kDull{0.3f, 0.34f, 0.4f, 1};
const engine::Color kTryAgain{0.93f, 0.48f, 0.16f, 1};
const engine::Color kTrack{1, 1, 1, 0.14f};
// The HUD sheet's colour with its alpha forced to 1, so the two stay matched if the sheet's tint
// changes.
const engine::Color kOpaqueSheet{hud::kSheet.r, hud::kSheet.g, hud::kSheet.b, 1};
constexpr Vec2 kCard{900, 540};
// On a row 852 wide the caption takes 20 + 170 = 190, the progress group runs from 196 to 196 +
// 420 = 616, and the button needs 210 + 16 at the right, from 626. Widening one of them means
// moving the others.
constexpr Vec2 kRow{852, 112};
constexpr Vec2 kProgress{420, 96};  // status, bar, percentage and error of one download
constexpr Vec2 kRowButton{210, 56};  // the caption "DOWNLOAD" on one line beside its icon
constexpr float kStatusText = 22, kSmallText = 18, kCaptionText = 24;

// One set of button faces shared by every download button. Buttons start bright; the controllers
// receive the others to swap in, the route controller only bright and dull.
struct Faces {
    std::shared_ptr<engine::Sprite> bright, dull, tryAgain;
};

// Status over a bar with its percentage beside it, the error underneath: `status`, `bar`, `percentage` and
// `error` of one label set, in a group of its own (the set's progress object).
Object* progressGroup(engine::Scene& s, const std::string& name, Object* parent, Vec2 anchor, Vec2 position,
                      DownloadRow& labels) {
    Object* g = &hud::rect(s, name, parent, anchor, position, kProgress)->object();
    // Status and percentage share the top line: 420 - 96 = 324 for the text and 96 for the number.
    labels.status = hud::label(s, "Status", g, {0, 1}, {0, 0}, {kProgress.x - 96, 30}, "DOWNLOAD", kStatusText);
    labels.status->alignment = engine::TextAnchor::MiddleLeft;
    labels.percentage = hud::label(s, "Percentage", g, {1, 1}, {0, 0}, {96, 30}, "0%", kStatusText, hud::kSoft);
    labels.percentage->alignment = engine::TextAnchor::MiddleRight;
    hud::panel(s, "Bar Track", g, {0, 0.5f}, {0, 2}, {kProgress.x, 14}, kTrack, 7)->shadowSize = 0;
    // The bar has the same rectangle as its track and is made after it; progress shows through
    // fillAmount, not through the width, so both keep equal sizes. It starts empty to agree with
    // "0%".
    labels.bar = hud::panel(s, "Bar", g, {0, 0.5f}, {0, 2}, {kProgress.x, 14}, hud::kLit, 7);
    labels.bar->shadowSize = 0;
    labels.bar->fillMethod = engine::FillMethod::Horizontal;
    labels.bar->fillAmount = 0;
    labels.bar->raycastTarget = false;
    labels.error = hud::label(s, "Error", g, {0, 0}, {0, 0}, {kProgress.x, 28}, "", kSmallText, hud::kDanger);
    labels.error->alignment = engine::TextAnchor::MiddleLeft;
    return g;
}

DownloadRow row(engine::Scene& s, Object* panel, const std::string& name, const std::string& caption, float y,
                const Faces& faces) {
    DownloadRow r;
    r.row = &hud::panel(s, name + " Row", panel, {0.5f, 1}, {0, y}, kRow, {1, 1, 1, 0.05f}, 16)->object();
    r.row->getComponent<engine::Image>()->shadowSize = 0;
    r.caption = hud::label(s, "Caption", r.row, {0, 0.5f}, {20, 0}, {170, 60}, caption, kCaptionText);
    r.caption->alignment = engine::TextAnchor::MiddleLeft;
    // The group's object is not kept in the row; later code finds it again as the parent of the
    // status label, so that label must stay a direct child of the group.
    progressGroup(s, "Progress", r.row, {0, 0.5f}, {196, 0}, r);
    r.button = hud::wideButton(s, "Download", r.row, {1, 0.5f}, {-16, 0}, kRowButton, engine::Icon::ArrowDown,
                               "DOWNLOAD", hud::kAction);
    r.button->object().getComponent<engine::Image>()->sprite = faces.bright;
    return r;
}

// The garage's progress panel of one kind, made at home under the garage panel and hidden; opaque, as it sits
// over the card of the slot being downloaded.
Object* garageProgress(engine::Scene& s, Object* garagePanel, const std::string& kind, DownloadRow& labels) {
    // The panel exceeds the label group by 24 by 16, a margin of 12 at the sides and 8 above and
    // below.
    engine::Image* p = hud::panel(s, kind + " Download Progress", garagePanel, {0.5f, 0}, {0, 116},
                                  kProgress + Vec2(24, 16), kOpaqueSheet, 14);
    Object* o = &p->object();
    progressGroup(s, "Labels", o, {0.5f, 0.5f}, {0, 0}, labels);
    labels.status->text = "DOWNLOADING...";
    o->setActive(false);
    return o;
}

// The set arrives by value, so its members have to refer to the controller's own fields for these
// assignments to reach the controller.
void useLabels(ModelDownloadController::LabelSet set, const DownloadRow& r, Object* panel) {
    set.bar = r.bar;
    set.status = r.status;
    set.percentage = r.percentage;
    set.error = r.error;
    set.panel = panel;
}

// Wires what both model kinds have in common. `type` must be the class name of `c`, since both
// controllers sit on one object and a press finds its component by that name; `bundles` is matched
// to the download marks by index and needs a name for each.
void wireCommon(ModelDownloadController& c, const DownloadHosts& h, const Faces& faces, Object* warning,
                engine::Text* warningText, const SlotMarks& marks, const char* const bundles[2],
                const std::string& downloadOperation, const std::string& type) {
    c._locomotiveEngineShowScript = h.garage;
    c.locomotivePanel = h.garagePanel;
    c.Roller = h.roller;
    c.warningObj = warning;
    c.downloadingWarning = warningText;
    c.downloadActiveImg = faces.bright;
    c.downloadNonActiveImg = faces.dull;
    c.tryAgainDownload = faces.tryAgain;
    for (std::size_t i = 0; i < marks.download.size(); ++i) {
        Object* download = marks.download[i];
        // A null mark is still appended, so an index in the list goes on meaning the same slot;
        // only its press and face are skipped.
        c._downloadButtonList.emplace_back(download);
        // The press is appended, so anything the button already called stays in place.
        if (auto* b = download ? download->getComponent<engine::Button>() : nullptr)
            b->onClick.push_back({&c.object(), type, downloadOperation, engine::OpArg(std::string(bundles[i]))});
        if (auto* image = download ? download->getComponent<engine::Image>() : nullptr) image->sprite = faces.bright;
    }
    for (Object* o : marks.select) c.selectButtonList.emplace_back(o);
    for (Object* o : marks.eye) c._eyeList.emplace_back(o);
}

}  // namespace

DownloadWidgets buildDownloadWidgets(engine::Scene& s, const DownloadHosts& h, const SlotMarks& locomotives,
                                     const SlotMarks& coaches, std::map<std::string, std::string>& files) {
    DownloadWidgets w;
    Faces faces{hud::face("ui/menu/Download Bright.sprite.json", hud::kAction, files),
                hud::face("ui/menu/Download Dull.sprite.json", kDull, files),
                hud::face("ui/menu/Download Try Again.sprite.json", kTryAgain, files)};

    // The combined download panel, over a dimmed screen that keeps presses from the panels beneath.
    engine::Image* dim = hud::fill(s, "Downloads Pop-up", h.canvas)->object().addComponent<engine::Image>();
    dim->color = {0, 0, 0, 0.62f};
    w.popUp = &dim->object();
    // The card takes its name from the controller's constant, so the two cannot drift apart.
    engine::Image* card = hud::panel(s, ModelDownloadController::kCombinedPanel, w.popUp, {0.5f, 0.5f}, {0, 0}, kCard,
                                     hud::kSheet, 24);
    w.combinedPanel = &card->object();
    hud::label(s, "Title", w.combinedPanel, {0.5f, 1}, {0, -18}, {kCard.x - 48, 48}, "DOWNLOADS FOR THIS JOURNEY", 30);
    // Rows 112 high at a step of 120 leave 8 between them; the last ends at 320 + 112 = 432 of
    // 540, above the two buttons, which reach 24 + 72 = 96 up from the bottom.
    w.routeRow = row(s, w.combinedPanel, "Route", "ROUTE", -80, faces);
    w.locomotiveRow = row(s, w.combinedPanel, "Locomotive", "LOCOMOTIVE", -200, faces);
    w.coachRow = row(s, w.combinedPanel, "Coach", "COACHES", -320, faces);
    w.playNow = hud::wideButton(s, "Play Now", w.combinedPanel, {0.5f, 0}, {150, 24}, {280, 72}, engine::Icon::Play,
                                "PLAY", hud::kLit);
    w.close = hud::wideButton(s, "Close", w.combinedPanel, {0.5f, 0}, {-150, 24}, {280, 72}, engine::Icon::Close,
                              "CLOSE", hud::kUnlit);
    // Only the dimmed root is switched off; the card beneath keeps its own active state and shows
    // again with the root.
    w.popUp->setActive(false);

    engine::Image* warningBox = hud::panel(s, "Download Warning Box", h.canvas, {0.5f, 1}, {0, -120}, {620, 80},
                                           hud::kSheet, 20);
    w.warning = &warningBox->object();
    engine::Text* warningText = hud::label(s, "Text", w.warning, {0.5f, 0.5f}, {0, 0}, {580, 60}, "", kStatusText);
    w.warning->setActive(false);

    // The route controller shares the journey list's object, where each finds the other.
    w.route = h.journeyList->addComponent<RouteBundleController>();
    // The progress object is the group round the labels, not the whole row, so hiding it leaves
    // the caption and the download button in view.
    w.route->_progressObj = w.routeRow.status->object().parent();
    w.route->progressBar = w.routeRow.bar;
    w.route->downloadTxt = w.routeRow.status;
    w.route->percentageProgTxt = w.routeRow.percentage;
    w.route->ErrorMSG = w.routeRow.error;
    w.route->downloadButton = &w.routeRow.button->object();
    w.route->downloadBtnImageR = w.routeRow.button->object().getComponent<engine::Image>();
    w.route->downloadDullSprt = faces.dull;
    w.route->downloadBrightSprt = faces.bright;

    Object* controllers = place(s, nullptr, "Download Controllers");
    w.locomotive = controllers->addComponent<MenuLocomotiveController>();
    w.coach = controllers->addComponent<MenuCoachController>();
    wireCommon(*w.locomotive, h, faces, w.warning, warningText, locomotives, kLocomotiveBundles, "EngineDownloader",
               "MenuLocomotiveController");
    wireCommon(*w.coach, h, faces, w.warning, warningText, coaches, kCoachBundles, "CoachDownloader",
               "MenuCoachController");

    // Pairs each controller with its name prefix and its row in the pop-up, so both kinds go
    // through the same steps below.
    const std::pair<ModelDownloadController*, std::pair<const char*, const DownloadRow*>> kinds[] = {
        {w.locomotive, {"Locomotive", &w.locomotiveRow}}, {w.coach, {"Coach", &w.coachRow}}};
    for (const auto& [controller, kind] : kinds) {
        DownloadRow garage;
        Object* panel = garageProgress(s, h.garagePanel, kind.first, garage);
        controller->_progressObject = panel;
        // The garage set's panel is the outer, opaque sheet, which starts hidden, while the
        // combined set's is the bare label group inside its row.
        useLabels(controller->garageLabels(), garage, panel);
        useLabels(controller->combinedLabels(), *kind.second, kind.second->status->object().parent());
        // Before a download the working labels are the garage's.
        controller->progressFillbar = garage.bar;
        controller->ShowDownloadingTxt = garage.status;
        controller->ProgressPercentage = garage.percentage;
        controller->errorMsg = garage.error;
    }
    // The two classes name this field differently, so it is set here and not in wireCommon.
    w.locomotive->_jrnyLockUnlkScript = h.journeys;
    w.coach->_jrnyLockUnlkScriptC = h.journeys;
    return w;
}

// Call this once per set of widgets: presses are appended, so a second call would make one press
// start two downloads. The route always uses the fixed route bundle, while the other two use the
// names passed in.
void bindRowsToControllers(const DownloadWidgets& w, const std::string& locomotiveBundle, const std::string& coachBundle) {
    w.routeRow.button->onClick.push_back(
        {&w.route->object(), "RouteBundleController", "RouteDownloader", engine::OpArg(std::string(BundleCache::kRouteBundle))});
    w.locomotiveRow.button->onClick.push_back(
        {&w.locomotive->object(), "MenuLocomotiveController", "EngineDownloader", engine::OpArg(locomotiveBundle)});
    w.coachRow.button->onClick.push_back(
        {&w.coach->object(), "MenuCoachController", "CoachDownloader", engine::OpArg(coachBundle)});
}

}  // namespace railcab::world
