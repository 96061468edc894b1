#pragma once
// Line-ups of the built-in train templates, for looking at them and taking their pictures: one scene per
// row ("gallery-locomotives", "gallery-coaches"), the six trains side by side on short lengths of plain
// track, held still, under the driving scene's sun and sky, with a camera framing the row. They are not in
// the build list; the game opens them by name (--scene gallery-coaches).
#include <functional>

#include "engine/core/Scene.h"
#include "tools/scenegen/SceneKit.h"
#include "tools/scenegen/TrainBuilder.h"

namespace railcab::world {

// Called with each finished gallery scene and the files it refers to; false stops the rest.
using SceneWriter = std::function<bool(engine::Scene&, const AssetSink&)>;

// Builds the galleries of the fleet's built-in templates (slots 1-6) and hands each to `write`.
bool writeTrainGalleries(const Fleet& fleet, const SceneWriter& write);

}  // namespace railcab::world
