#pragma once
// engine::HouseAdView — what the house advert network puts on screen: one canvas above every other, kept
// across scene loads, holding the banner strip and the full-screen sheet of interstitials and rewarded videos.
// HouseAdNetwork makes it the first time something shows and brings it up to date at the start of each frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

class AssetResolver;
class Button;
class HouseAdNetwork;
class Image;
class RectTransform;
class Sprite;
class Text;

class HouseAdView {
public:
    static constexpr int kSortOrder = 1000;  // above every canvas of the game

    HouseAdView(HouseAdNetwork& network, AssetResolver* assets);
    ~HouseAdView();

    void sync(Runtime& runtime);

    // The objects, for tests that press the close control or measure the banner.
    Object* root() const { return root_.get(); }
    RectTransform* banner() const;
    Button* closeControl() const;

private:
    void build(Runtime& runtime);
    void loadPictures();
    void placeBanner(int alignment);
    void syncFullScreen(float realSeconds);
    std::shared_ptr<Sprite> picture(const std::vector<std::shared_ptr<Sprite>>& list, std::size_t index) const;

    HouseAdNetwork& network_;
    AssetResolver* assets_;
    std::vector<std::shared_ptr<Sprite>> pictures_, clipFrames_;
    Ref<Object> root_, banner_, sheet_, close_, progressBar_;
    Ref<Image> bannerPicture_, sheetPicture_, progressFill_;
    Ref<Text> countdown_, caption_;
    int placedAlignment_ = -1;
    bool wasShowing_ = false;
    std::size_t nextPicture_ = 0;
    float clipTime_ = 0;  // s into the clip
};

}  // namespace engine
