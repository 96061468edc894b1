// What a download costs: one poll of a running transfer (paid once per frame), checking and saving the
// route bundle into the cache, and a whole route download through the route controller from the content
// server on a loopback port (request, answer, the 1 s wait in game time, transfer, save).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/EngineSetup.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/device/Device.h"
#include "engine/platform/files/Files.h"
#include "engine/platform/http/HttpRequest.h"
#include "engine/platform/http/HttpService.h"
#include "engine/platform/prefs/Prefs.h"
#include "game/content/BundleCache.h"
#include "game/content/ContentSettings.h"
#include "game/content/RouteBundleController.h"
#include "game/data/PrefKeys.h"
#include "tools/content-server/ContentServer.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoute = fs::path(RAILCAB_ASSETS_DIR) / "bundles/mtoa_route.assetBundles";

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A content server in this process serving the build tree's catalogue.
struct LocalServer {
    railcab::server::ContentServer server;
    std::thread serving;
    static railcab::server::Catalogue catalogue() {
        railcab::server::Catalogue c;
        std::string error;
        railcab::server::loadCatalogue(fs::path(RAILCAB_ASSETS_DIR) / "server/catalogue.json", c, error);
        return c;
    }
    LocalServer() : server(catalogue(), [](const std::string&) {}) {
        std::string error;
        server.bind("127.0.0.1", 0, error);
        serving = std::thread([this] { server.run(); });
    }
    ~LocalServer() {
        server.stop();
        serving.join();
    }
};

struct DataFolder {
    fs::path path = fs::temp_directory_path() / ("railcab-download-bench-" + std::to_string(getpid()));
    DataFolder() {
        fs::create_directories(path);
        engine::Files::setPersistentDataPath(path);
    }
    ~DataFolder() { fs::remove_all(path); }
};

void BM_PollARunningTransfer(benchmark::State& state) {
    LocalServer local;
    // The file request stays open: the server is asked for a file it streams, and we poll between bytes.
    auto r = engine::HttpRequest::get(local.server.address() + "/bundles/mtoa_route.assetBundles");
    for (auto _ : state) {
        if (r->poll()) {
            state.PauseTiming();
            r = engine::HttpRequest::get(local.server.address() + "/bundles/mtoa_route.assetBundles");
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PollARunningTransfer)->Unit(benchmark::kMicrosecond);

void BM_VerifyTheRouteBundle(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(engine::AssetBundle::verifyFile(kRoute, "mtoa_route", error));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(kRoute)));
}
BENCHMARK(BM_VerifyTheRouteBundle)->Unit(benchmark::kMillisecond);

void BM_SaveTheRouteBundle(benchmark::State& state) {
    DataFolder data;
    const std::string bytes = readAll(kRoute);
    for (auto _ : state) {
        std::string error;
        if (!BundleCache::save(BundleCache::kRouteFolder, "mtoa_route", bytes, error)) state.SkipWithError(error.c_str());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_SaveTheRouteBundle)->Unit(benchmark::kMillisecond);

// The whole protocol, timed from the press to the saved file; the 1 s wait before the transfer passes in
// game time at 60 frames a second of 1/60 s each, run as fast as the machine goes.
void BM_DownloadTheRoute(benchmark::State& state) {
    static bool registered = false;
    if (!registered) {
        registerAllTypes(engine::TypeRegistry::instance());
        engine::Log::setLevel(engine::LogLevel::Warning);
        registered = true;
    }
    DataFolder data;
    LocalServer local;
    engine::AssetDatabase assets;
    assets.addRoot(RAILCAB_ASSETS_DIR);
    registerAssetLoaders(assets);
    engine::AssetDatabase::setCurrent(&assets);
    std::string error;
    ContentSettings::setBaseAddress(local.server.address(), error);
    engine::Runtime runtime;
    engine::HttpService http;
    runtime.addService(&http);
    long frames = 0;
    for (auto _ : state) {
        engine::Scene& scene = runtime.resetScene("menu");
        Pref::set(Keys::SELECTED_JOURNEY, 9);
        auto* route = scene.createObject("Journey Screen")->addComponent<RouteBundleController>();
        route->HitRouteAPI("mtoa_route");
        while (route->lastOutcome() == DownloadController::Outcome::Running) {
            runtime.frame(1.0f / 60);
            ++frames;
        }
        if (route->lastOutcome() != DownloadController::Outcome::Saved) state.SkipWithError("the download failed");
    }
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    engine::AssetDatabase::setCurrent(nullptr);
}
BENCHMARK(BM_DownloadTheRoute)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
