/*
 * Draws the state of HouseAdNetwork with UI objects and keeps almost no advert state of its own.
 * Each sync() builds the canvas if it is not there, then copies the network's banner and
 * full-screen state onto it. The view keeps only what drawing needs: the loaded sprites, the
 * alignment last applied, the clip time and which picture comes next. Control flows back in one
 * place, the close button, whose click calls the network's close().
 */
#include "engine/platform/ads/HouseAdView.h"

#include <cmath>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/platform/ads/HouseAdNetwork.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiBuild.h"

namespace engine {

namespace {

constexpr float kBannerHeight = 64;        // canvas units
constexpr float kBannerWidthShare = 0.4f;  // of the screen's width: the cab controls keep the corners
constexpr float kBannerMargin = 6;         // from the screen's edge
const Color kSheetColour{0.02f, 0.03f, 0.05f, 0.96f};
const Color kStripColour{0.09f, 0.11f, 0.16f, 0.94f};
const Color kGold{1, 0.78f, 0.25f, 1};

// A picture that fails to load is logged and left out, so the result can be shorter than `paths`
// and later pictures move up. Without a resolver it is empty.
std::vector<std::shared_ptr<Sprite>> loadSprites(AssetResolver* assets, const std::vector<std::string>& paths) {
    std::vector<std::shared_ptr<Sprite>> out;
    if (!assets) return out;
    for (const std::string& path : paths) {
        std::string error;
        auto texture = std::dynamic_pointer_cast<Texture>(assets->load(path, typeid(Texture), error));
        if (texture)
            out.push_back(Sprite::fromTexture(texture));
        else
            Log::warning("house adverts: no picture " + path + ": " + error);
    }
    return out;
}

// One axis of an alignment: 0, 0.5 or 1 of the screen. Bottom-left origin, so "top" is 1.
float anchorOf(int alignment, int low, int high) {
    // The low flag wins if both are set. Bottom with HorizontalCenter is 34: neither Left nor
    // Right is in it, so x is 0.5, and Bottom gives y 0.
    if (alignment & low) return 0;
    if (alignment & high) return 1;
    return 0.5f;
}

}  // namespace

HouseAdView::HouseAdView(HouseAdNetwork& network, AssetResolver* assets) : network_(network), assets_(assets) {}

HouseAdView::~HouseAdView() {
    // The root is null if nothing was built. The close button's listener captures this view, so
    // the canvas must not outlive it.
    if (Object* root = root_.get()) root->scene().destroyImmediate(root);
}

RectTransform* HouseAdView::banner() const { return banner_ ? banner_->getComponent<RectTransform>() : nullptr; }

Button* HouseAdView::closeControl() const { return close_ ? close_->getComponent<Button>() : nullptr; }

void HouseAdView::loadPictures() {
    pictures_ = loadSprites(assets_, network_.settings().pictures);
    clipFrames_ = loadSprites(assets_, network_.settings().clipFrames);
    if (clipFrames_.empty()) clipFrames_ = pictures_;  // the video then shows the pictures in turn
}

std::shared_ptr<Sprite> HouseAdView::picture(const std::vector<std::shared_ptr<Sprite>>& list, std::size_t index) const {
    // The index wraps, so callers can let it grow: index 5 in a list of 3 gives picture 2. The
    // empty check also keeps the remainder from dividing by zero.
    return list.empty() ? nullptr : list[index % list.size()];
}

void HouseAdView::build(Runtime& runtime) {
    // A rebuild reuses sprites already loaded; if none loaded before, it tries again.
    if (pictures_.empty() && clipFrames_.empty()) loadPictures();
    Scene& scene = runtime.activeScene();
    Object* root = scene.createObject("House Adverts");
    root->addComponent<Canvas>()->sortOrder = kSortOrder;
    runtime.dontDestroyOnLoad(*root);
    root_ = root;
    // Read from the root again after dontDestroyOnLoad(), so that the children are made in
    // whichever scene the root is in now.
    Scene& s = root->scene();

    // The banner: picture on the left, the line of text, an "AD" mark on the right.
    Image* strip = ui::image(s, "Banner", root, {0.5f - kBannerWidthShare / 2, 0}, {0.5f + kBannerWidthShare / 2, 0},
                             {0, kBannerMargin}, {0, kBannerHeight}, kStripColour);
    strip->cornerRadius = 12;
    strip->outlineWidth = 1.5f;
    strip->outlineColor = {1, 0.78f, 0.25f, 0.6f};
    banner_ = &strip->object();
    Image* thumb = ui::image(s, "Banner Picture", banner_.get(), {0, 0.5f}, {0, 0.5f}, {8, 0}, {86, 50}, {1, 1, 1, 1});
    thumb->preserveAspect = true;
    thumb->sprite = picture(pictures_, 0);
    thumb->raycastTarget = false;
    // Without a sprite the thumbnail is hidden and the text starts further left, at 14 instead of
    // 102.
    thumb->object().setActive(thumb->sprite != nullptr);
    bannerPicture_ = thumb;
    const float textLeft = thumb->sprite ? 102 : 14;
    // With a centred pivot, shift and size together leave textLeft free on the left and 50 on the
    // right for the mark. For 102 the label is 152 narrower than the strip and shifted by 26: 76 +
    // 26 = 102 and 76 - 26 = 50.
    Text* line = ui::label(s, "Banner Text", banner_.get(), {0, 0}, {1, 1}, {(textLeft - 50) / 2, 0},
                           {-textLeft - 50, 0}, "RAILCAB  Eight journeys, one line", 18);
    line->alignment = TextAnchor::MiddleLeft;
    ui::label(s, "Banner Mark", banner_.get(), {1, 0.5f}, {1, 0.5f}, {-8, 0}, {36, 22}, "AD", 13, kGold);
    banner_->setActive(false);

    // The full-screen sheet: it catches every press, so the game under it cannot be touched.
    Image* sheet = ui::image(s, "Advert Sheet", root, {0, 0}, {1, 1}, {0, 0}, {0, 0}, kSheetColour);
    sheet_ = &sheet->object();
    Image* shown = ui::image(s, "Advert Picture", sheet_.get(), {0, 0}, {1, 1}, {0, 10}, {-120, -140}, {1, 1, 1, 1});
    shown->preserveAspect = true;
    shown->raycastTarget = false;
    sheetPicture_ = shown;
    caption_ = ui::label(s, "Advert Caption", sheet_.get(), {0.5f, 0}, {0.5f, 0}, {0, 22}, {900, 40}, "", 22, kGold);
    countdown_ = ui::label(s, "Advert Countdown", sheet_.get(), {1, 1}, {1, 1}, {-100, -28}, {260, 48}, "", 22);
    countdown_->alignment = TextAnchor::MiddleRight;
    Image* bar = ui::image(s, "Advert Progress", sheet_.get(), {0.1f, 0}, {0.9f, 0}, {0, 64}, {0, 8}, {1, 1, 1, 0.2f});
    bar->raycastTarget = false;
    progressBar_ = &bar->object();
    Image* fill = ui::image(s, "Advert Progress Fill", progressBar_.get(), {0, 0}, {1, 1}, {0, 0}, {0, 0}, kGold);
    fill->fillMethod = FillMethod::Horizontal;
    fill->raycastTarget = false;
    progressFill_ = fill;
    Image* closeFace = ui::image(s, "Advert Close", sheet_.get(), {1, 1}, {1, 1}, {-24, -24}, {64, 64}, {1, 1, 1, 0.16f});
    closeFace->cornerRadius = 32;
    closeFace->icon = Icon::Close;
    closeFace->iconPadding = 0.28f;
    closeFace->outlineWidth = 2;
    closeFace->outlineColor = {1, 1, 1, 0.5f};
    // The click only asks the network, which ignores it while closing is not allowed; the sheet
    // itself disappears at the next sync().
    closeFace->object().addComponent<Button>()->addClickListener([this] { network_.close(); });
    close_ = &closeFace->object();
    sheet_->setActive(false);
    // No combination of alignment flags is -1, so the next placeBanner() does place the new strip
    // even if the alignment has not changed.
    placedAlignment_ = -1;
    wasShowing_ = false;
}

void HouseAdView::placeBanner(int alignment) {
    if (alignment == placedAlignment_) return;
    placedAlignment_ = alignment;
    auto* r = banner_->getComponent<RectTransform>();
    const float x = anchorOf(alignment, BannerAlign::Left, BannerAlign::Right);
    const float y = anchorOf(alignment, BannerAlign::Bottom, BannerAlign::Top);
    // Keeps the strip within the screen: x of 0, 0.5 and 1 gives a left edge at 0, 0.3 and 0.6,
    // and a right edge 0.4 further on.
    const float left = x * (1 - kBannerWidthShare);
    // Both anchors share one y, so only the width follows the screen; the height stays as build()
    // set it.
    r->anchorMin = {left, y};
    r->anchorMax = {left + kBannerWidthShare, y};
    r->pivot = {0.5f, y};
    // The pivot sits on the same edge as the anchor, so the margin must point inwards: down from
    // the top, up from the bottom. Comparing exactly is fine because anchorOf() returns only 0,
    // 0.5 or 1.
    r->setAnchoredPosition({0, y == 1 ? -kBannerMargin : y == 0 ? kBannerMargin : 0});
}

void HouseAdView::syncFullScreen(float realSeconds) {
    using Showing = HouseAdNetwork::Showing;
    const Showing what = network_.showing();
    const bool showing = what != Showing::Nothing;
    sheet_->setActive(showing);
    if (!showing) {
        wasShowing_ = false;
        return;
    }
    // Runs on the change from no advert to one. An interstitial takes the next picture here and
    // keeps it, while a video picks its frame anew on each sync.
    if (!wasShowing_) {
        wasShowing_ = true;
        clipTime_ = 0;
        if (what == Showing::Interstitial) sheetPicture_->sprite = picture(pictures_, nextPicture_++);
    }
    const float left = network_.secondsLeft();
    // Rounded up, so 2.1 s left reads as 3 and the number reaches 0 only when the countdown is
    // over.
    const int wholeSeconds = int(std::ceil(left));
    if (what == Showing::Interstitial) {
        caption_->text = "RAILCAB  Drive all eight journeys, by day and by night";
        countdown_->text = network_.canClose() ? "" : "Close in " + std::to_string(wholeSeconds);
        // Shares canClose() with the text above, so the button appears in the same sync in which
        // the countdown text goes.
        close_->setActive(network_.canClose());
        progressBar_->setActive(false);
        return;
    }
    // Real time, since the game's time scale is 0 while the advert shows.
    clipTime_ += realSeconds;
    // The cast cuts the fraction: 1.3 s at 12 frames per second is 15.6, so frame 15. picture()
    // wraps the number, which makes a clip shorter than the video loop.
    const auto frame = std::size_t(clipTime_ * network_.settings().clipFramesPerSecond);
    sheetPicture_->sprite = picture(clipFrames_, frame);
    caption_->text = "RAILCAB  Rewarded video";
    countdown_->text = network_.rewardEarned() ? "Reward earned" : "Reward in " + std::to_string(wholeSeconds) + " s";
    close_->setActive(true);
    progressBar_->setActive(true);
    // With 2 s left of 5 the bar is at 0.6; it is full when the reward is earned. The length is
    // the divisor, and parse() accepts none near zero.
    progressFill_->fillAmount = 1 - left / network_.settings().videoSeconds;
}

void HouseAdView::sync(Runtime& runtime) {
    // Also builds again if the root object has gone since the last sync.
    if (!root_) build(runtime);
    banner_->setActive(network_.bannerShown());
    // Placed only while shown, because the network's alignment means nothing before the first
    // showBanner().
    if (network_.bannerShown()) placeBanner(network_.bannerAlignment());
    syncFullScreen(runtime.clock().unscaledDeltaTime);
}

}  // namespace engine
