// railcab — the game's executable: reads the command line, sets up the engine modules, the player's data
// folder and the built-in assets, then runs the first scene (or the one asked for) in a window or headless.
// Every module's types and asset loaders come from app/EngineSetup; its services join in addServices below.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "app/AdvertSetup.h"
#include "app/Autodrive.h"
#include "app/ContentDelivery.h"
#include "app/EngineSetup.h"
#include "app/FlyCamera.h"
#include "app/Options.h"
#include "app/PlayerSetup.h"
#include "app/QualityChoice.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputService.h"
#include "engine/platform/ads/HouseAdNetwork.h"
#include "engine/platform/players/LocalPlayerService.h"
#include "engine/platform/device/Device.h"
#include "engine/platform/files/Files.h"
#include "engine/platform/http/HttpService.h"
#include "engine/platform/prefs/Prefs.h"
#include "engine/render/RenderService.h"
#include "engine/ui/UiService.h"
#include "game/data/JourneyCatalogue.h"
#include "game/data/PrefKeys.h"

namespace {

using namespace engine;

// Set by SIGINT/SIGTERM: the frame in progress ends, the preferences are committed, the program exits.
volatile std::sig_atomic_t stopRequested = 0;
void onStopSignal(int) { stopRequested = 1; }

constexpr int kFirstRouteJourney = 9, kLastRouteJourney = 16;  // the downloaded route's journeys

// Commits the preference writes of each frame at its end.
class PreferenceService : public Service {
public:
    void endFrame(Runtime&) override { Prefs::endFrame(); }
};

std::filesystem::path dataFolder(const Options& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    // The XDG rule: only an absolute XDG_DATA_HOME counts.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / "railcab";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/railcab";
    return std::filesystem::current_path() / "railcab-data";
}

std::filesystem::path executablePath(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::absolute(argv0) : exe;
}

// ---- modules ----

bool setUpAssets(AssetDatabase& assets, const Options& o, const char* argv0, std::string& error) {
    std::filesystem::path root = o.assetsDir.empty() ? AssetDatabase::findBuiltInRoot(executablePath(argv0)) : o.assetsDir;
    if (root.empty() || !std::filesystem::is_directory(root)) {
        error = root.empty() ? "no built-in assets folder found next to the program; give one with --assets DIR"
                             : "the assets folder " + root.string() + " does not exist";
        return false;
    }
    assets.addRoot(root);
    registerAssetLoaders(assets);
    return true;
}

// Services in frame order (window events and input first, preferences last); the caller keeps them alive
// while the runtime runs.
struct Services {
    InputService input;
    UiService ui;
    std::unique_ptr<AudioService> audio;
    HttpService http;
    QualityPreference quality;  // before the commit, to see the frame's writes
    PreferenceService preferences;
    std::unique_ptr<HouseAdNetwork> adverts;
    std::unique_ptr<LocalPlayerService> players;
    // Last, so it goes first: closing the window lets the UI free what it made in the window's GL context.
    std::unique_ptr<RenderService> render;  // null in headless runs without a screenshot
    int qualityListener = 0;

    ~Services() {
        if (qualityListener) Device::removeQualityListener(qualityListener);
        AdService::install(nullptr);
        PlayerService::install(nullptr);
    }
};

constexpr int kUiOverlayOrder = 100;  // the UI draws over everything the cameras drew

bool openWindow(Services& services, const Options& o, std::string& error) {
    WindowSettings settings;
    settings.headless = o.headless;  // an offscreen window, only to take the screenshot
    settings.width = o.windowWidth;
    settings.height = o.windowHeight;
    settings.qualityLevel = QualityChoice::startLevel(o.quality);
    settings.keepFrames = !o.screenshot.empty();  // saved after the run
    settings.fitLevelsToRenderer = true;
    auto render = std::make_unique<RenderService>();
    if (!render->open(settings, error)) {
        error = "cannot open a window: " + error + (o.headless ? "" : " (--headless runs without one)");
        return false;
    }
    render->addEventListener([&input = services.input](const SDL_Event& e) { input.handleEvent(e); });
    services.input.enableControllers();
    services.ui.attachTo(*render, kUiOverlayOrder);
    RenderService* r = render.get();
    Device::setQualityLevel(r->qualityLevel());
    services.qualityListener = Device::onQualityChanged([r](int level) { r->setQualityLevel(level); });
    services.render = std::move(render);
    return true;
}

bool addServices(Runtime& runtime, Services& services, const Options& o, AssetDatabase& assets, std::string& error) {
    if ((!o.headless || !o.screenshot.empty()) && !openWindow(services, o, error)) return false;
    if (services.render) runtime.addService(services.render.get());
    // Nobody is there to close an advert in a headless run.
    services.adverts = makeHouseAdverts(assets, o.headless);
    AdService::install(services.adverts.get());
    services.players = makeLocalPlayers(assets, Files::persistentDataPath());
    PlayerService::install(services.players.get());
    runtime.addService(&services.input);
    // Before the UI, so an advert that opens is laid out and takes the presses of the frame it shows in.
    runtime.addService(services.adverts.get());
    runtime.addService(services.players.get());
    runtime.addService(&services.ui);
    // Headless runs stay repeatable: sound follows the frame clock instead of a sound card.
    services.audio = std::make_unique<AudioService>(o.headless ? AudioService::Output::Silent : AudioService::Output::Device);
    runtime.addService(services.audio.get());
    runtime.addService(&services.http);
    runtime.addService(&services.quality);
    runtime.addService(&services.preferences);
    return true;
}

// ---- the run ----

// --journey N writes what the journey list hands to the driving scene, which then starts: build index 1 for
// the built-in journeys 1-8, the downloaded route's scene (index 2) for 9-16.
bool selectJourney(Options& o, std::string& error) {
    if (!o.journey) return true;
    const int n = *o.journey;
    const bool builtIn = JourneyCatalogue::rules(n).has_value();
    if (!o.scene.empty() || (!builtIn && (n < kFirstRouteJourney || n > kLastRouteJourney))) {
        error = o.scene.empty() ? "--journey takes a journey from 1 to 16" : "give --journey or --scene, not both";
        return false;
    }
    Pref::set(Keys::SELECTED_JOURNEY, n);
    Pref::set(Keys::QUICK_PLAY, 0);
    // The menu's first-run choice, which this start skips.
    if (!Pref::has(Keys::CHOOSED_TIME)) Pref::set(Keys::CHOOSED_TIME, std::string("DAY"));
    JourneyCatalogue::DetectSelectedJourney();
    JourneyCatalogue::MenuDefaultTrainAccordingToJourney();
    if (!builtIn) {
        // The catalogue has no default train for the downloaded journeys: the first built-in one.
        Pref::set(Keys::DEFAULT_SELECT_TRAIN_ENGINE, 1);
        Pref::set(Keys::DEFAULT_COACH_SELECT, 1);
    }
    o.scene = builtIn ? "1" : "2";
    return true;
}

bool chooseScene(const Options& o, const std::vector<std::string>& buildList, std::string& name, std::string& error) {
    if (o.scene.empty()) {
        if (buildList.empty()) {
            error = "the assets hold no scenes";
            return false;
        }
        name = buildList.front();
        return true;
    }
    if (o.scene.find_first_not_of("0123456789") != std::string::npos) {
        name = o.scene;
        return true;
    }
    std::size_t index = std::stoul(o.scene);
    if (index >= buildList.size()) {
        error = "there is no scene " + o.scene + " (the build list has " + std::to_string(buildList.size()) + ")";
        return false;
    }
    name = buildList[index];
    return true;
}

// Headless runs advance by the fixed frame time; windowed runs by the real time each frame took. A headless
// autopilot run also ends when its level has ended.
void runFrames(Runtime& runtime, const Options& o, RenderService* render, const ScriptedInput& script,
               const Autodrive& autodrive) {
    using Clock = std::chrono::steady_clock;
    const float fixedFrameTime = 1.0f / o.fps;  // s
    Clock::time_point last = Clock::now();
    for (long i = 0; !o.frames || i < *o.frames; ++i) {
        if (stopRequested || runtime.quitRequested()) return;
        if (o.headless && autodrive.finished()) return;
        Clock::time_point now = Clock::now();
        float frameTime = o.headless || i == 0 ? fixedFrameTime : std::chrono::duration<float>(now - last).count();
        last = now;
        if (render) render->setTargetFrameRate(Device::targetFrameRate());
        script.beforeFrame(i + 1);
        runtime.frame(frameTime);
    }
}

int countObjects(const Scene& scene) {
    int n = 0;
    scene.forEachObject([&](Object&) { ++n; });
    return n;
}

int run(const Options& o, const char* argv0) {
    std::error_code ec;
    const std::filesystem::path data = dataFolder(o);
    std::filesystem::create_directories(data, ec);
    if (ec) Log::error("cannot create the data folder " + data.string() + ": " + ec.message());
    Files::setPersistentDataPath(data);
    PreferenceStore store;
    store.open(data);
    std::string error;
    AssetDatabase assets;
    if (!setUpAssets(assets, o, argv0, error)) {
        std::cerr << "railcab: " << error << "\n";
        return 1;
    }
    // Game code reaches these two through their static accessors while the runtime runs.
    Prefs::use(&store);
    AssetDatabase::setCurrent(&assets);
    struct Uninstall {
        ~Uninstall() {
            AssetDatabase::setCurrent(nullptr);
            Prefs::use(nullptr);
        }
    } uninstall;
    registerAllTypes(TypeRegistry::instance());

    Services services;
    Runtime runtime;
    if (!applyContentSettings(o.contentServer, assets, error) || !addServices(runtime, services, o, assets, error)) {
        std::cerr << "railcab: " << error << "\n";
        return 1;
    }
    runtime.setBuildList(assets.buildList());
    runtime.setSceneLoader(assets.sceneLoader());
    if (!o.downloadKind.empty()) return runDownloadCommand(runtime, o.downloadKind, o.downloadName, o.fps);

    std::string scene;
    Options chosen = o;
    if (!o.timeOfDay.empty()) Pref::set(Keys::CHOOSED_TIME, o.timeOfDay);
    if (!selectJourney(chosen, error) || !chooseScene(chosen, runtime.buildList(), scene, error) ||
        !runtime.loadSceneNow(scene, error)) {
        std::cerr << "railcab: " << error << "\n";
        return 1;
    }
    if (o.fly) FlyCamera::create(runtime);
    Autodrive autodrive;
    if (o.autodrive && !autodrive.attach(runtime, o.ignoreSignals, error)) {
        std::cerr << "railcab: " << error << "\n";
        return 1;
    }
    runFrames(runtime, o, services.render.get(), o.input, autodrive);
    if (!o.screenshot.empty() && !services.render->saveScreenshot(o.screenshot.string(), error)) {
        std::cerr << "railcab: " << error << "\n";
        return 1;
    }
    if (o.autodrive) {
        std::cout << autodrive.summary(*o.journey) << "\n";
        return autodrive.exitCode();
    }
    std::cout << "railcab: ran " << runtime.clock().frameCount << " frames of scene \"" << runtime.activeScene().name()
              << "\" (" << countObjects(runtime.activeScene()) << " objects, " << runtime.clock().time << " s)\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseOptions({argv + 1, argv + argc}, options, error)) {
        std::cerr << "railcab: " << error << "\n" << usage();
        return 2;
    }
    if (options.help) {
        std::cout << usage();
        return 0;
    }
    if ((options.autodrive && !options.journey) || (options.ignoreSignals && !options.autodrive)) {
        std::cerr << "railcab: " << (options.autodrive ? "--autodrive needs --journey N" : "--ignore-signals needs --autodrive")
                  << "\n" << usage();
        return 2;
    }
    if (!options.downloadKind.empty() && !options.headless) {
        std::cerr << "railcab: --download runs without a window; add --headless\n" << usage();
        return 2;
    }
    Log::setLevel(options.logLevel);
    if (options.seed) Random::seed(*options.seed);
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    return run(options, argv[0]);
}
