/*
 * Turns an image's settings into painter calls. paint() fits the face into the element's
 * rectangle, then draws either a pie for a partial radial fill or the ordinary face through
 * paintFace(), clipped when a straight fill is partial. Outline and icon follow once any clip has
 * been popped. All colours pass through the tint inherited from Graphic, so state changes and
 * fades reach each layer.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/UiPainter.h"

namespace engine {

namespace {

constexpr float kGlossAlpha = 0.12f;

Color times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

UiRect Image::faceRect(const UiRect& rect) const {
    if (!preserveAspect || !sprite || !sprite->texture || rect.h <= 0) return rect;
    float aspect = sprite->aspect();
    // A 200x100 rectangle with a square sprite has ratio 2 > 1, so the face shrinks to 100 wide
    // and shifts right by 50; a narrower rectangle keeps its width and is centred vertically.
    if (rect.w / rect.h > aspect) {
        float w = rect.h * aspect;
        return {rect.x + (rect.w - w) * 0.5f, rect.y, w, rect.h};
    }
    float h = rect.w / aspect;
    return {rect.x, rect.y + (rect.h - h) * 0.5f, rect.w, h};
}

UiRect Image::filledRect(const UiRect& r) const {
    float f = math::clamp01(fillAmount);
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // Origin 1 anchors the fill at the far edge: with width 200 and f 0.25 it starts at
            // r.x + 150 and is 50 wide.
            return fillOrigin == 1 ? UiRect{r.x + r.w * (1 - f), r.y, r.w * f, r.h} : UiRect{r.x, r.y, r.w * f, r.h};
        case FillMethod::Vertical:
            return fillOrigin == 1 ? UiRect{r.x, r.y + r.h * (1 - f), r.w, r.h * f} : UiRect{r.x, r.y, r.w, r.h * f};
        default: return r;
    }
}

void Image::paintFace(UiPaintContext& c, const UiRect& face, float radius) const {
    const Color tint = drawColor(c.alpha);
    const bool textured = sprite && sprite->texture;
    const bool ownBackground = sprite && sprite->background.a > 0;
    // The background stands in for the image's colour here, so color.a is multiplied in by hand to
    // keep the image's own opacity working.
    if (ownBackground) c.painter.rect(face, tinted(sprite->background, c.alpha * color.a), radius);
    if (textured) c.painter.image(face, *sprite->texture, sprite->uv(), tint, radius);
    if (!textured && !ownBackground) c.painter.rect(face, tint, radius);
    if (gloss) c.painter.gloss(face, radius, kGlossAlpha * tint.a);
}

void Image::paint(UiPaintContext& c) const {
    // Half the shorter side is the largest usable corner radius, so an 80x40 px element is capped
    // at 20.
    const float radius = std::min(cornerRadius * c.scale, std::min(c.rect.w, c.rect.h) * 0.5f);
    const UiRect face = faceRect(c.rect);
    const Color tint = drawColor(c.alpha);
    const float fill = math::clamp01(fillAmount);
    if (fillMethod != FillMethod::None && fill <= 0) return;

    if (shadowSize > 0 && fill >= 1) c.painter.shadow(face, times(shadowColor, {1, 1, 1, tint.a}), radius, shadowSize * c.scale);

    if (fillMethod == FillMethod::Radial && fill < 1) {
        float start = float(std::clamp(fillOrigin, 0, 3)) * 90.f;
        float sweep = fill * 360.f;
        Color faceColor = sprite && sprite->background.a > 0 ? tinted(sprite->background, c.alpha * color.a) : tint;
        const Texture* texture = sprite && sprite->texture ? sprite->texture.get() : nullptr;
        // A counter-clockwise fill ends at the origin angle instead of starting there: origin 1
        // with fill 0.25 has start 90 and sweep 90, so the pie begins at 0.
        c.painter.pie(face, radius, texture ? tint : faceColor, fillClockwise ? start : start - sweep, sweep, texture,
                      sprite ? sprite->uv() : Vec4(0, 0, 1, 1));
    } else {
        bool clipped = fillMethod != FillMethod::None && fill < 1;
        if (clipped) c.painter.pushClip(filledRect(face));
        paintFace(c, face, radius);
        if (clipped) c.painter.popClip();
    }

    c.painter.outline(face, tinted(outlineColor, c.alpha), radius, outlineWidth * c.scale);

    const Icon shown = sprite && sprite->icon != Icon::None ? sprite->icon : icon;
    if (shown == Icon::None) return;
    // The icon follows the state tint and fades, but not the face colour: an icon may sit on a clear face.
    const Color iconTint = tinted(sprite && sprite->icon != Icon::None ? sprite->iconColor : iconColor, c.alpha);
    // The 0.45 cap leaves at least a tenth of the smaller side for the icon, so its size cannot
    // turn negative.
    float pad = std::min(face.w, face.h) * std::clamp(iconPadding, 0.f, 0.45f);
    c.painter.icon({face.x + pad, face.y + pad, face.w - 2 * pad, face.h - 2 * pad}, shown, iconTint);
}

}  // namespace engine
