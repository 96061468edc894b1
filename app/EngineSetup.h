#pragma once
// What every program that reads the game's scenes needs, in one place: the railcab executable, scene tests and
// tools call these instead of repeating the list of engine modules.
//
//   registerAllTypes(engine::TypeRegistry::instance());  // engine modules, then the game
//   registerAssetLoaders(assets);                        // render, UI and audio files
//
// Library `railcab_setup` (app/CMakeLists.txt).
#include "engine/assets/AssetDatabase.h"
#include "engine/core/TypeRegistry.h"

// The behaviour types of every engine module, then the game's (registerGameTypes).
void registerAllTypes(engine::TypeRegistry& types);

// Loaders for *.material.json, *.animator.json, *.png, *.gltf, *.glb, *.sprite.json, *.wav and *.ogg
// (*.prefab.json is built into the database).
void registerAssetLoaders(engine::AssetDatabase& assets);
