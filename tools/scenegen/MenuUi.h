#pragma once
// The menu's screens on one canvas, wired to the menu's behaviours: the main panel over the station view,
// the journey list with its loading screen and download pop-up, the garage over the turntable, the
// information and settings panels, the exit confirmation and the download warning. Layout in canvas units of
// the 1280×720 reference; every control also answers a key and a controller button (MenuKeys).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/menu/MenuUIManager.h"
#include "tools/scenegen/DownloadWidgets.h"

class CoachSelection;
class JourneyLockUnlock;
class LocomotiveEngineShow;
class TrainSelection;

namespace engine {
class AudioClip;
}

namespace railcab::world {

// A model the garage shows for a built-in slot, with the words of its details card.
struct GarageModel {
    engine::Object* preview = nullptr;  // on the turntable; the garage shows and hides it
    std::string name, kind;
};

// The outside pages the information panel opens.
struct MenuLinks {
    std::string moreApps, privacyPolicy, otherGame, socialPage;
};

struct MenuHosts {
    engine::Object* camera = nullptr;  // holds the menu camera
    engine::Object* station = nullptr;  // the main view's backdrop
    engine::Object* garage = nullptr;   // the garage's backdrop
    engine::Object* roller = nullptr;   // the turntable
    MenuUIManager::View mainView, garageView;
    std::shared_ptr<engine::AudioClip> music, tap;
    MenuLinks links;
    // Slots 1-6 of each kind (fewer leave the rest empty); slots 7 and 8 come from the download controllers.
    std::vector<GarageModel> locomotives, coachSets;
    std::vector<std::string> downloadableLocomotives, downloadableCoachSets;  // names of slots 7 and 8
};

struct MenuUi {
    engine::Object* canvas = nullptr;
    MenuUIManager* manager = nullptr;
    JourneyLockUnlock* journeys = nullptr;
    LocomotiveEngineShow* garage = nullptr;
    TrainSelection* trains = nullptr;
    CoachSelection* coaches = nullptr;
    SlotMarks locomotiveMarks, coachMarks;  // the garage's marks of slots 7 and 8
    engine::Object* roller = nullptr;
    DownloadWidgets downloads;
};

// Builds the canvas and the behaviours; sprite files go into `files`.
MenuUi buildMenuUi(engine::Scene& scene, const MenuHosts& hosts, std::map<std::string, std::string>& files);

}  // namespace railcab::world
