#pragma once
// engine::UiPainter — draws UI shapes into a Dear ImGui draw list. It takes screen pixels with the origin
// at the bottom-left (the UI's frame) and flips them to ImGui's top-left frame.
#include <functional>
#include <string>

#include <imgui.h>

#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Texture;
class UiFonts;

class UiPainter {
public:
    // Maps a texture to the id the GL back end draws with (0 when there is no GL context).
    using TextureIds = std::function<ImTextureID(const Texture&)>;

    UiPainter(ImDrawList& list, float screenHeight, const UiFonts& fonts, TextureIds textures);

    ImDrawList& list() { return list_; }
    ImVec2 toIm(Vec2 p) const { return {p.x, screenHeight_ - p.y}; }
    static ImU32 color(const Color& c, float alpha = 1);

    void rect(const UiRect& r, const Color& c, float radius);
    void outline(const UiRect& r, const Color& c, float radius, float width);
    // A soft drop shadow: layered rounded rectangles fading out over `size` px, nudged down a little.
    void shadow(const UiRect& r, const Color& c, float radius, float size);
    // A faint highlight over the top half, for a glossy touch-button face.
    void gloss(const UiRect& r, float radius, float alpha);
    void image(const UiRect& r, const Texture& texture, Vec4 uv, const Color& tint, float radius);
    // A pie-slice of the rounded rectangle `r` from `startDegrees` (0 = up, clockwise positive) over
    // `sweepDegrees`.
    void pie(const UiRect& r, float radius, const Color& c, float startDegrees, float sweepDegrees,
             const Texture* texture, Vec4 uv);
    void text(const UiRect& r, const std::string& s, float pixelSize, const Color& c, TextAnchor anchor, bool bold,
              bool wrap);
    void icon(const UiRect& r, Icon icon, const Color& c);
    void circle(Vec2 center, float radius, const Color& c);

    void pushClip(const UiRect& r);
    void popClip();

private:
    ImDrawList& list_;
    float screenHeight_;
    const UiFonts& fonts_;
    TextureIds textures_;
};

}  // namespace engine
