#pragma once
// The skeletons of the two other built-in scenes: the menu scene (a station backdrop and a garage backdrop
// with the turntable "Roller" on which the garage shows the chosen train) and the scene in which a
// downloaded route is played (its holder at the origin, where the route bundle's template is placed).
#include "tools/scenegen/LineGeometry.h"
#include "tools/scenegen/SceneKit.h"

namespace railcab::world {

// Where the garage stands in the menu scene, u; far enough from the station that neither shows the other.
inline const glm::vec3 kGarageAt{3000, 0, 0};

void buildMenuScene(engine::Scene& scene, const LineGeometry& backdrop, AssetSink& sink);
void buildRouteScene(engine::Scene& scene, AssetSink& sink);

}  // namespace railcab::world
