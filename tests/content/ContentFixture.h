#pragma once
// A running scene for the download controllers: a fresh data folder and preference store, the build tree's
// assets (the real bundles), every type registered, the network reported reachable, and a content server
// address. Frames advance by a fixed 1/60 s of game time with a short real pause, so transfers progress.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "app/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/device/Device.h"
#include "engine/platform/files/Files.h"
#include "engine/platform/http/HttpService.h"
#include "engine/platform/prefs/PreferenceStore.h"
#include "engine/platform/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/BundleCache.h"
#include "game/content/ContentSettings.h"
#include "tests/platform/TempFolder.h"

namespace content_test {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bundles the scene generator packed into the build tree.
inline fs::path builtBundle(const std::string& name) {
    return fs::path(RAILCAB_ASSETS_DIR) / "bundles" / (name + ".assetBundles");
}

// The labels a controller writes, as scene objects of their own.
struct LabelSet {
    engine::Image* bar = nullptr;
    engine::Text* status = nullptr;
    engine::Text* percentage = nullptr;
    engine::Text* error = nullptr;
};

class ContentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = false;
        if (!registered) {
            registerAllTypes(engine::TypeRegistry::instance());
            registered = true;
        }
        engine::Files::setPersistentDataPath(data.path());
        store.open(data.path());
        engine::Prefs::use(&store);
        assets.addRoot(RAILCAB_ASSETS_DIR);
        registerAssetLoaders(assets);
        engine::AssetDatabase::setCurrent(&assets);
        engine::Device::forceReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        limits = ContentSettings::transferLimits();
        runtime.addService(&http);
        runtime.resetScene("menu", 0);
    }
    // Lets success callbacks still on their way finish, so no server waits on a half-sent request when it stops.
    void letCallbacksFinish() {
        runUntil([] { return engine::Http::pending() == 0; }, 2);
    }
    void TearDown() override {
        letCallbacksFinish();
        ContentSettings::transferLimits() = limits;
        std::string ignored;
        ContentSettings::setBaseAddress("", ignored);
        engine::Device::forceReachability(std::nullopt);
        engine::AssetDatabase::setCurrent(nullptr);
        engine::Prefs::use(nullptr);
    }

    engine::Scene& scene() { return runtime.activeScene(); }

    void useServer(const std::string& base) {
        std::string error;
        ASSERT_TRUE(ContentSettings::setBaseAddress(base, error)) << error;
    }

    void frame() {
        runtime.frame(kFrame);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    // Runs frames until `done` holds; false after `maxSeconds` of game time.
    bool runUntil(const std::function<bool()>& done, float maxSeconds = 30) {
        for (int i = 0; i < int(maxSeconds / kFrame); ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    // The same, bounded by real time: for waits that the network's own clocks decide (stall limits).
    bool runUntilReal(const std::function<bool()>& done, std::chrono::seconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            frame();
        }
        return true;
    }
    void runFor(float seconds) {
        for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i) frame();
    }
    float gameTime() { return float(runtime.clock().time); }

    LabelSet makeLabels(const std::string& prefix) {
        LabelSet l;
        l.bar = scene().createObject(prefix + " Bar")->addComponent<engine::Image>();
        l.status = scene().createObject(prefix + " Status")->addComponent<engine::Text>();
        l.percentage = scene().createObject(prefix + " Percentage")->addComponent<engine::Text>();
        l.error = scene().createObject(prefix + " Error")->addComponent<engine::Text>();
        return l;
    }

    // Every file of a cache folder, temporary ones included.
    std::vector<std::string> filesIn(const std::string& folder) {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(BundleCache::folderPath(folder), ec))
            names.push_back(e.path().filename().string());
        return names;
    }
    void cache(const std::string& folder, const std::string& name) {
        BundleCache::ensureFolder(folder);
        fs::copy_file(builtBundle(name), BundleCache::filePath(folder, name), fs::copy_options::overwrite_existing);
    }

    static constexpr float kFrame = 1.0f / 60;

    engine::TempFolder data;
    engine::PreferenceStore store;
    engine::AssetDatabase assets;
    engine::Runtime runtime;
    engine::HttpService http;
    engine::HttpLimits limits;
};

}  // namespace content_test
