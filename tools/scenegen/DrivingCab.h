#pragma once
// The cab of a generated driving scene: one call after buildDrivingScene adds the train assembler, the cab
// controller and the HUD (DrivingHud.h), wired to the journeys' route objects and start pieces and to the
// built-in train templates trains/locomotive-N and trains/coach-set-N.
#include "tools/scenegen/DrivingHud.h"
#include "tools/scenegen/DrivingScene.h"
#include "tools/scenegen/SceneKit.h"

namespace railcab::world {

// The HUD's sprite files go into `sink`. Registers the UI types first if the tool has not.
CabObjects addDrivingCab(engine::Scene& scene, const DrivingSceneResult& built, AssetSink& sink);

}  // namespace railcab::world
