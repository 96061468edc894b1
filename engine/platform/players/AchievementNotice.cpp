/*
 * Draws the notice from objects built on the first show(); later calls only change the title and
 * switch the card on or off. The canvas root owns the card, and the destructor removes the root if
 * it still exists.
 */
#include "engine/platform/players/AchievementNotice.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuild.h"

namespace engine {

AchievementNotice::~AchievementNotice() {
    if (Object* root = root_.get()) root->scene().destroyImmediate(root);
}

void AchievementNotice::build(Runtime& runtime) {
    Object* root = runtime.activeScene().createObject("Achievement Notice");
    root->addComponent<Canvas>()->sortOrder = kSortOrder;
    runtime.dontDestroyOnLoad(*root);
    root_ = root;
    // Taken after dontDestroyOnLoad, so the children are created in whichever scene holds the root
    // by then.
    Scene& s = root->scene();
    Image* card = ui::image(s, "Achievement Card", root, {0.5f, 1}, {0.5f, 1}, {0, -112}, {520, 92}, {0.08f, 0.1f, 0.15f, 0.95f});
    card->cornerRadius = 18;
    card->outlineWidth = 2;
    card->outlineColor = {1, 0.78f, 0.25f, 0.9f};
    card->shadowSize = 12;
    card->raycastTarget = false;  // a notice, not a control: presses reach the game under it
    card_ = &card->object();
    Image* star = ui::image(s, "Achievement Star", card_.get(), {0, 0.5f}, {0, 0.5f}, {14, 0}, {64, 64}, {1, 0.78f, 0.25f, 1});
    // Half of the 64-unit side, which rounds the square into a disc.
    star->cornerRadius = 32;
    star->icon = Icon::Star;
    star->iconColor = {0.1f, 0.1f, 0.12f, 1};
    star->iconPadding = 0.2f;
    star->raycastTarget = false;
    ui::label(s, "Achievement Heading", card_.get(), {0, 1}, {1, 1}, {44, -24}, {-112, 28}, "ACHIEVEMENT UNLOCKED", 15,
              {1, 0.78f, 0.25f, 1})
        ->alignment = TextAnchor::MiddleLeft;
    title_ = ui::label(s, "Achievement Title", card_.get(), {0, 0}, {1, 0}, {44, 30}, {-112, 40}, "", 24);
    title_->alignment = TextAnchor::MiddleLeft;
}

void AchievementNotice::show(Runtime& runtime, const std::string& title) {
    // Also builds anew if the root has been destroyed meanwhile, replacing the card and title
    // references too.
    if (!root_) build(runtime);
    card_->setActive(!title.empty());
    title_->text = title;
}

}  // namespace engine
