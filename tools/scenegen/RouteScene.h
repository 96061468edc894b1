#pragma once
// The scene in which the downloaded route is played (build index 2). It holds the level — cab, HUD, level
// controllers, cameras, lights — built by the same path as the built-in driving scene, but not the route:
// RouteInstatiator places the route bundle's template when the scene wakes, and RouteLinks then points the
// level's fields at the placed route.
//
// To wire the level, the route is built into the scene as the bundle holds it, the level is built around it,
// and then the route is taken out again: every field outside the route that refers into it becomes a link.
#include <string>

#include "engine/core/Scene.h"
#include "tools/scenegen/LevelSound.h"
#include "tools/scenegen/LineGeometry.h"
#include "tools/scenegen/SceneKit.h"

class RouteLinks;

namespace railcab::world {

// `line` is the route of the bundle (content/routes/mtoa_route.route); its meshes stay out of `sink`.
void buildRouteScene(engine::Scene& scene, const LineGeometry& line, AssetSink& sink, const LineSounds& sounds);

// Removes `route` (a root of `scene`) and records in `links` every field of the rest of the scene that
// referred into it. Throws std::runtime_error when a field refers both into the route and to the rest of the
// scene (a link could not restore it), or when the route refers out to the scene (a bundle cannot carry that).
void detachRoute(engine::Scene& scene, engine::Object& route, RouteLinks& links);

}  // namespace railcab::world
