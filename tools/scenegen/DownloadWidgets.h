#pragma once
// The menu's download widgets and the three download controllers that drive them:
//   - RouteBundleController on the journey list's object, MenuLocomotiveController and MenuCoachController on
//     an object of their own ("Download Controllers"), all of them on objects that stay active, so downloads
//     run on whatever panel is shown;
//   - the combined download panel "multiple Download Panel" (under a dimmed layer, hidden): a row each for
//     the route, the journey's locomotive and its coach set, with caption, status, bar, percentage, error and
//     download button; its play and close buttons are left for the journey list to bind;
//   - the garage's progress panels (one per kind, moved beside the pressed slot button while a download runs);
//   - the short warning box ("Check your internet connection", "Other download in progress");
//   - the garage's per-slot marks of slots 7 and 8, which the garage builds in its detail cards: the builder
//     takes them into the controllers' lists and binds each download button to its bundle.
// The journey list binds the combined panel's row buttons (to its own operations, which test the network
// first); bindRowsToControllers binds them to the controllers directly instead.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

class GarageView;
class JourneyScreenView;
class MenuCoachController;
class MenuLocomotiveController;
class RouteBundleController;

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace railcab::world {

struct DownloadHosts {
    engine::Object* canvas = nullptr;       // the menu's canvas: the combined panel and the warning box go on it
    engine::Object* journeyList = nullptr;  // the journey list's object; the route controller joins it
    engine::Object* garagePanel = nullptr;  // the garage panel ("locomotivePanel"), home of its progress panels
    engine::Object* roller = nullptr;       // the turntable the previews stand on
    GarageView* garage = nullptr;           // may be missing: previews then only join the turntable
    JourneyScreenView* journeys = nullptr;  // may be missing: nothing is told to refresh
};

// The garage's marks of the two downloadable slots of one kind (entry 0: slot 7, entry 1: slot 8).
struct SlotMarks {
    std::vector<engine::Object*> download, select, eye;
};

// One row of the combined download panel.
struct DownloadRow {
    engine::Object* row = nullptr;
    engine::Button* button = nullptr;
    engine::Image* bar = nullptr;
    engine::Text* caption = nullptr;
    engine::Text* status = nullptr;
    engine::Text* percentage = nullptr;
    engine::Text* error = nullptr;
};

struct DownloadWidgets {
    RouteBundleController* route = nullptr;
    MenuLocomotiveController* locomotive = nullptr;
    MenuCoachController* coach = nullptr;
    engine::Object* popUp = nullptr;         // the dimmed layer holding the combined panel; hidden
    engine::Object* combinedPanel = nullptr; // "multiple Download Panel"
    DownloadRow routeRow, locomotiveRow, coachRow;
    engine::Button* playNow = nullptr;       // the panel's play button, for the journey list to bind
    engine::Button* close = nullptr;         // its close button, likewise
    engine::Object* warning = nullptr;       // the short warning box
};

// The bundles of the downloadable slots, in slot order (7, 8).
inline const char* const kLocomotiveBundles[] = {"wdm3a_engine", "wdp_engine"};
inline const char* const kCoachBundles[] = {"garibrath_coach", "humsafar_coach"};

// Builds the widgets and controllers; the sprite files of the button faces go into `files`.
DownloadWidgets buildDownloadWidgets(engine::Scene& scene, const DownloadHosts& hosts, const SlotMarks& locomotives,
                                     const SlotMarks& coaches, std::map<std::string, std::string>& files);

// Binds the combined panel's three row buttons straight to the controllers: the route "mtoa_route", the
// locomotive and coach of the given bundle names.
void bindRowsToControllers(const DownloadWidgets& w, const std::string& locomotiveBundle, const std::string& coachBundle);

}  // namespace railcab::world
