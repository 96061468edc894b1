#pragma once
// The scenery along a described line, built in code and low-poly: the ground with the track bed and its
// embankments, valleys under the bridges, trees, houses, overhead-line masts with their wire, bridges, and
// the stations (platforms with edges, shelters, name boards, lamps, station buildings). The open country is
// cut into chunks of a few hundred units along the line, each one object with one mesh, so the renderer
// culls what is out of view; every station is an object of its own.
#include <string>

#include "tools/scenegen/LineGeometry.h"
#include "tools/scenegen/SceneKit.h"

namespace railcab::world {

// Chainage length of one scenery chunk, u.
constexpr double kChunkLength = 400;

// Height of the open ground at a chainage and lateral offset from the centreline (u).
double groundHeight(const LineGeometry& geometry, double s, double lateral);

// Returns the terrain-section objects ("Terrain Section N", one per `terrain` item, spanning from its chainage
// to the next one's) by name; the chunks and stations are grouped under them.
ObjectRefs buildScenery(engine::Scene& scene, const LineGeometry& geometry, AssetSink& sink,
                        const std::string& assetPrefix, engine::Object* parent = nullptr);

}  // namespace railcab::world
