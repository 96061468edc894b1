#include "tools/scenegen/AdvertPieces.h"

#include <stdexcept>

#include "engine/ui/Button.h"
#include "game/ads/DoubleCoinOffer.h"
#include "game/ads/ShowBannerScript.h"
#include "game/ads/ShowInterstitialScript.h"
#include "game/ads/ShowRewardedVideoScript.h"
#include "game/ads/VideoAdScript.h"
#include "game/level/GameController.h"
#include "tools/scenegen/HudKit.h"
#include "tools/scenegen/SceneKit.h"

namespace railcab::world {

void addAdverts(engine::Scene& scene) {
    engine::Object* adverts = findOrPlace(scene, nullptr, "Adverts");
    adverts->addComponent<ShowInterstitialScript>();
    adverts->addComponent<ShowBannerScript>();
    adverts->addComponent<VideoAdScript>();
    findOrPlace(scene, nullptr, "Rewarded Videos")->addComponent<ShowRewardedVideoScript>();
}

void addLevelAdverts(engine::Scene& scene, GameController& controller) {
    addAdverts(scene);
    engine::Object* panel = controller._completePanel.get();
    engine::Object* button = controller.DoubleCoinButton.get();
    if (!panel || !button) throw std::runtime_error("the level's adverts need the completion panel and its double-coin button");
    auto* offer = panel->addComponent<DoubleCoinOffer>();
    offer->DoubleCoinButton = button;
    button->getComponent<engine::Button>()->onClick = {hud::call(panel, "DoubleCoinOffer", "WatchForDoubleCoins")};
}

}  // namespace railcab::world
