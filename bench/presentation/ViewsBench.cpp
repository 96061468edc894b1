// views_bench: the driving scene drawn at 1280 × 720 by this machine's renderer, for each time of day and each
// stop of the camera button (the orbit view the level starts in, the cab, then the rig's views 1 to 6). The
// train is driven to a spot first (without drawing) and stopped there, so every picture shows the same place.
// Prints the frame time of each view; with --shots DIR also saves a screenshot of each (the pictures in docs/).
//
//   views_bench [--journey N] [--drive S] [--wait S] [--times day,cloudy,night,auto] [--frames N]
//               [--quality 0-2] [--shots DIR] [--assets DIR]
//   defaults:   journey 1, drive 0 s, wait 0 s, all four times, 40 frames, the renderer's default quality
//
// --drive S runs S seconds at full throttle, then brakes to a stand; --wait S lets S more seconds of game
// time pass before drawing (the automatic time of day moves its sun meanwhile). Frame times include
// glFinish, so Mesa's rasteriser threads are inside them. Run with SDL_VIDEODRIVER=offscreen.
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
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
#include "engine/render/RenderService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiService.h"
#include "game/data/JourneyCatalogue.h"
#include "game/data/PrefKeys.h"
#include "game/driving/SpeedController.h"
#include "game/presentation/CameraButtonCycle.h"
#include "game/presentation/CameraTransition.h"

namespace {

struct Args {
    int journey = 1;
    float drive = 0, wait = 0;  // s of game time
    std::vector<std::string> times{"DAY", "CLOUDY", "NIGHT", "AUTO"};
    int frames = 40;
    int quality = -1;  // the renderer's own choice
    std::string shots;
    std::string assets = RAILCAB_ASSETS;
};

std::vector<std::string> upperList(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        for (char& c : item) c = char(std::toupper(static_cast<unsigned char>(c)));
        out.push_back(item);
    }
    return out;
}

bool parse(int argc, char** argv, Args& a) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--journey") a.journey = std::atoi(value.c_str());
        else if (key == "--drive") a.drive = float(std::atof(value.c_str()));
        else if (key == "--wait") a.wait = float(std::atof(value.c_str()));
        else if (key == "--times") a.times = upperList(value);
        else if (key == "--frames") a.frames = std::atoi(value.c_str());
        else if (key == "--quality") a.quality = std::atoi(value.c_str());
        else if (key == "--shots") a.shots = value;
        else if (key == "--assets") a.assets = value;
        else return false;
    }
    return argc % 2 == 1 && a.frames > 0;
}

const char* const kStops[] = {"orbit", "cab", "view-1", "view-2", "view-3", "view-4", "view-5", "view-6"};
constexpr float kFrame = 1.0f / 60;  // s

void run(engine::Runtime& rt, float seconds) {
    for (long i = 0; i < long(seconds / kFrame + 0.5f); ++i) rt.frame(kFrame);
}

// Full throttle for `seconds`, then the brake held until the train stands.
void driveToTheSpot(engine::Runtime& rt, SpeedController& cab, float seconds) {
    if (seconds <= 0) return;
    cab._mySpeedSlider->setValue(cab._mySpeedSlider->maxValue);
    run(rt, seconds);
    cab.PowerBreakbuttonDown();
    for (int i = 0; i < 60 * 60 && cab._engineRigidbody->speed() > 0.05f; ++i) rt.frame(kFrame);
    cab.PowerBreakbuttonUp();
    run(rt, 1);
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args)) {
        std::fprintf(stderr,
                     "usage: views_bench [--journey N] [--drive S] [--wait S] [--times day,cloudy,night,auto] "
                     "[--frames N] [--quality 0-2] [--shots DIR] [--assets DIR]\n");
        return 2;
    }
    engine::Log::setLevel(engine::LogLevel::Warning);
    engine::PreferenceStore store;  // in memory
    engine::Prefs::use(&store);
    engine::AssetDatabase assets;
    assets.addRoot(args.assets);
    registerAssetLoaders(assets);
    engine::AssetDatabase::setCurrent(&assets);
    registerAllTypes(engine::TypeRegistry::instance());

    engine::RenderService render;
    engine::WindowSettings window;
    window.headless = true;
    if (args.quality >= 0) window.qualityLevel = args.quality;
    std::string error;
    if (!render.open(window, error)) {
        std::fprintf(stderr, "views_bench: %s\n", error.c_str());
        return 1;
    }
    engine::InputService input;
    engine::UiService ui;
    engine::AudioService audio(engine::AudioService::Output::Silent);
    ui.attachTo(render, 100);
    if (!args.shots.empty()) std::filesystem::create_directories(args.shots);

    std::printf("journey %d, %d frames per view at %dx%d, quality %d\n", args.journey, args.frames, window.width,
                window.height, render.qualityLevel());
    for (const std::string& time : args.times) {
        engine::Runtime rt;
        rt.addService(&input);
        rt.addService(&ui);
        rt.addService(&audio);
        rt.setBuildList(assets.buildList());
        rt.setSceneLoader(assets.sceneLoader());
        Pref::set(Keys::CHOOSED_TIME, time);
        Pref::set(Keys::SELECTED_JOURNEY, args.journey);
        Pref::set(Keys::QUICK_PLAY, 0);
        JourneyCatalogue::DetectSelectedJourney();
        JourneyCatalogue::MenuDefaultTrainAccordingToJourney();
        if (!rt.loadSceneNow("Dezora ve Ravedav", error)) {
            std::fprintf(stderr, "views_bench: %s\n", error.c_str());
            return 1;
        }
        rt.frame(kFrame);
        engine::Scene& scene = rt.activeScene();
        // The level opens with the pantograph to raise; raised, the cab's controls come up.
        if (engine::Object* pantograph = scene.find("Pantograph Button"))
            if (auto* b = pantograph->getComponent<engine::Button>()) b->click();
        run(rt, 0.5f);
        auto* cab = scene.findComponent<SpeedController>();
        auto* button = scene.findComponent<CameraButtonCycle>();
        if (!cab || !button) {
            std::fprintf(stderr, "views_bench: the driving scene lacks its cab or its camera button\n");
            return 1;
        }
        driveToTheSpot(rt, *cab, args.drive);
        run(rt, args.wait);
        // The drive took the rig on from the orbit view; start the round there again, at the spot.
        if (auto* rig = scene.findComponent<CameraTransition>()) {
            Pref::set(Keys::SELECTED_CAMERA, 0);
            rig->NewPositionOffsetChange();
        }

        rt.addService(&render);
        std::printf("%s\n", time.c_str());
        for (const char* stop : kStops) {
            if (std::strcmp(stop, "orbit") != 0) button->NextView();
            for (int i = 0; i < 20; ++i) rt.frame(kFrame);  // glides settle, meshes upload
            glFinish();
            using Clock = std::chrono::steady_clock;
            const Clock::time_point start = Clock::now();
            for (int i = 0; i < args.frames; ++i) {
                rt.frame(kFrame);
                glFinish();
            }
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / args.frames;
            const engine::RenderStats& s = render.stats();
            std::printf("  %-7s %7.2f ms  %6.1f fps  (%d draws, %d triangles)\n", stop, ms, 1000 / ms, s.drawCalls,
                        s.triangles);
            if (!args.shots.empty()) {
                std::string file = args.shots + "/" + time + "-" + stop + ".png";
                for (char& c : file) c = char(std::tolower(static_cast<unsigned char>(c)));
                if (!render.saveScreenshot(file, error)) std::fprintf(stderr, "views_bench: %s\n", error.c_str());
            }
        }
        rt.removeService(&render);
        rt.removeService(&audio);
        rt.removeService(&ui);
        rt.removeService(&input);
    }
    render.close();
    engine::AssetDatabase::setCurrent(nullptr);
    engine::Prefs::use(nullptr);
    return 0;
}
