#pragma once
// engine::Sprite — what a UI image shows: a region of a texture, a vector icon, or both (icon over image).
// A sprite may also carry its own background colour, so swapping sprites can change a button's whole face
// (lit and unlit states) without image files.
//
// Files: "*.sprite.json", every key optional; "image" is a texture path relative to the sprite file, "rect"
// is in texture pixels from the top-left:
//   {"image": "button.png", "rect": [0, 0, 64, 64], "icon": "Play", "iconColor": "#ffffff",
//    "background": "#2e7d32"}
// The asset database loads them with loadText (register it for the ".sprite.json" extension).
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Sprite : public Asset {
public:
    std::shared_ptr<Texture> texture;  // none: icon and background only
    Vec4 rect{0};                      // px x, y, w, h from the top-left; zero size = the whole texture
    Icon icon = Icon::None;
    Color iconColor{1, 1, 1, 1};
    Color background{0, 0, 0, 0};      // alpha 0: the image's own colour fills the face

    static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<Texture> texture);
    static std::shared_ptr<Sprite> fromIcon(Icon icon, Color iconColor, Color background = {0, 0, 0, 0});
    // Reads a sprite description; its image is fetched through `assets`. nullptr with `error` set when the
    // text is malformed or the image cannot be loaded.
    static std::shared_ptr<Sprite> loadText(const std::string& text, const std::string& path, AssetResolver& assets,
                                            std::string& error);

    // The texture region as UV coordinates (u0, v0, u1, v1), v from the top.
    Vec4 uv() const;
    // Width / height of the shown region (1 when there is no texture).
    float aspect() const;
};

// Icon names as written in files ("Play", "ArrowLeft", ...); false for an unknown name.
bool iconFromName(const std::string& name, Icon& out);
const char* iconName(Icon icon);

}  // namespace engine
