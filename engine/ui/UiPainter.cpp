/*
 * Turns y-up pixel rectangles into draw-list primitives, skipping transparent colours. Simple
 * shapes go to ImGui's own calls, shadow() and pie() write vertices and indices by hand, and
 * text() breaks and aligns its lines itself with a face from UiFonts. Calls append to the list, so
 * later ones cover earlier ones, and a pushed clip holds until popClip(). The painter keeps
 * references to the list and the fonts, so both must outlive it.
 */
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <imgui_internal.h>

#include "engine/render/Texture.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/UiIcons.h"

namespace engine {

namespace {

constexpr int kShadowCornerSteps = 8;  // segments per rounded corner of a shadow
constexpr float kPieStepDegrees = 4;
constexpr float kLineSpacing = 1.12f;  // line advance / font size

// Highlight bands are cut by clip rectangles: edge anti-aliasing would only double their vertices.
class NoEdgeSmoothing {
public:
    explicit NoEdgeSmoothing(ImDrawList& l) : list_(l), flags_(l.Flags) { l.Flags &= ~ImDrawListFlags_AntiAliasedFill; }
    ~NoEdgeSmoothing() { list_.Flags = flags_; }
    NoEdgeSmoothing(const NoEdgeSmoothing&) = delete;
    NoEdgeSmoothing& operator=(const NoEdgeSmoothing&) = delete;

private:
    ImDrawList& list_;
    ImDrawListFlags flags_;
};

struct Line {
    const char* begin;
    const char* end;
    float width;
};

// The returned lines point into `s`, which must stay alive and unchanged while they are used. The
// result has at least one entry, and blank lines count: "a\n" gives two lines, because the outer
// loop also runs with p == end and the inner one records a line before testing.
std::vector<Line> layoutLines(const ImFont& font, float size, const std::string& s, float wrapWidth) {
    std::vector<Line> lines;
    const float scale = size / font.FontSize;
    const char* p = s.data();
    const char* end = s.data() + s.size();
    while (p <= end) {
        const char* lineEnd = std::find(p, end, '\n');
        const char* cursor = p;
        do {
            const char* cut = wrapWidth > 0 ? font.CalcWordWrapPositionA(scale, cursor, lineEnd, wrapWidth) : lineEnd;
            if (cut == cursor && cut < lineEnd) ++cut;  // a word wider than the box still advances
            lines.push_back({cursor, cut, font.CalcTextSizeA(size, FLT_MAX, 0, cursor, cut).x});
            cursor = cut;
            while (cursor < lineEnd && *cursor == ' ') ++cursor;
        } while (cursor < lineEnd);
        p = lineEnd + 1;
    }
    return lines;
}

// Distance along unit direction `d` from the centre of a rounded rectangle (half size `half`, corner radius
// `radius`) to its edge: the straight-edge hit, pulled in where it falls on a rounded corner.
Vec2 rayToEdge(Vec2 d, Vec2 half, float radius) {
    // A ray almost parallel to an axis never meets that pair of sides; the huge distance lets the
    // other axis win and avoids dividing by zero.
    float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e9f;
    float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e9f;
    float t = std::min(tx, ty);
    radius = std::min(radius, std::min(half.x, half.y));
    Vec2 inner = half - Vec2(radius);
    auto inside = [&](float s) {  // signed distance of the point at s to the rounded rectangle <= 0
        Vec2 q = glm::abs(d * s) - inner;
        return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - radius <= 0;
    };
    if (radius <= 0 || inside(t)) return d * t;
    float lo = 0, hi = t;
    // Halves the span between the centre, which is inside, and the straight-edge hit, which is
    // not. For half size (10, 10), radius 10 and direction (0.6, 0.8), t starts at 12.5 and `lo`
    // closes in on 10; 14 halvings leave an error under 0.001.
    for (int i = 0; i < 14; ++i) {
        float mid = (lo + hi) * 0.5f;
        (inside(mid) ? lo : hi) = mid;
    }
    return d * lo;
}

}  // namespace

UiPainter::UiPainter(ImDrawList& list, float screenHeight, const UiFonts& fonts, TextureIds textures)
    : list_(list), screenHeight_(screenHeight), fonts_(fonts), textures_(std::move(textures)) {}

ImU32 UiPainter::color(const Color& c, float alpha) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha, 0.f, 1.f)));
}

void UiPainter::rect(const UiRect& r, const Color& c, float radius) {
    if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
    // ImGui takes the top-left corner first, and with y up the top edge is r.y + r.h. On a 600 px
    // high screen, {10, 20, 100, 50} becomes (10, 530) to (110, 580).
    list_.AddRectFilled(toIm({r.x, r.y + r.h}), toIm({r.x + r.w, r.y}), color(c), radius);
}

void UiPainter::outline(const UiRect& r, const Color& c, float radius, float width) {
    if (c.a <= 0 || width <= 0) return;
    // The stroke is centred on its path, so moving the path in by half the width keeps the outline
    // within `r`.
    float inset = width * 0.5f;
    list_.AddRect(toIm({r.x + inset, r.y + r.h - inset}), toIm({r.x + r.w - inset, r.y + inset}), color(c), radius, 0, width);
}

void UiPainter::shadow(const UiRect& r, const Color& c, float radius, float size) {
    if (c.a <= 0 || size <= 0 || r.w <= 0 || r.h <= 0) return;
    // One mesh: the face's shape at full shadow colour, ringed by a band that fades to clear over `size`.
    const float drop = size * 0.2f;
    const ImVec2 lo = toIm({r.x, r.y + r.h - drop}), hi = toIm({r.x + r.w, r.y - drop});
    radius = std::clamp(radius, 0.f, std::min(r.w, r.h) * 0.5f);
    const ImVec2 centres[4] = {{lo.x + radius, lo.y + radius}, {hi.x - radius, lo.y + radius},
                               {hi.x - radius, hi.y - radius}, {lo.x + radius, hi.y - radius}};
    std::vector<ImVec2> inner, outer;
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= kShadowCornerSteps; ++i) {
            // Corner 0 runs from pi to 3 pi / 2, which is left to up in ImGui's y-down frame and
            // so the top-left corner. The others follow clockwise, in the order of `centres`.
            float a = (float(corner + 2) + float(i) / kShadowCornerSteps) * math::kPi * 0.5f;
            ImVec2 d{std::cos(a), std::sin(a)};
            inner.push_back({centres[corner].x + d.x * radius, centres[corner].y + d.y * radius});
            outer.push_back({centres[corner].x + d.x * (radius + size), centres[corner].y + d.y * (radius + size)});
        }
    }
    const int n = int(inner.size());
    // The clear colour keeps the shadow's red, green and blue, so the band fades in opacity
    // without shifting hue.
    const ImU32 solid = color(c), clear = color({c.r, c.g, c.b, 0});
    const ImVec2 uv = list_._Data->TexUvWhitePixel;
    // The reservation must match what is written below: a fan of n - 2 triangles plus n quads of
    // two triangles. With 9 points per corner n is 36, giving 102 + 216 = 318 indices and 72
    // vertices.
    list_.PrimReserve((n - 2) * 3 + n * 6, 2 * n);
    // Read after PrimReserve(), which can start a new vertex offset and reset the current index to
    // 0.
    const auto base = ImDrawIdx(list_._VtxCurrentIdx);
    for (int i = 0; i < n; ++i) {
        list_.PrimWriteVtx(inner[i], uv, solid);  // vertex base + 2i
        list_.PrimWriteVtx(outer[i], uv, clear);  // vertex base + 2i + 1
    }
    auto in = [&](int i) { return ImDrawIdx(base + 2 * (i % n)); };
    auto out = [&](int i) { return ImDrawIdx(base + 2 * (i % n) + 1); };
    for (int i = 1; i + 1 < n; ++i) {
        list_.PrimWriteIdx(in(0));
        list_.PrimWriteIdx(in(i));
        list_.PrimWriteIdx(in(i + 1));
    }
    for (int i = 0; i < n; ++i) {
        for (ImDrawIdx k : {in(i), out(i), out(i + 1), in(i), out(i + 1), in(i + 1)}) list_.PrimWriteIdx(k);
    }
}

void UiPainter::gloss(const UiRect& r, float radius, float alpha) {
    if (alpha <= 0) return;
    NoEdgeSmoothing soft(list_);
    // The face's own shape, clipped to bands from the top edge down, so the highlight follows the corners
    // and fades out instead of ending in a line.
    constexpr int kBands = 3;
    for (int i = 0; i < kBands; ++i) {
        // The bands reach 0.6, 0.46 and 0.32 of the height down from the top. The top 0.32 gets
        // all three layers, about the full `alpha`, then about two thirds and one third below it.
        float depth = r.h * (0.6f - 0.14f * float(i));
        pushClip({r.x, r.y + r.h - depth, r.w, depth});
        rect(r, {1, 1, 1, alpha / kBands}, radius);
        popClip();
    }
}

void UiPainter::image(const UiRect& r, const Texture& texture, Vec4 uv, const Color& tint, float radius) {
    if (tint.a <= 0) return;
    list_.AddImageRounded(textures_ ? textures_(texture) : ImTextureID(nullptr), toIm({r.x, r.y + r.h}),
                          toIm({r.x + r.w, r.y}), {uv.x, uv.y}, {uv.z, uv.w}, color(tint), radius);
}

void UiPainter::pie(const UiRect& r, float radius, const Color& c, float startDegrees, float sweepDegrees,
                    const Texture* texture, Vec4 uv) {
    if (c.a <= 0 || sweepDegrees <= 0) return;
    const Vec2 centre = r.center();
    const Vec2 half{r.w * 0.5f, r.h * 0.5f};
    // Points where rays from the centre leave the rounded rectangle, every few degrees.
    std::vector<Vec2> rim;
    int steps = std::max(1, int(std::ceil(sweepDegrees / kPieStepDegrees)));
    for (int i = 0; i <= steps; ++i) {
        float a = (startDegrees + sweepDegrees * float(i) / float(steps)) * math::kDeg2Rad;
        // Sine for x and cosine for y put 0 degrees at the top and 90 at the right in this y-up
        // frame.
        rim.push_back(centre + rayToEdge({std::sin(a), std::cos(a)}, half, radius));
    }
    auto uvAt = [&](Vec2 p) {
        if (!texture) return list_._Data->TexUvWhitePixel;
        float u = (p.x - r.x) / r.w, v = 1 - (p.y - r.y) / r.h;
        return ImVec2(uv.x + (uv.z - uv.x) * u, uv.y + (uv.w - uv.y) * v);
    };
    if (texture && textures_) list_.PushTextureID(textures_(*texture));
    ImU32 col = color(c);
    int triangles = int(rim.size()) - 1;
    list_.PrimReserve(triangles * 3, triangles * 3);
    for (int i = 0; i < triangles; ++i) {
        for (Vec2 p : {centre, rim[i], rim[i + 1]}) {
            // The index is taken before PrimWriteVtx() advances the counter, so it names the
            // vertex written next. Triangles share no vertices, hence three of each per triangle.
            list_.PrimWriteIdx(ImDrawIdx(list_._VtxCurrentIdx));
            list_.PrimWriteVtx(toIm(p), uvAt(p), col);
        }
    }
    if (texture && textures_) list_.PopTextureID();
    if (texture) return;
    // Raw triangles have hard edges: a thin smoothed line along the rim softens the curve.
    std::vector<ImVec2> edge;
    for (Vec2 p : rim) edge.push_back(toIm(p));
    list_.AddPolyline(edge.data(), int(edge.size()), col, 0, 1.0f);
}

void UiPainter::text(const UiRect& r, const std::string& s, float pixelSize, const Color& c, TextAnchor anchor,
                     bool bold, bool wrap) {
    if (s.empty() || c.a <= 0 || pixelSize <= 0) return;
    ImFont* font = fonts_.pick(pixelSize, bold);
    if (!font) return;
    auto lines = layoutLines(*font, pixelSize, s, wrap ? r.w : 0);
    const float advance = pixelSize * kLineSpacing;
    // The last line adds its font size, not a full advance. Three lines at 20 px take 2 * 22.4 +
    // 20 = 64.8 px, so in a box 100 px high the middle row starts 82.4 px above the bottom.
    const float blockHeight = advance * float(lines.size() - 1) + pixelSize;
    // Anchors count along rows of three: value 5 is column 2, row 1, so right-aligned in the
    // middle.
    const int column = int(anchor) % 3;
    const int row = int(anchor) / 3;  // 0 upper, 1 middle, 2 lower
    float top = r.y + r.h;  // y-up: the first line's top edge
    if (row == 1) top = r.y + (r.h + blockHeight) * 0.5f;
    if (row == 2) top = r.y + blockHeight;
    const ImU32 col = color(c);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        float x = r.x;
        if (column == 1) x = r.x + (r.w - l.width) * 0.5f;
        if (column == 2) x = r.x + r.w - l.width;
        list_.AddText(font, pixelSize, toIm({std::round(x), std::round(top - advance * float(i))}), col, l.begin, l.end);
    }
}

void UiPainter::icon(const UiRect& r, Icon icon, const Color& c) {
    if (icon == Icon::None || c.a <= 0) return;
    UiIcons::draw(list_, icon, toIm({r.x, r.y + r.h}), toIm({r.x + r.w, r.y}), color(c));
}

void UiPainter::circle(Vec2 center, float radius, const Color& c) {
    if (c.a <= 0 || radius <= 0) return;
    list_.AddCircleFilled(toIm(center), radius, color(c), 0);
}

// The final `true` intersects with the clip already in force, so nested clips can only shrink the
// visible area. Each push needs its own popClip().
void UiPainter::pushClip(const UiRect& r) { list_.PushClipRect(toIm({r.x, r.y + r.h}), toIm({r.x + r.w, r.y}), true); }
void UiPainter::popClip() { list_.PopClipRect(); }

}  // namespace engine
