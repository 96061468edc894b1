#pragma once
// The built-in assets as the game sees them, read into template-holder scenes so that nothing wakes.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/EngineSetup.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Prefab.h"
#include "engine/core/TypeRegistry.h"
#include "game/track/Track.h"

namespace world_test {

using Json = nlohmann::json;
using Oxbrin::Track::Track;

inline const char* const kScene = "Dezora ve Ravedav";

// The pieces under a route object, in order.
inline std::vector<Track*> chain(engine::Object& route) {
    std::vector<Track*> pieces;
    for (engine::Object* child : route.children())
        if (Track* t = child->getComponent<Track>()) pieces.push_back(t);
    return pieces;
}

class GeneratedWorld : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::TypeRegistry& types = engine::TypeRegistry::instance();
        if (!types.find("Oxbrin.Track.Track")) registerAllTypes(types);
    }

    void SetUp() override { registerLoaders(assets); }

    static void registerLoaders(engine::AssetDatabase& assets) {
        assets.addRoot(RAILCAB_ASSETS_DIR);
        registerAssetLoaders(assets);
    }

    engine::Scene& load(const std::string& name) {
        scene = std::make_unique<engine::Scene>(nullptr, name, 0, true);
        std::string error;
        EXPECT_TRUE(assets.loadScene(*scene, name, error)) << error;
        return *scene;
    }

    static Json sideFile() {
        std::ifstream in(std::string(RAILCAB_ASSETS_DIR) + "/scenes/" + kScene + ".journeys.json");
        return Json::parse(in);
    }

    // The downloadable route's template and its side file, read from the generated bundle, which is released
    // again (the template stays). Null, with a test failure naming why, when the bundle cannot be read.
    std::shared_ptr<engine::Prefab> routeBundle(std::string& sideText) {
        std::string error;
        auto bundle = engine::AssetBundle::openFromFile(std::string(RAILCAB_ASSETS_DIR) + "/bundles/mtoa_route.assetBundles",
                                                        assets, error);
        if (!bundle || !bundle->readFile("mtoa_route.journeys.json", sideText, error)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        std::shared_ptr<engine::Prefab> route = bundle->loadAsset("mtoa_route", error);
        if (!route) ADD_FAILURE() << error;
        bundle->unload(true);
        return route;
    }

    engine::AssetDatabase assets;
    std::unique_ptr<engine::Scene> scene;
};

// Any object by name, active or not (the scene is read, not run).
inline engine::Object* findIn(engine::Object* o, const std::string& name) {
    if (o->name() == name) return o;
    for (engine::Object* c : o->children())
        if (engine::Object* hit = findIn(c, name)) return hit;
    return nullptr;
}

inline engine::Object* findAny(const engine::Scene& s, const std::string& name) {
    for (engine::Object* r : s.roots())
        if (engine::Object* hit = findIn(r, name)) return hit;
    return nullptr;
}

inline bool isDescendant(const engine::Object* o, const engine::Object* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

}  // namespace world_test
