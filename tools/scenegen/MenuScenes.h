#pragma once
// The skeleton of the menu scene: a station backdrop and a garage backdrop with the turntable "Roller" on
// which the garage shows the chosen train. (The downloaded route's scene is RouteScene.h.)
#include "tools/scenegen/LineGeometry.h"
#include "tools/scenegen/SceneKit.h"

namespace railcab::world {

// Where the garage stands in the menu scene, u; far enough from the station that neither shows the other.
inline const glm::vec3 kGarageAt{3000, 0, 0};

void buildMenuScene(engine::Scene& scene, const LineGeometry& backdrop, AssetSink& sink);

}  // namespace railcab::world
