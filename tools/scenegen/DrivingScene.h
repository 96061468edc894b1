#pragma once
// The driving scene of a described line: the tracks, the scenery, the trackside items of every layout
// group, the per-journey station, destination and stop objects, lights and a camera; and the journey side
// file that lists, per journey, its route object, start piece, stations and stop markers.
#include <string>

#include "engine/core/Scene.h"
#include "tools/scenegen/LineBuilder.h"
#include "tools/scenegen/SceneKit.h"

namespace railcab::world {

struct DrivingSceneResult {
    BuiltLine line;
    Json journeys;  // the side file's document
};

struct DrivingSceneOptions {
    engine::Object* parent = nullptr;  // everything goes under it (a bundle's template root); null: scene roots
    bool sceneObjects = true;  // a sun, render settings, a camera and the level controllers: a scene has them, a route template not
};

// Fills `scene`; meshes and materials the scene refers to go into `sink` under `assetPrefix` (for example
// "world/main").
DrivingSceneResult buildDrivingScene(engine::Scene& scene, const LineGeometry& geometry, AssetSink& sink,
                                     const std::string& assetPrefix, const DrivingSceneOptions& options = {});

// The sun, render settings and a camera at `cameraAt` (u) looking along +Z.
void buildLights(engine::Scene& scene, AssetSink& sink, const glm::vec3& cameraAt);

}  // namespace railcab::world
