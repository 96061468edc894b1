#pragma once
// A runtime that reads the build's generated assets as the game reads them (types, loaders, build list), with
// a fresh in-memory preference store: the base of the tests that play the shipped driving scene.
#include <gtest/gtest.h>

#include "app/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/prefs/PreferenceStore.h"
#include "engine/platform/prefs/Prefs.h"

template <class Base = ::testing::Test>
class ShippedScene : public Base {
protected:
    static void SetUpTestSuite() {
        engine::Log::setEcho(false);
        registerAllTypes(engine::TypeRegistry::instance());
    }
    ShippedScene() {
        engine::Prefs::use(&store);
        engine::AssetDatabase::setCurrent(&assets);
        assets.addRoot(RAILCAB_ASSETS);
        registerAssetLoaders(assets);
        rt.setBuildList(assets.buildList());
        rt.setSceneLoader(assets.sceneLoader());
    }
    ~ShippedScene() override {
        engine::AssetDatabase::setCurrent(nullptr);
        engine::Prefs::use(nullptr);
    }
    // Frames of 1/50 s: one physics step each.
    void run(float seconds) {
        for (int i = 0; i < int(seconds * 50 + 0.5f); ++i) rt.frame(0.02f);
    }

    engine::PreferenceStore store;  // in memory
    engine::AssetDatabase assets;
    engine::Runtime rt;
};
