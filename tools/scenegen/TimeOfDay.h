#pragma once
// The time of day of a driving scene. The scene as authored is the automatic time of day ("AUTO"): a sun and
// a moon circling a pivot at the world's origin (Sun; only their directions light the line, so one pivot
// serves every line), a sky that follows the sun, flat ambient light.
// ChooseDayNight switches to day, cloudy or night at level start ("CHOOSED_TIME"): it turns on the manual
// lighting (the lights' "Sun", moved under "Manual Lighting") with the mode's colours and sky, and turns the
// automatic sun and moon off. "EmisionObject" switches the glow of the station lamps and the lit windows.
#include "engine/core/Scene.h"
#include "tools/scenegen/SceneKit.h"

namespace railcab::world {

// For a scene that holds the lights' "Sun" and "Render Settings".
void addTimeOfDay(engine::Scene& scene, AssetSink& sink);

// A sky with `day`'s colours by day that turns through dusk to a starry night as the main light sets.
std::shared_ptr<engine::Material> skyFollowingTheSun(AssetSink& sink, const engine::Material& day);

}  // namespace railcab::world
