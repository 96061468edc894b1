/*
 * Draws a line from above as a PNG, with its length fitted to the picture's width and the sideways
 * direction scaled separately so that parallel tracks come apart. Poses sampled from LineGeometry
 * go through one mapping, `px`, and are painted onto a pixel canvas. Later paint covers earlier,
 * so the order counts: bridges and crossings, tracks, branches, platforms with their names,
 * journey starts, then title and scale. Nothing reaches disk until the final save.
 */
#include "tools/scenegen/MapPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>

namespace railcab::world {
namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

class Canvas {
public:
    Canvas(int w, int h, Rgb fill) : w_(w), h_(h), px_(size_t(w) * h * 3) {
        for (int i = 0; i < w * h; ++i) set(i % w, i / w, fill);
    }
    // Clipping happens here, so the shapes and text built on it may run past the edges.
    void set(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        std::uint8_t* p = &px_[(size_t(y) * w_ + x) * 3];
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
    }
    // The centre is rounded to a pixel but the radius is not: a line width of 2.5 (r = 1.25)
    // paints a pixel and its four neighbours, 1.5 (r = 0.75) the pixel alone.
    void disc(double x, double y, double r, Rgb c) {
        for (int dy = int(-r - 1); dy <= int(r + 1); ++dy)
            for (int dx = int(-r - 1); dx <= int(r + 1); ++dx)
                if (dx * dx + dy * dy <= r * r) set(int(std::lround(x)) + dx, int(std::lround(y)) + dy, c);
    }
    // Stamps discs about half a pixel apart, which leaves no gaps. The minimum of one step keeps
    // coinciding ends from dividing by zero.
    void line(double x0, double y0, double x1, double y1, double width, Rgb c) {
        double len = std::hypot(x1 - x0, y1 - y0);
        int steps = std::max(1, int(len * 2));
        for (int i = 0; i <= steps; ++i) disc(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, width / 2, c);
    }
    // Both edges are included, so x from 10 to 11 fills two columns; corners may come in either
    // order.
    void rect(double x0, double y0, double x1, double y1, Rgb c) {
        for (int y = int(std::floor(std::min(y0, y1))); y <= int(std::ceil(std::max(y0, y1))); ++y)
            for (int x = int(std::floor(std::min(x0, x1))); x <= int(std::ceil(std::max(x0, x1))); ++x) set(x, y, c);
    }
    // Text with stb_easy_font's quads, `scale` pixels per font unit.
    void text(double x, double y, const std::string& s, double scale, Rgb c) {
        std::vector<char> buffer(s.size() * 300 + 64);
        int quads = stb_easy_font_print(0, 0, const_cast<char*>(s.c_str()), nullptr, buffer.data(), int(buffer.size()));
        const float* v = reinterpret_cast<const float*>(buffer.data());
        for (int q = 0; q < quads; ++q) {
            // A vertex takes 16 bytes, so a quad spans 16 floats, and a[0] and a[8] begin two
            // opposite corners. The 1 taken off makes up for rect()'s inclusive edge: one font
            // unit at scale 2 covers two pixels.
            const float* a = v + q * 16;  // four vertices of x, y, z, colour
            rect(x + a[0] * scale, y + a[1] * scale, x + a[8] * scale - 1, y + a[9] * scale - 1, c);
        }
    }
    bool save(const std::string& file) const { return stbi_write_png(file.c_str(), w_, h_, 3, px_.data(), w_ * 3) != 0; }

private:
    int w_, h_;
    std::vector<std::uint8_t> px_;
};

const Rgb kLand{206, 224, 184}, kTrack{40, 40, 46}, kStation{200, 60, 40}, kText{20, 20, 24}, kWater{60, 110, 190},
    kStart{30, 90, 200}, kRoad{120, 120, 120};

}  // namespace

bool writeMapPicture(const LineGeometry& g, const std::string& file, std::string& error) {
    const LineDef& line = g.line();
    const int width = 2400, height = 760, margin = 60;
    // The lateral direction is the world x axis, chainage runs along z; find both ranges.
    double minX = 1e18, maxX = -1e18, minZ = 1e18, maxZ = -1e18;
    for (double s = 0; s <= g.length(); s += 50)
        for (const TrackDef& t : line.tracks) {
            glm::dvec3 p = g.trackPose(t, s).position;
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
        }
    double sz = (width - 2 * margin) / (maxZ - minZ);
    // The sideways spread fills rows 120 to 640 unless that would exceed 6 times the lengthwise
    // scale. Over 16000 u, sz is 0.1425, so a 500 u spread gets 0.855 instead of 1.04. The minimum
    // of 1 covers a line with no spread.
    double sx = std::min((height - 2.0 * margin - 120) / std::max(1.0, maxX - minX), sz * 6);
    auto px = [&](const glm::dvec3& p) { return glm::dvec2(margin + (p.z - minZ) * sz, height - margin - 60 - (p.x - minX) * sx); };

    Canvas c(width, height, kLand);
    for (const ItemDef& i : line.items) {
        glm::dvec2 a = px(g.trackPose(*line.track(i.track), i.at).position);
        if (i.kind == "bridge") c.rect(a.x - 4, a.y - 40, a.x + 4, a.y + 40, kWater);
        if (i.kind == "crossing") c.rect(a.x - 1, a.y - 30, a.x + 1, a.y + 30, kRoad);
    }
    for (const TrackDef& t : line.tracks) {
        glm::dvec2 prev = px(g.trackPose(t, 0).position);
        for (double s = 25; s <= g.length(); s += 25) {
            glm::dvec2 p = px(g.trackPose(t, s).position);
            c.line(prev.x, prev.y, p.x, p.y, 2.5, kTrack);
            prev = p;
        }
    }
    // Keep the reference: branchPose() identifies a branch by its address, and a copy would throw.
    for (const BranchDef& b : line.branches) {
        glm::dvec2 prev = px(g.branchPose(b, 0).position);
        for (double u = 10; u <= g.branchAlignment(b).length(); u += 10) {
            glm::dvec2 p = px(g.branchPose(b, u).position);
            c.line(prev.x, prev.y, p.x, p.y, 1.5, kTrack);
            prev = p;
        }
    }
    // Labels are kept inside the picture; labels of places that share a spot are stacked.
    std::vector<glm::dvec2> used;
    auto label = [&](glm::dvec2 at, const std::string& text, double dy, Rgb colour) {
        double w = stb_easy_font_width(const_cast<char*>(text.c_str())) * 2.0;
        at.x = std::clamp(at.x, 4.0, width - w - 4);
        // Callers move labels by 18 pixels against a clash height of 16, so one step clears one
        // label. Station names move down and start labels up. With a dy of 0 a clash would loop
        // forever.
        auto clash = [&] {
            return std::any_of(used.begin(), used.end(),
                               [&](const glm::dvec2& u) { return std::abs(u.x - at.x) < w && std::abs(u.y - at.y) < 16; });
        };
        while (clash()) at.y += dy;
        used.push_back(at);
        c.text(at.x, at.y, text, 2, colour);
    };
    for (const StationDef& st : line.stations) {
        const TrackDef& t = *line.track(st.platforms.front().track);
        glm::dvec2 a = px(g.trackPose(t, st.from).position), b = px(g.trackPose(t, st.to).position);
        c.rect(a.x, a.y - 5, b.x, a.y + 5, kStation);
        label({a.x, a.y + 14}, st.name + (st.number ? " (" + std::to_string(st.number) + ")" : ""), 18, kText);
    }
    std::vector<const JourneyDef*> done;
    for (const JourneyDef& j : line.journeys) {
        // Journeys with exactly the same start share one marker that lists them all, such as "J1
        // J4 >"; the arrow takes the first one's direction.
        if (std::any_of(done.begin(), done.end(), [&](const JourneyDef* d) { return d->start == j.start; })) continue;
        std::string text;
        for (const JourneyDef& k : line.journeys)
            if (k.start == j.start) text += "J" + std::to_string(k.number) + " ";
        text += j.reverse ? "<" : ">";
        done.push_back(&j);
        glm::dvec2 a = px(j.start);
        c.disc(a.x, a.y, 6, kStart);
        label({a.x - 8, a.y - 30}, text, -18, kStart);
    }
    c.text(margin, 16, line.name + "  -  north is to the right; across the line stretched " +
                           std::to_string(int(std::round(sx / sz))) + "x", 2.5, kText);
    // Ticks count from the lowest sampled z, which need not be chainage 0.
    for (double d = 0; margin + d * sz < width - margin; d += 1000) c.rect(margin + d * sz, height - 48, margin + d * sz + 1, height - 40, kText);
    c.text(margin, height - 34, "ticks every 1000 u northward; red: platforms; blue: bridges; grey: road crossings", 2, kText);
    if (!c.save(file)) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace railcab::world
