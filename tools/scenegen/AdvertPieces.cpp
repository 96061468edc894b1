/*
 * Places a scene's advert components and achievement list, and binds the buttons that use them. A
 * driving scene goes through addLevelAdverts and a menu through addMenuAdverts; both place the
 * shared advert components, build a hidden achievement list on a canvas and bind a star button to
 * its Show. Each also adds a RewardedVideoOffer to a panel and points the offer button's press at
 * that same panel, with its own reward type. Presses name their class and method as text, so
 * renaming either means changing the strings here too. Host objects that are absent are reported
 * by throwing.
 */
#include "tools/scenegen/AdvertPieces.h"

#include <stdexcept>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AchievementList.h"
#include "game/ads/RewardDispatch.h"
#include "game/ads/RewardedVideoOffer.h"
#include "game/ads/ShowBannerScript.h"
#include "game/ads/ShowInterstitialScript.h"
#include "game/ads/ShowRewardedVideoScript.h"
#include "game/ads/VideoAdScript.h"
#include "game/level/GameController.h"
#include "tools/scenegen/HudKit.h"
#include "tools/scenegen/SceneKit.h"

namespace railcab::world {

namespace {

using engine::Vec2;

constexpr Vec2 kListCard{760, 640};
// Rows 44 high at a step of 47 leave 3 between them; the tenth lies at -136 - 47 * 9 = -559 on a
// card 640 high, so an eleventh or a taller row needs a taller card.
constexpr float kRowTop = -136, kRowStep = 47, kRowHeight = 44;

// The list keeps only the row's object, not its labels or mark, so whatever fills a row has to
// reach those children through it. Rows join in call order, which keeps their place in _rows equal
// to `index` for a list that starts empty.
void achievementRow(engine::Scene& s, engine::Object* card, int index, AchievementList& list) {
    const float y = kRowTop - kRowStep * float(index);
    engine::Image* row = hud::panel(s, "Achievement " + std::to_string(index + 1), card, {0.5f, 1}, {0, y},
                                    {kListCard.x - 60, kRowHeight}, {1, 1, 1, 0.05f}, 10);
    row->shadowSize = 0;
    engine::Object* r = &row->object();
    hud::label(s, "Title", r, {0, 0.5f}, {16, 7}, {330, 26}, "", 19)->alignment = engine::TextAnchor::MiddleLeft;
    // The row is 760 - 60 = 700 wide: the description may run to 16 + 560 = 576, clear of the
    // mark, which takes the last 10 + 34.
    hud::label(s, "Description", r, {0, 0.5f}, {16, -11}, {560, 20}, "", 14, hud::kSoft)->alignment =
        engine::TextAnchor::MiddleLeft;
    engine::Image* mark = hud::panel(s, "Mark", r, {1, 0.5f}, {-10, 0}, {34, 34}, {0.35f, 0.4f, 0.48f, 1}, 17);
    mark->shadowSize = 0;
    mark->icon = engine::Icon::Lock;
    mark->iconPadding = 0.22f;
    mark->raycastTarget = false;
    list._rows.emplace_back(r);
}

}  // namespace

// The components are added unconditionally, even when the objects already exist, so this runs once
// per scene; the level and menu functions below already call it.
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
    auto* offer = panel->addComponent<RewardedVideoOffer>();
    offer->OfferButton = button;
    offer->RewardType = RewardDispatch::kDoubleCoins;
    // Assigning replaces any press the button had. The button must carry an engine::Button, as the
    // result is used unchecked, and the target must be the panel because the offer component sits
    // there.
    button->getComponent<engine::Button>()->onClick = {hud::call(panel, "RewardedVideoOffer", "WatchRewardedVideo")};

    engine::Object* pause = controller._pausePanel.get();
    // The card is found by name, the pause panel's own name plus " Card", so renaming either one
    // alone would put the star button on a newly placed object.
    engine::Object* pauseCard = pause ? findOrPlace(scene, pause, pause->name() + " Card") : nullptr;
    if (!pause || !pause->parent()) throw std::runtime_error("the achievement list needs the pause panel on a canvas");
    // The list becomes a sibling of the pause panel rather than its child, so it covers the canvas
    // and does not depend on the pause panel being active.
    AchievementList& list = buildAchievementList(scene, pause->parent());
    engine::Button* open = hud::roundButton(scene, "Achievements Button", pauseCard, {1, 1}, {-22, -22}, 64,
                                            engine::Icon::Star, "");
    open->object().getComponent<engine::Image>()->color = hud::kAccent;
    open->onClick = {hud::call(&list.object(), "AchievementList", "Show")};
}

void addMenuAdverts(engine::Scene& scene, engine::Object* canvas, engine::Object* profile, engine::Object* wallet) {
    // All hosts are checked before anything is placed, so a refused call leaves the scene as it
    // was.
    if (!canvas || !profile || !wallet || !wallet->parent())
        throw std::runtime_error("the menu's adverts need its canvas, its profile and its coin balance on a panel");
    addAdverts(scene);
    AchievementList& list = buildAchievementList(scene, canvas);
    engine::Button* open = hud::roundButton(scene, "Achievements Button", profile, {1, 0.5f}, {76, 0}, 64,
                                            engine::Icon::Star, "");
    open->object().getComponent<engine::Image>()->color = hud::kAccent;
    open->onClick = {hud::call(&list.object(), "AchievementList", "Show")};

    engine::Object* panel = wallet->parent();
    // The caption takes its number from the reward constant, so the promise on the button follows
    // the amount; a reward of 50 would read "+50 FREE".
    engine::Button* coins = hud::wideButton(scene, "Free Coins", wallet, {1, 0}, {0, -64}, {240, 52}, engine::Icon::Play,
                                            "+" + std::to_string(RewardDispatch::kMenuCoinReward) + " FREE", hud::kLit);
    auto* offer = panel->addComponent<RewardedVideoOffer>();
    offer->OfferButton = &coins->object();
    offer->RewardType = RewardDispatch::kMenuCoins;
    coins->onClick = {hud::call(panel, "RewardedVideoOffer", "WatchRewardedVideo")};
}

AchievementList& buildAchievementList(engine::Scene& s, engine::Object* canvas) {
    engine::Image* backdrop = hud::fill(s, "Achievement List", canvas)->object().addComponent<engine::Image>();
    backdrop->color = {0, 0, 0, 0.55f};
    engine::Object* panel = &backdrop->object();
    // The component sits on the backdrop itself, so the object that Show and Hide are called on is
    // the one switched off at the end.
    auto* list = panel->addComponent<AchievementList>();
    engine::Image* face = hud::panel(s, "Achievement List Card", panel, {0.5f, 0.5f}, {0, 0}, kListCard, hud::kSheet, 30);
    face->outlineWidth = 2;
    face->outlineColor = {1, 1, 1, 0.18f};
    engine::Object* card = &face->object();
    // A width of 760 - 160 = 600 leaves 80 on each side of the centred title, the room the close
    // button takes with its size of 60 and inset of 20.
    hud::label(s, "Achievement List Title", card, {0.5f, 1}, {0, -22}, {kListCard.x - 160, 50}, "ACHIEVEMENTS", 36, hud::kAccent);
    list->_playerName = hud::label(s, "Player Name", card, {0.5f, 1}, {0, -76}, {kListCard.x - 160, 34}, "", 22, hud::kSoft);
    for (int i = 0; i < 10; ++i) achievementRow(s, card, i, *list);
    engine::Button* close = hud::roundButton(s, "Achievement List Close", card, {1, 1}, {-20, -20}, 60, engine::Icon::Close, "");
    close->object().getComponent<engine::Image>()->color = hud::kUnlit;
    close->onClick = {hud::call(panel, "AchievementList", "Hide")};
    panel->setActive(false);
    return *list;
}

}  // namespace railcab::world
