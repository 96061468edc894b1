#pragma once
// The menu scene: a station backdrop for the main view and a garage backdrop with the turntable "Roller", on
// which the garage shows the built-in locomotives and coach sets of the fleet; one camera that the menu moves
// between the two views; the menu's screens (MenuUi.h) with their music and tap sound, and the outside pages
// of content/settings/outside-pages.json. (The downloaded route's scene is RouteScene.h.)
#include <filesystem>

#include "tools/scenegen/LineGeometry.h"
#include "tools/scenegen/MenuUi.h"
#include "tools/scenegen/SceneKit.h"
#include "tools/scenegen/SoundClips.h"
#include "tools/scenegen/TrainBuilder.h"

namespace railcab::world {

// Where the garage stands in the menu scene, u; far enough from the station that neither shows the other.
inline const glm::vec3 kGarageAt{3000, 0, 0};

// Reads the outside pages' addresses; SourceError on a file that cannot be read or is not http/https.
MenuLinks loadMenuLinks(const std::filesystem::path& file);

void buildMenuScene(engine::Scene& scene, const LineGeometry& backdrop, const Fleet& fleet, const SoundClips& sounds,
                    const MenuLinks& links, AssetSink& sink);

}  // namespace railcab::world
