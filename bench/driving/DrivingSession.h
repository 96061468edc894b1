#pragma once
// What the driving benchmarks share: the engine and game set up as `railcab --journey N` sets them up (types,
// asset loaders, the journey written into an in-memory preference store), a runtime with the input, UI and
// silent audio services, and the driving scene loaded with its cab found. The caller adds a window first when
// it draws.
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputService.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/prefs/PreferenceStore.h"
#include "engine/platform/prefs/Prefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiService.h"
#include "game/data/JourneyCatalogue.h"
#include "game/data/PrefKeys.h"
#include "game/driving/SpeedController.h"

namespace bench {

inline constexpr const char* kDrivingScene = "Dezora ve Ravedav";

// MB of the process's largest resident set so far.
inline double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

// MB resident now.
inline double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * 4096 / (1024 * 1024);
}

class DrivingSession {
    // First, so that they outlive the runtime and its scene.
    engine::PreferenceStore store_;
    engine::AssetDatabase assets_;
    std::vector<engine::Service*> added_;

public:
    DrivingSession(int journey, const std::string& assetsRoot) {
        engine::Log::setLevel(engine::LogLevel::Warning);
        engine::Prefs::use(&store_);  // in memory: the run leaves no trace
        assets_.addRoot(assetsRoot);
        registerAssetLoaders(assets_);
        engine::AssetDatabase::setCurrent(&assets_);
        registerAllTypes(engine::TypeRegistry::instance());
        Pref::set(Keys::SELECTED_JOURNEY, journey);
        Pref::set(Keys::QUICK_PLAY, 0);
        JourneyCatalogue::DetectSelectedJourney();
        JourneyCatalogue::MenuDefaultTrainAccordingToJourney();
        runtime.setBuildList(assets_.buildList());
        runtime.setSceneLoader(assets_.sceneLoader());
    }
    ~DrivingSession() {
        for (engine::Service* s : added_) runtime.removeService(s);
        engine::AssetDatabase::setCurrent(nullptr);
        engine::Prefs::use(nullptr);
    }
    DrivingSession(const DrivingSession&) = delete;
    DrivingSession& operator=(const DrivingSession&) = delete;

    // In frame order; a window (if any) goes first, as in the game.
    void addService(engine::Service& s) {
        runtime.addService(&s);
        added_.push_back(&s);
    }
    void addStandardServices() {
        addService(input);
        addService(ui);
        addService(audio);
    }

    // Loads the driving scene and finds its cab; prints why and returns false when it cannot.
    bool load() {
        std::string error;
        if (!runtime.loadSceneNow(kDrivingScene, error)) {
            std::fprintf(stderr, "cannot load the driving scene: %s\n", error.c_str());
            return false;
        }
        engine::Object* cab = runtime.activeScene().find("Speed Controller");
        controller = cab ? cab->getComponent<SpeedController>() : nullptr;
        if (!controller) std::fprintf(stderr, "the driving scene has no cab\n");
        return controller != nullptr;
    }
    // Call after the first frame (the cab finds its slider and the locomotive at start-up).
    void fullThrottle() { controller->_mySpeedSlider->setValue(controller->_mySpeedSlider->maxValue); }
    engine::Vec3 enginePosition() const { return controller->_engineRigidbody->object().position(); }

    engine::Runtime runtime;
    engine::InputService input;
    engine::UiService ui;
    engine::AudioService audio{engine::AudioService::Output::Silent};
    SpeedController* controller = nullptr;
};

}  // namespace bench
