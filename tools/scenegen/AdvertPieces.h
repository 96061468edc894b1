#pragma once
// The adverts of a scene: the advert components on their own objects — "Adverts" (interstitial rules, the
// banner, the frame rate) and "Rewarded Videos" (the one rewarded-video component of the run, which moves to
// the persistent scene when it wakes) — and, in a driving scene, the completion panel's double-coin offer
// bound to its button. Also the achievement list of the profile, for any scene with a canvas.
#include "engine/core/Scene.h"

class AchievementList;
class GameController;

namespace railcab::world {

void addAdverts(engine::Scene& scene);
// addAdverts, the level's double-coin offer on `controller`'s completion panel, and the achievement list
// opened by a star button on its pause panel.
void addLevelAdverts(engine::Scene& scene, GameController& controller);

// The menu's pieces: addAdverts; the achievement list over `canvas`, opened by a star button beside `profile`
// (the profile's name panel); a FREE COINS button below `wallet` (the coin balance) that offers a "MenuCoins"
// video whenever the wallet's panel shows and a video is ready.
void addMenuAdverts(engine::Scene& scene, engine::Object* canvas, engine::Object* profile, engine::Object* wallet);

// The achievement list, hidden, over the whole of `canvas` (drawn above what the canvas held before): a card
// with the player's name, the ten achievements and a close button. A button that opens it calls Show on the
// returned list ("AchievementList" on its object).
AchievementList& buildAchievementList(engine::Scene& scene, engine::Object* canvas);

}  // namespace railcab::world
