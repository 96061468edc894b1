// driving_run_bench: journey N of the generated driving scene, driven headless at full throttle for a stretch
// of game time with the frame loop, physics, the cab and the HUD's layout running as in `railcab --headless`.
// Prints the wall time, game seconds per wall second and the peak memory of the process.
//
//   driving_run_bench [--journey N] [--seconds S] [--assets DIR]     (defaults: 1, 400, the build's assets)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "game/data/JourneyCatalogue.h"
#include "game/data/PrefKeys.h"
#include "game/driving/SpeedController.h"

namespace {

struct Args {
    int journey = 1;
    float seconds = 400;  // of game time
    std::string assets = RAILCAB_ASSETS;
};

bool parse(int argc, char** argv, Args& a) {
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--journey")) a.journey = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seconds")) a.seconds = float(std::atof(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--assets")) a.assets = argv[i + 1];
        else return false;
    }
    return argc % 2 == 1 && a.seconds > 0;
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args)) {
        std::fprintf(stderr, "usage: driving_run_bench [--journey N] [--seconds S] [--assets DIR]\n");
        return 2;
    }
    engine::Log::setLevel(engine::LogLevel::Warning);
    engine::PreferenceStore store;  // in memory: the run leaves no trace
    engine::Prefs::use(&store);
    engine::AssetDatabase assets;
    assets.addRoot(args.assets);
    registerAssetLoaders(assets);
    engine::AssetDatabase::setCurrent(&assets);
    registerAllTypes(engine::TypeRegistry::instance());

    Pref::set(Keys::SELECTED_JOURNEY, args.journey);
    Pref::set(Keys::QUICK_PLAY, 0);
    JourneyCatalogue::DetectSelectedJourney();
    JourneyCatalogue::MenuDefaultTrainAccordingToJourney();

    engine::Runtime rt;
    engine::InputService input;
    engine::UiService ui;
    engine::AudioService audio(engine::AudioService::Output::Silent);
    rt.addService(&input);
    rt.addService(&ui);
    rt.addService(&audio);
    rt.setBuildList(assets.buildList());
    rt.setSceneLoader(assets.sceneLoader());

    using Clock = std::chrono::steady_clock;
    const Clock::time_point loadStart = Clock::now();
    std::string error;
    if (!rt.loadSceneNow("Dezora ve Ravedav", error)) {
        std::fprintf(stderr, "driving_run_bench: %s\n", error.c_str());
        return 1;
    }
    engine::Object* cab = rt.activeScene().find("Speed Controller");
    auto* controller = cab ? cab->getComponent<SpeedController>() : nullptr;
    if (!controller) {
        std::fprintf(stderr, "driving_run_bench: the driving scene in %s has no cab\n", args.assets.c_str());
        return 1;
    }
    const float frame = 1.0f / 60;  // s, railcab's headless frame time
    rt.frame(frame);                // start-ups
    const double loadSeconds = std::chrono::duration<double>(Clock::now() - loadStart).count();
    controller->_mySpeedSlider->setValue(controller->_mySpeedSlider->maxValue);
    const engine::Vec3 from = controller->_engineRigidbody->object().position();

    const long frames = long(args.seconds / frame + 0.5f);
    const Clock::time_point start = Clock::now();
    for (long i = 0; i < frames; ++i) rt.frame(frame);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();

    const float travelled = glm::distance(controller->_engineRigidbody->object().position(), from);
    std::printf("journey %d, full throttle (%.0f u/s), %.0f s of game time in %ld frames\n", args.journey,
                controller->_mySpeedSlider->maxValue, args.seconds, frames);
    std::printf("  scene load and start-up  %8.2f s\n", loadSeconds);
    std::printf("  wall time                %8.2f s\n", wall);
    std::printf("  game time / wall time    %8.1f x\n", args.seconds / wall);
    std::printf("  mean frame               %8.3f ms\n", 1000 * wall / double(frames));
    std::printf("  peak memory (max RSS)    %8.1f MB\n", double(peakKilobytes()) / 1024);
    std::printf("  end speed                %8.2f u/s (shown \"%s\"), %.0f u travelled\n",
                controller->_engineRigidbody->speed(), controller->_speed->text.c_str(), travelled);
    rt.removeService(&audio);
    rt.removeService(&ui);
    rt.removeService(&input);
    engine::AssetDatabase::setCurrent(nullptr);
    engine::Prefs::use(nullptr);
    return 0;
}
