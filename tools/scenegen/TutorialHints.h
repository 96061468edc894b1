#pragma once
// The first drive's tutorial over the cab's HUD: four hint cards — the throttle, the brake, the switch control
// and the horn — each pointing at its control with a button (Return, pad A) that moves on to the next,
// driven by TutorialScript on the overlay "Tutorial".
#include "engine/core/Scene.h"
#include "tools/scenegen/DrivingHud.h"

class TutorialScript;

namespace railcab::world {

TutorialScript* addTutorial(engine::Scene& scene, const CabObjects& cab);

}  // namespace railcab::world
