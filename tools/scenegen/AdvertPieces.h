#pragma once
// The adverts of a scene: the advert components on their own objects — "Adverts" (interstitial rules, the
// banner, the frame rate) and "Rewarded Videos" (the one rewarded-video component of the run, which moves to
// the persistent scene when it wakes) — and, in a driving scene, the completion panel's double-coin offer
// bound to its button.
#include "engine/core/Scene.h"

class GameController;

namespace railcab::world {

void addAdverts(engine::Scene& scene);
// addAdverts, and the level's double-coin offer on `controller`'s completion panel.
void addLevelAdverts(engine::Scene& scene, GameController& controller);

}  // namespace railcab::world
