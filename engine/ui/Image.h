#pragma once
// engine::Image — a rectangle face: colour or sprite, rounded corners, soft shadow, optional outline and
// gloss, an optional vector icon, and a fill amount for bars and dials. A "panel" is an Image with children.
//
// Drawing order: shadow, face (sprite background or colour, then the sprite's texture), gloss, outline, icon.
// With a fill method other than None only the filled part of the face, gloss and icon is drawn.
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;  // none: a plain colour face
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = 0;
    float fillAmount = 1;            // 0..1
    bool fillClockwise = true;       // radial fills only
    bool preserveAspect = false;     // fit the sprite's texture into the rectangle without stretching
    float cornerRadius = 0;          // canvas units
    float shadowSize = 0;            // canvas units; 0 = no shadow
    Color shadowColor{0, 0, 0, 0.35f};
    float outlineWidth = 0;          // canvas units
    Color outlineColor{1, 1, 1, 0.6f};
    bool gloss = false;
    Icon icon = Icon::None;          // drawn when the sprite brings no icon of its own
    Color iconColor{1, 1, 1, 1};
    float iconPadding = 0.2f;        // fraction of the smaller side left free around the icon

    // The part of `rect` that the fill amount covers (the whole rect for no fill or a radial fill).
    UiRect filledRect(const UiRect& rect) const;
    void paint(UiPaintContext& context) const override;

private:
    UiRect faceRect(const UiRect& rect) const;
    void paintFace(UiPaintContext& c, const UiRect& face, float radius) const;
};

}  // namespace engine
