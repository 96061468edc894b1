#pragma once
// The playable level of a line's scene: everything a driving scene adds to its line and its level
// controllers so a journey can be driven — the cab (train assembler, cab controller, HUD), the level (strip,
// panels, level controller, timer, wallet), the camera rig, the time of day and the level's sound.
// The built-in driving scene and the downloaded route's scene are both built through here, so whatever the
// level gains reaches every line.
#include "tools/scenegen/DrivingHud.h"
#include "tools/scenegen/DrivingScene.h"
#include "tools/scenegen/LevelSound.h"
#include "tools/scenegen/SceneKit.h"

namespace railcab::world {

CabObjects addLineLevel(engine::Scene& scene, const DrivingSceneResult& built, AssetSink& sink, const LineSounds& sounds);

}  // namespace railcab::world
