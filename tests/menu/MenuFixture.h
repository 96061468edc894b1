#pragma once
// The menu's screens from the scene generator's builder on a running scene with an in-memory preference
// store: a bare camera, backdrops and turntable stand in for the 3D menu scene, and two small objects per kind
// stand in for the garage's built-in models.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/platform/device/Device.h"
#include "engine/platform/files/Files.h"
#include "engine/platform/prefs/PreferenceStore.h"
#include "engine/platform/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistration.h"
#include "game/ads/Adverts.h"
#include "game/data/CoinManager.h"
#include "game/data/LoadingScreenData.h"
#include "game/data/PrefKeys.h"
#include "game/level/GameController.h"
#include "game/menu/CoachSelection.h"
#include "game/menu/JourneyLockUnlock.h"
#include "game/menu/LocomotiveEngineShow.h"
#include "game/menu/MenuUIManager.h"
#include "game/menu/TrainSelection.h"
#include "game/registry.h"
#include "tests/platform/TempFolder.h"
#include "tools/scenegen/MenuUi.h"

namespace menu_test {

using engine::Object;

// Shows nothing and only notes what was asked for, so a test can count interstitials and read the
// reward types of the videos in the order requested.
class RecordingAdverts : public Adverts {
public:
    int interstitials = 0;
    std::vector<std::string> videos;
    void showInterstitial() override { ++interstitials; }
    void showSceneChangeAdvert() override {}
    void showRewardedVideo(const std::string& rewardType) override { videos.push_back(rewardType); }
};

class MenuFixture : public ::testing::Test {
protected:
    MenuFixture() {
        // The type registry is one per process, but googletest constructs a new fixture for each
        // test, so the static flag limits registration to the first one.
        static bool registered = false;
        if (!registered) {
            engine::TypeRegistry& types = engine::TypeRegistry::instance();
            engine::registerPhysicsTypes(types);
            engine::registerUiTypes(types);
            registerGameTypes(types);
            registered = true;
        }
        engine::Prefs::use(&store);
        engine::Files::setPersistentDataPath(data.path());
        Adverts::install(&adverts);
        // These two are static and would otherwise carry a value from one test into the next.
        GameController::nextOk = 0;
        CoinManager::coin = 0;
        rt.setBuildList({"menu", "Dezora ve Ravedav"});
        // No scene is built: the requested name is appended to `loaded` and success is reported,
        // so a test checks a scene change by reading that list.
        rt.setSceneLoader([this](engine::Scene&, const std::string& name, std::string&) {
            loaded.push_back(name);
            return true;
        });
        engine::Device::forceReachability(engine::NetworkReachability::NotReachable);
    }
    ~MenuFixture() override {
        // This body runs before the members are destroyed, so the global hooks let go of `adverts`
        // and `store` while both still exist.
        Adverts::install(nullptr);
        engine::Device::forceReachability(std::nullopt);
        engine::Prefs::use(nullptr);
        engine::AudioListener::setVolume(1);
    }

    engine::Scene& scene() { return rt.activeScene(); }

    // Builds the menu (after a test has set its keys) and runs its first frame.
    void open() {
        scene().createObject("EventSystem")->addComponent<engine::EventSystem>();
        scene().createObject("Loading Screen Data")->addComponent<LoadingScreenData>();
        railcab::world::MenuHosts hosts;
        hosts.camera = scene().createObject("Menu Camera");
        hosts.camera->addComponent<engine::Camera>();
        hosts.station = scene().createObject("Station");
        hosts.garage = scene().createObject("Garage");
        hosts.roller = scene().createObject("Roller", hosts.garage);
        // One pass fills both lists through pointers into `hosts`. The locomotive pass makes
        // "Locomotive Models 1" and "Locomotive Models 2", with the display names "Model 1" and
        // "Model 2".
        for (auto [list, parentName] : {std::pair{&hosts.locomotives, "Locomotive Models"}, std::pair{&hosts.coachSets, "Coach Models"}}) {
            Object* parent = scene().createObject(parentName, hosts.roller);
            for (int slot = 1; slot <= 2; ++slot)
                list->push_back({scene().createObject(std::string(parentName) + " " + std::to_string(slot), parent),
                                 "Model " + std::to_string(slot), "kind"});
        }
        hosts.links = {"https://example.org/apps", "https://example.org/privacy", "", "https://example.org/social"};
        ui = railcab::world::buildMenuUi(scene(), hosts, files);
        m = ui.manager;
        frame();
    }
    void frame() { rt.frame(1 / 60.f); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    Object* named(const std::string& name, Object* under = nullptr) {
        Object* found = nullptr;
        auto visit = [&](Object* root) {
            root->visit(false, [&](const Object& o) {
                // The `!found` test keeps the first match, because the loop over the roots goes on
                // after a hit. With no match the result is null.
                if (!found && o.name() == name) found = const_cast<Object*>(&o);
                return !found;
            });
        };
        if (under) visit(under);
        else
            for (Object* root : scene().roots()) visit(root);
        return found;
    }
    // Presses the button named `name` under `under` as a tap does (it becomes the selected object).
    void press(const std::string& name, Object* under = nullptr) {
        Object* o = named(name, under);
        // A failed ASSERT leaves only press(), not the calling test, which goes on with its next
        // line.
        ASSERT_TRUE(o) << "no button " << name;
        auto* b = o->getComponent<engine::Button>();
        ASSERT_TRUE(b) << name << " is no button";
        if (auto* events = engine::EventSystem::current()) events->setSelectedGameObject(o);
        b->click();
    }
    // An unset reference counts as not shown, so a false result does not prove that the object
    // exists.
    bool shown(const engine::Ref<Object>& o) const { return o && o->activeInHierarchy(); }

    engine::Runtime rt;
    engine::PreferenceStore store;
    engine::TempFolder data;
    RecordingAdverts adverts;
    std::vector<std::string> loaded;
    std::map<std::string, std::string> files;
    railcab::world::MenuUi ui;
    MenuUIManager* m = nullptr;
};

}  // namespace menu_test
