// railcab-promogen: renders the house adverts' promotional pictures and the rewarded video's clip from the
// game's own scenes, headless, into the assets folder, and lists them in promo/promo.json for the adverts.
//
//   railcab-promogen --assets DIR [--width W --height H]
//
// Pictures: the locomotive and coach galleries and the start of journey 1, each from its scene's camera. The clip:
// a tracking shot along the locomotive gallery. Runs on SDL's offscreen driver (Mesa) without a display.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "game/data/JourneyCatalogue.h"
#include "game/data/PrefKeys.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 30;       // s of game time per rendered frame
constexpr int kSettleFrames = 20;         // frames a scene runs before its picture: lights, shadows in place
constexpr int kClipFrames = 24;           // 2 s at the adverts' 12 frames per second
constexpr float kClipTravel = 0.6f;       // u the clip's camera moves sideways per clip frame
constexpr const char* kPromoFolder = "promo";

struct Shot {
    const char* scene;
    const char* file;
};
constexpr Shot kPictures[] = {
    {"gallery-locomotives", "locomotives.png"},
    {"gallery-coaches", "coaches.png"},
    {"Dezora ve Ravedav", "journey.png"},
};

int usage() {
    std::fprintf(stderr, "usage: railcab-promogen --assets DIR [--width W --height H]\n");
    return 2;
}

bool load(engine::Runtime& runtime, const std::string& scene) {
    std::string error;
    if (runtime.loadSceneNow(scene, error)) return true;
    std::fprintf(stderr, "railcab-promogen: cannot load scene %s: %s\n", scene.c_str(), error.c_str());
    return false;
}

void frames(engine::Runtime& runtime, int n) {
    for (int i = 0; i < n; ++i) runtime.frame(kFrame);
}

bool save(engine::RenderService& render, const fs::path& file) {
    std::string error;
    if (render.saveScreenshot(file.string(), error)) return true;
    std::fprintf(stderr, "railcab-promogen: %s\n", error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assetsDir;
    int width = 640, height = 360;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--assets")) assetsDir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--width")) width = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--height")) height = std::atoi(argv[i + 1]);
        else return usage();
    }
    if (assetsDir.empty() || argc % 2 == 0 || width < 64 || height < 64) return usage();

    // What the scenes log as they start (a level's own diagnostics) is not this tool's to report; its own
    // failures go to stderr.
    engine::Log::setLevel(engine::LogLevel::Off);
    registerAllTypes(engine::TypeRegistry::instance());
    engine::AssetDatabase assets;
    assets.addRoot(assetsDir);
    registerAssetLoaders(assets);
    engine::AssetDatabase::setCurrent(&assets);

    engine::RenderService render;
    engine::WindowSettings window;
    window.headless = true;
    window.width = width;
    window.height = height;
    std::string error;
    if (!render.open(window, error)) {
        std::fprintf(stderr, "railcab-promogen: cannot render: %s\n", error.c_str());
        return 1;
    }
    engine::Runtime runtime;
    runtime.addService(&render);
    runtime.setBuildList(assets.buildList());
    runtime.setSceneLoader(assets.sceneLoader());

    // The driving scene starts journey 1 by day, as the journey list hands it over.
    Pref::set(Keys::SELECTED_JOURNEY, 1);
    Pref::set(Keys::QUICK_PLAY, 0);
    Pref::set(Keys::CHOOSED_TIME, std::string("DAY"));
    JourneyCatalogue::DetectSelectedJourney();
    JourneyCatalogue::MenuDefaultTrainAccordingToJourney();

    const fs::path out = fs::path(assetsDir) / kPromoFolder;
    fs::create_directories(out);
    nlohmann::json list{{"pictures", nlohmann::json::array()}, {"clipFrames", nlohmann::json::array()}};
    for (const Shot& shot : kPictures) {
        if (!load(runtime, shot.scene)) return 1;
        frames(runtime, kSettleFrames);
        if (!save(render, out / shot.file)) return 1;
        list["pictures"].push_back(std::string(kPromoFolder) + "/" + shot.file);
    }

    if (!load(runtime, kPictures[0].scene)) return 1;
    frames(runtime, kSettleFrames);
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        std::fprintf(stderr, "railcab-promogen: the scene %s has no main camera for the clip\n", kPictures[0].scene);
        return 1;
    }
    engine::Object& eye = camera->object();
    const engine::Vec3 right = eye.rotation() * engine::Vec3(1, 0, 0);
    for (int i = 0; i < kClipFrames; ++i) {
        eye.setPosition(eye.position() + right * kClipTravel);
        frames(runtime, 1);
        char name[32];
        std::snprintf(name, sizeof name, "clip-%02d.png", i);
        if (!save(render, out / name)) return 1;
        list["clipFrames"].push_back(std::string(kPromoFolder) + "/" + name);
    }
    std::ofstream(out / "promo.json") << list.dump(2) << "\n";
    engine::AssetDatabase::setCurrent(nullptr);
    return 0;
}
