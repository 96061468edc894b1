/*
 * Draws each icon from a few filled shapes and strokes given in unit coordinates. The public draw
 * call fits a centred square into the target box, wraps it with the draw list and colour in a Pen,
 * and hands that to one switch over the icon. The Pen's methods scale positions, radii and stroke
 * widths by the same square, so an icon keeps its proportions at any size. Shapes are appended in
 * call order, and parts that touch are mostly made to overlap a little so that no seam shows.
 */
#include "engine/ui/UiIcons.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace engine {

namespace {

constexpr float kPi = 3.14159265f;

// Maps the icon's unit square (y down) into the fitted square on screen.
struct Box {
    ImVec2 origin;
    float size;
    // With origin (100, 50) and size 40, the unit point (0.5, 0.25) lands at (120, 60).
    ImVec2 at(float x, float y) const { return {origin.x + x * size, origin.y + y * size}; }
    float len(float v) const { return v * size; }
};

// Drawing state for one icon: a single box and a single colour. It refers to the caller's draw
// list without owning it, so it must not outlive that list.
struct Pen {
    ImDrawList& l;
    Box b;
    ImU32 c;

    // The points must outline a convex shape, clockwise on screen, as ImGui's convex fill and its
    // smoothed edge expect. A concave shape has to be split into convex pieces, as arrow and star
    // do.
    void poly(std::initializer_list<ImVec2> unit) {
        std::vector<ImVec2> pts;
        for (ImVec2 p : unit) pts.push_back(b.at(p.x, p.y));
        l.AddConvexPolyFilled(pts.data(), int(pts.size()), c);
    }
    // With `closed` the last point is joined back to the first, so the start point need not be
    // repeated.
    void line(std::initializer_list<ImVec2> unit, float width, bool closed = false) {
        std::vector<ImVec2> pts;
        for (ImVec2 p : unit) pts.push_back(b.at(p.x, p.y));
        l.AddPolyline(pts.data(), int(pts.size()), c, closed ? ImDrawFlags_Closed : 0, b.len(width));
    }
    void box(float x0, float y0, float x1, float y1, float round = 0, ImDrawFlags flags = 0) {
        l.AddRectFilled(b.at(x0, y0), b.at(x1, y1), c, b.len(round), flags);
    }
    void frame(float x0, float y0, float x1, float y1, float round, float width) {
        l.AddRect(b.at(x0, y0), b.at(x1, y1), c, b.len(round), 0, b.len(width));
    }
    // The segment count of 0 here and in ring and arc lets ImGui choose one from the radius on
    // screen.
    void dot(float x, float y, float r) { l.AddCircleFilled(b.at(x, y), b.len(r), c, 0); }
    void ring(float x, float y, float r, float width) { l.AddCircle(b.at(x, y), b.len(r), c, 0, b.len(width)); }
    // Arc about (x, y) from a0 to a1 (radians, 0 = right, clockwise on screen).
    void arc(float x, float y, float r, float a0, float a1, float width) {
        l.PathArcTo(b.at(x, y), b.len(r), a0, a1, 0);
        // Stroking also clears the list's current path, so the next arc does not join on to this
        // one.
        l.PathStroke(c, 0, b.len(width));
    }
    // An arrow pointing along `angle` (0 = right, pi/2 = down).
    void arrow(float angle) {
        // Rotates about the centre of the unit square. At pi/2 the tip (0.9, 0.5) has dx 0.4 and
        // dy 0, and moves to (0.5, 0.9), the bottom.
        auto rot = [&](float x, float y) {
            float dx = x - 0.5f, dy = y - 0.5f, cs = std::cos(angle), sn = std::sin(angle);
            return ImVec2(0.5f + dx * cs - dy * sn, 0.5f + dx * sn + dy * cs);
        };
        // The shaft runs to 0.52 while the head starts at 0.48, which hides the joint between the
        // two convex pieces.
        poly({rot(0.12f, 0.4f), rot(0.52f, 0.4f), rot(0.52f, 0.6f), rot(0.12f, 0.6f)});
        poly({rot(0.48f, 0.16f), rot(0.9f, 0.5f), rot(0.48f, 0.84f)});
    }
    // Two stacked chevrons pointing up or down.
    void chevron(bool up) {
        float s = up ? 1.f : -1.f;
        for (float offset : {-0.14f, 0.14f}) {
            // y grows downwards, so a tip above its base has the smaller value. Pointing up, the
            // first chevron has its tip at 0.2 and base at 0.44, the second 0.48 and 0.72;
            // pointing down, the tips are at 0.52 and 0.8 with bases at 0.28 and 0.56.
            float tip = 0.5f - s * 0.16f + offset, base = 0.5f + s * 0.08f + offset;
            line({{0.22f, base}, {0.5f, tip}, {0.78f, base}}, 0.11f);
        }
    }
    void speaker() {
        box(0.12f, 0.38f, 0.3f, 0.62f, 0.03f);
        poly({{0.28f, 0.38f}, {0.52f, 0.18f}, {0.52f, 0.82f}, {0.28f, 0.62f}});
    }
    // Ten points alternate between the outer and inner radius. The outline is concave, so it is
    // filled as five tip triangles around a convex pentagon of the inner points.
    void star(float cx, float cy, float outer, float inner) {
        std::vector<ImVec2> pts;
        for (int i = 0; i < 10; ++i) {
            // Starts straight up and steps 36 degrees clockwise, so even indices are tips and odd
            // ones are notches.
            float a = -kPi / 2 + float(i) * kPi / 5;
            float r = i % 2 ? inner : outer;
            pts.push_back(b.at(cx + r * std::cos(a), cy + r * std::sin(a)));
        }
        // Adding 9 modulo 10 steps back one point without going negative: tip 0 uses notches 9 and
        // 1.
        for (int i = 0; i < 10; i += 2) l.AddTriangleFilled(pts[(i + 9) % 10], pts[i], pts[i + 1], c);
        std::vector<ImVec2> core;
        for (int i = 1; i < 10; i += 2) core.push_back(pts[i]);
        l.AddConvexPolyFilled(core.data(), int(core.size()), c);
    }
};

// There is no default case, so a newly added icon draws nothing until it gets a case here.
void drawShape(Pen& p, Icon icon) {
    switch (icon) {
        case Icon::None: return;
        case Icon::Play: p.poly({{0.28f, 0.14f}, {0.86f, 0.5f}, {0.28f, 0.86f}}); return;
        case Icon::Pause:
            p.box(0.24f, 0.16f, 0.42f, 0.84f, 0.05f);
            p.box(0.58f, 0.16f, 0.76f, 0.84f, 0.05f);
            return;
        case Icon::Stop: p.box(0.2f, 0.2f, 0.8f, 0.8f, 0.08f); return;
        case Icon::Horn:
            p.box(0.08f, 0.4f, 0.22f, 0.6f, 0.02f);
            p.poly({{0.2f, 0.42f}, {0.62f, 0.2f}, {0.62f, 0.8f}, {0.2f, 0.58f}});
            p.box(0.6f, 0.16f, 0.68f, 0.84f, 0.03f);
            p.arc(0.66f, 0.5f, 0.18f, -0.7f, 0.7f, 0.06f);
            p.arc(0.66f, 0.5f, 0.3f, -0.7f, 0.7f, 0.06f);
            return;
        case Icon::Brake:
            p.ring(0.5f, 0.5f, 0.27f, 0.08f);
            p.box(0.46f, 0.32f, 0.54f, 0.56f, 0.03f);
            p.dot(0.5f, 0.65f, 0.045f);
            // About 130 to 230 degrees, the left side of the ring; the next arc mirrors it from
            // -50 to 50 degrees on the right.
            p.arc(0.5f, 0.5f, 0.41f, kPi * 0.72f, kPi * 1.28f, 0.07f);
            p.arc(0.5f, 0.5f, 0.41f, -kPi * 0.28f, kPi * 0.28f, 0.07f);
            return;
        case Icon::Camera:
            // Only the top corners are rounded, since the lower edge runs into the camera body.
            p.box(0.34f, 0.2f, 0.62f, 0.34f, 0.04f, ImDrawFlags_RoundCornersTop);
            p.frame(0.1f, 0.3f, 0.9f, 0.8f, 0.1f, 0.08f);
            p.ring(0.5f, 0.55f, 0.14f, 0.08f);
            p.dot(0.76f, 0.42f, 0.035f);
            return;
        case Icon::ArrowRight: p.arrow(0); return;
        case Icon::ArrowDown: p.arrow(kPi / 2); return;
        case Icon::ArrowLeft: p.arrow(kPi); return;
        case Icon::ArrowUp: p.arrow(-kPi / 2); return;
        case Icon::Forward: p.chevron(true); return;
        case Icon::Reverse: p.chevron(false); return;
        case Icon::Pantograph:
            p.box(0.2f, 0.14f, 0.8f, 0.22f, 0.03f);
            p.line({{0.5f, 0.2f}, {0.3f, 0.5f}, {0.5f, 0.8f}, {0.7f, 0.5f}}, 0.07f, true);
            p.box(0.26f, 0.8f, 0.74f, 0.88f, 0.03f);
            return;
        case Icon::Home:
            p.poly({{0.5f, 0.12f}, {0.9f, 0.48f}, {0.1f, 0.48f}});
            // Two walls and the lintel below leave a doorway open between x 0.42 and 0.58, as a
            // filled shape could not be cut out afterwards.
            p.box(0.2f, 0.46f, 0.42f, 0.86f);
            p.box(0.58f, 0.46f, 0.8f, 0.86f);
            p.box(0.2f, 0.46f, 0.8f, 0.56f);
            return;
        case Icon::Retry:
            // Sweeps from -63 to 243 degrees, leaving a gap centred on the top; the arrowhead
            // covers the end of the arc to the right of the gap.
            p.arc(0.5f, 0.52f, 0.3f, -kPi * 0.35f, kPi * 1.35f, 0.1f);
            p.poly({{0.58f, 0.1f}, {0.86f, 0.26f}, {0.6f, 0.42f}});
            return;
        case Icon::Next:
            p.poly({{0.18f, 0.16f}, {0.66f, 0.5f}, {0.18f, 0.84f}});
            p.box(0.68f, 0.16f, 0.82f, 0.84f, 0.03f);
            return;
        case Icon::Settings:
            p.ring(0.5f, 0.5f, 0.22f, 0.12f);
            for (int i = 0; i < 8; ++i) {
                float a = float(i) * kPi / 4, cs = std::cos(a), sn = std::sin(a);
                // `along` runs outwards from the centre and `side` across the tooth. Teeth start
                // at 0.26, inside the ring's outer edge at 0.28, so they join it.
                auto pt = [&](float along, float side) {
                    return ImVec2(0.5f + cs * along - sn * side, 0.5f + sn * along + cs * side);
                };
                p.poly({pt(0.26f, -0.07f), pt(0.4f, -0.05f), pt(0.4f, 0.05f), pt(0.26f, 0.07f)});
            }
            return;
        case Icon::Sound:
            p.speaker();
            p.arc(0.5f, 0.5f, 0.16f, -0.8f, 0.8f, 0.06f);
            p.arc(0.5f, 0.5f, 0.3f, -0.8f, 0.8f, 0.06f);
            return;
        case Icon::SoundOff:
            p.speaker();
            p.line({{0.62f, 0.38f}, {0.86f, 0.62f}}, 0.07f);
            p.line({{0.86f, 0.38f}, {0.62f, 0.62f}}, 0.07f);
            return;
        case Icon::Music:
            p.dot(0.3f, 0.74f, 0.12f);
            p.dot(0.72f, 0.66f, 0.12f);
            p.box(0.36f, 0.2f, 0.42f, 0.74f);
            p.box(0.78f, 0.12f, 0.84f, 0.66f);
            p.poly({{0.36f, 0.2f}, {0.84f, 0.12f}, {0.84f, 0.24f}, {0.36f, 0.32f}});
            return;
        case Icon::Close:
            p.line({{0.22f, 0.22f}, {0.78f, 0.78f}}, 0.12f);
            p.line({{0.78f, 0.22f}, {0.22f, 0.78f}}, 0.12f);
            return;
        case Icon::Check: p.line({{0.16f, 0.52f}, {0.4f, 0.76f}, {0.86f, 0.26f}}, 0.13f); return;
        case Icon::Coin:
            p.ring(0.5f, 0.5f, 0.36f, 0.08f);
            p.ring(0.5f, 0.5f, 0.22f, 0.06f);
            return;
        case Icon::Lock:
            // With y down, pi to 2 pi is the upper half circle; both ends meet the top of the body
            // at y 0.44.
            p.arc(0.5f, 0.44f, 0.18f, kPi, 2 * kPi, 0.09f);
            p.box(0.24f, 0.44f, 0.76f, 0.86f, 0.06f);
            return;
        // The centre sits at 0.54 because a star reaches further up than down: it spans about 0.12
        // to 0.88, which is balanced in the square.
        case Icon::Star: p.star(0.5f, 0.54f, 0.42f, 0.18f); return;
        case Icon::Signal:
            p.frame(0.3f, 0.08f, 0.7f, 0.92f, 0.12f, 0.06f);
            p.dot(0.5f, 0.27f, 0.09f);
            p.dot(0.5f, 0.5f, 0.09f);
            p.dot(0.5f, 0.73f, 0.09f);
            return;
        case Icon::Train:
            p.frame(0.2f, 0.1f, 0.8f, 0.74f, 0.12f, 0.07f);
            p.box(0.3f, 0.22f, 0.7f, 0.44f, 0.04f);
            p.dot(0.34f, 0.6f, 0.05f);
            p.dot(0.66f, 0.6f, 0.05f);
            p.line({{0.32f, 0.76f}, {0.2f, 0.92f}}, 0.07f);
            p.line({{0.68f, 0.76f}, {0.8f, 0.92f}}, 0.07f);
            return;
        case Icon::Info:
            p.ring(0.5f, 0.5f, 0.38f, 0.07f);
            p.dot(0.5f, 0.3f, 0.06f);
            p.box(0.45f, 0.42f, 0.55f, 0.74f, 0.02f);
            return;
        case Icon::Sun:
            p.dot(0.5f, 0.5f, 0.2f);
            for (int i = 0; i < 8; ++i) {
                float a = float(i) * kPi / 4, cs = std::cos(a), sn = std::sin(a);
                // Rays begin at 0.3, leaving a gap around the disc of radius 0.2.
                p.line({{0.5f + cs * 0.3f, 0.5f + sn * 0.3f}, {0.5f + cs * 0.42f, 0.5f + sn * 0.42f}}, 0.07f);
            }
            return;
        case Icon::Cloud:
            p.dot(0.36f, 0.58f, 0.16f);
            p.dot(0.56f, 0.46f, 0.2f);
            p.dot(0.7f, 0.6f, 0.14f);
            p.box(0.22f, 0.58f, 0.82f, 0.74f, 0.08f);
            return;
        case Icon::Moon:
            // Both arcs are centred on pi, the left side, so the crescent opens to the right.
            p.arc(0.5f, 0.5f, 0.3f, kPi * 0.45f, kPi * 1.55f, 0.14f);
            p.arc(0.46f, 0.5f, 0.26f, kPi * 0.5f, kPi * 1.5f, 0.08f);
            return;
        case Icon::Clock:
            p.ring(0.5f, 0.5f, 0.36f, 0.07f);
            // One polyline makes both hands: from twelve o'clock to the centre, then out to about
            // four o'clock.
            p.line({{0.5f, 0.26f}, {0.5f, 0.5f}, {0.68f, 0.6f}}, 0.07f);
            return;
    }
}

}  // namespace

void UiIcons::draw(ImDrawList& list, Icon icon, ImVec2 min, ImVec2 max, ImU32 col) {
    float w = max.x - min.x, h = max.y - min.y;
    float side = std::min(w, h);
    // An empty or inverted target draws nothing.
    if (side <= 0) return;
    // Half of the spare length goes on each side: a 100 by 40 target gives a side of 40, shifted
    // right by 30.
    Box box{{min.x + (w - side) * 0.5f, min.y + (h - side) * 0.5f}, side};
    Pen pen{list, box, col};
    drawShape(pen, icon);
}

}  // namespace engine
