/*
 * Turns a line description into low-poly meshes and hangs them in the scene. buildScenery works
 * through the line in chunks, then its branches, then its stations, filling a Surfaces set for
 * each and passing it to addSurfaces; chunks and stations also collect NightParts. Most positions
 * go through at() or placeAt(), which turn chainage, lateral offset and height into coordinates
 * relative to an origin, and the object that gets the mesh must be placed at that same origin.
 * groundHeight is the common source of terrain height, so trees, houses and bridge piers follow
 * the surface that ground() samples.
 */
#include "tools/scenegen/Scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/scenegen/NightLights.h"
#include "tools/scenegen/Palette.h"
#include "tools/scenegen/SurfaceTextures.h"

namespace railcab::world {
namespace {

// The hills in groundHeight reach full height at a lateral offset of 150 + 105 = 255 u, so the
// ground ends just past their crest.
constexpr double kHalfWidth = 260;  // u of ground on each side of the centreline

// The meshes of one piece of scenery, one per material: vertex colour alone, or times a surface texture.
struct Surfaces {
    MeshBuilder plain, grass, ballast, paving, brick, roof;
};

// A small deterministic hash so that the same sources always give the same world.
double noise(double a, double b) {
    // Keeping only the fraction puts the result between 0 and 1. Callers vary the arguments to
    // draw several unlike values for one spot, so changing an argument reshuffles whatever is
    // built from it.
    double v = std::sin(a * 12.9898 + b * 78.233) * 43758.5453;
    return v - std::floor(v);
}

// Depth of the valley at chainage s: 14 u under the middle of a bridge, falling along a quarter
// cosine to 0 at its ends. On a bridge 100 u long, a point 25 u from the middle has t = 0.5 and a
// dip of 14 * 0.707 = 9.9. Where bridges overlap, the deeper dip wins. A bridge item must carry a
// numeric length, or this throws.
double bridgeDip(const LineDef& line, double s) {
    double dip = 0;
    for (const ItemDef& i : line.items) {
        if (i.kind != "bridge") continue;
        double half = std::stod(i.values.at("length")) / 2;
        double t = std::abs(s - i.at) / half;
        if (t < 1) dip = std::max(dip, 14 * std::cos(t * M_PI / 2));
    }
    return dip;
}

// A positive margin widens the bridge, to keep houses, trees and masts off it; a negative one
// shrinks it, so -2 leaves the last 2 u at each end as solid ground.
bool nearBridge(const LineDef& line, double s, double margin) {
    for (const ItemDef& i : line.items)
        if (i.kind == "bridge" && std::abs(s - i.at) < std::stod(i.values.at("length")) / 2 + margin) return true;
    return false;
}

// Stations use the whole margin, crossings half of it plus 8: a margin of 30 keeps 23 u clear of a
// road. A signal counts only if it has an `ai` value.
bool nearStationOrRoad(const LineDef& line, double s, double margin) {
    for (const StationDef& st : line.stations)
        if (s > st.from - margin && s < st.to + margin) return true;
    for (const ItemDef& i : line.items)
        if ((i.kind == "crossing" || (i.kind == "signal" && i.values.count("ai"))) && std::abs(s - i.at) < margin / 2 + 8)
            return true;
    return false;
}

struct Span {
    double inner, outer;  // lateral extent of the track bed, u
};

// Starts inverted so that the first track sets both edges; the line needs at least one track.
// Inner is the lowest offset and outer the highest: tracks at 0 and 4.5 give -3.2 to 7.7.
Span bedSpan(const LineGeometry& g, double s) {
    Span span{1e9, -1e9};
    for (const TrackDef& t : g.line().tracks) {
        double d = g.offset(t, s);
        span.inner = std::min(span.inner, d - 3.2);
        span.outer = std::max(span.outer, d + 3.2);
    }
    return span;
}

// Steps sideways at right angles to the line's heading; y replaces the height of the pose. The
// origin is subtracted in double precision before narrowing to float, which keeps fine detail far
// from the world's zero.
glm::vec3 at(const LineGeometry& g, double s, double lateral, double y, const glm::vec3& origin) {
    TrackPose c = g.centrePose(s);
    glm::dvec3 right(std::cos(c.heading * M_PI / 180), 0, -std::sin(c.heading * M_PI / 180));
    glm::dvec3 p = c.position + right * lateral;
    return glm::vec3(p.x - origin.x, y - origin.y, p.z - origin.z);
}

// Ground across the line at chainage s: lateral positions and heights, with the colour of each band.
struct Cross {
    // Parallel arrays, ordered from left to right. The last point's colour starts no band and is
    // not drawn.
    std::vector<double> lateral, height;
    std::vector<glm::vec4> colour;  // of the band from this point to the next
};

Cross crossSection(const LineGeometry& g, double s) {
    Span bed = bedSpan(g, s);
    double y = g.height(s);
    Cross c;
    auto add = [&](double lat, double h, const glm::vec4& col) {
        c.lateral.push_back(lat);
        c.height.push_back(h);
        c.colour.push_back(col);
    };
    double left = groundHeight(g, s, bed.inner - 8), right = groundHeight(g, s, bed.outer + 8);
    // Offsets that the bed and its embankment have reached are left out, which keeps the row in
    // ascending order: with bed.inner at -20 the embankment's foot is at -28, so -22 is dropped.
    for (double lat : {-kHalfWidth, -225.0, -190.0, -160.0, -90.0, -45.0, -22.0}) {
        if (lat < bed.inner - 8) add(lat, groundHeight(g, s, lat), noise(s, lat) > 0.5 ? palette::kGrass : palette::kGrassDark);
    }
    // Under a bridge the valley runs on beneath the deck; elsewhere the bed sits on its embankment.
    bool open = nearBridge(g.line(), s, -2);
    // The -2 in the test for `open` has to match the one at the end of groundHeight. If that one
    // covered less, bed points counted as open here would come back at track level instead of down
    // in the valley.
    add(bed.inner - 8, left, open ? palette::kEarth : palette::kEmbankment);
    add(bed.inner, open ? groundHeight(g, s, bed.inner) : y - 0.25, open ? palette::kEarth : palette::kBallast);
    // Where the tracks run far apart (before a terminus) grass lies between their beds. Every row has the same
    // two points here, together in the middle of a single bed, so that the rows stitch band to band.
    const double middle = (bed.inner + bed.outer) / 2;
    // The two points mark the inward edges of the outermost tracks' beds, 6.4 u being one track's
    // width. Tracks at 0 and 30 give 3.2 and 26.8; for a single track at 0 both clamp to the
    // middle, 0, and the band between them has no width.
    const double apart = std::min(bed.inner + 6.4, middle), together = std::max(bed.outer - 6.4, middle);
    // Grass appears once the outermost tracks are more than 12 + 6.4 = 18.4 u apart; closer beds
    // are joined by ballast.
    const bool gap = together - apart > 12;
    add(apart, open ? groundHeight(g, s, apart) : y - 0.25, open ? palette::kEarth : gap ? palette::kGrass : palette::kBallast);
    add(together, open ? groundHeight(g, s, together) : y - 0.25, open ? palette::kEarth : palette::kBallast);
    add(bed.outer, open ? groundHeight(g, s, bed.outer) : y - 0.25, open ? palette::kEarth : palette::kEmbankment);
    add(bed.outer + 8, right, palette::kGrass);
    for (double lat : {22.0, 45.0, 90.0, 160.0, 190.0, 225.0, kHalfWidth}) {
        if (lat > bed.outer + 8) add(lat, groundHeight(g, s, lat), noise(s, lat) > 0.5 ? palette::kGrass : palette::kGrassDark);
    }
    return c;
}

void ground(Surfaces& m, const LineGeometry& g, double s0, double s1, const glm::vec3& origin) {
    // Strips are at most 20 u long, so a full chunk has 20 strips and 21 rows. A row depends only
    // on its chainage, so neighbouring chunks meet along the same cross-section.
    int n = std::max(1, int(std::ceil((s1 - s0) / 20)));
    std::vector<Cross> rows;
    for (int i = 0; i <= n; ++i) rows.push_back(crossSection(g, s0 + (s1 - s0) * i / n));
    for (int i = 0; i < n; ++i) {
        double sa = s0 + (s1 - s0) * i / n, sb = s0 + (s1 - s0) * (i + 1) / n;
        const Cross &a = rows[i], &b = rows[i + 1];
        size_t k = std::min(a.lateral.size(), b.lateral.size());
        for (size_t j = 0; j + 1 < k; ++j) {
            glm::vec3 p00 = at(g, sa, a.lateral[j], a.height[j], origin), p01 = at(g, sa, a.lateral[j + 1], a.height[j + 1], origin);
            glm::vec3 p10 = at(g, sb, b.lateral[j], b.height[j], origin), p11 = at(g, sb, b.lateral[j + 1], b.height[j + 1], origin);
            // The ballast colour doubles as the key to the material: bands of that colour go to
            // the ballast mesh, while earth and embankment share the grass mesh and differ by
            // vertex colour only.
            bool stones = a.colour[j] == palette::kBallast;
            (stones ? m.ballast : m.grass).quad(p00, p10, p11, p01, a.colour[j]);
        }
    }
    // Water in the valleys under the bridges.
    const LineDef& line = g.line();
    for (const ItemDef& i : line.items) {
        if (i.kind != "bridge") continue;
        double half = std::stod(i.values.at("length")) / 2;
        // Clipped to the chunk, so a valley across a chunk boundary gets one piece of water from
        // each side. At the sheet's ends, 0.6 of the half length out, the ground under a level
        // track lies 1.4 + 14 * 0.588 = 9.6 u down, above the water at 11, which hides the cut
        // edge.
        double a = std::max(s0, i.at - half * 0.6), b = std::min(s1, i.at + half * 0.6);
        if (a >= b) continue;
        // Taken at the middle of the bridge and not of the piece, so that pieces in different
        // chunks lie at one level.
        double y = g.height(i.at) - 11;
        m.plain.quad(at(g, a, -kHalfWidth, y, origin), at(g, b, -kHalfWidth, y, origin), at(g, b, kHalfWidth, y, origin),
               at(g, a, kHalfWidth, y, origin), palette::kWater);
    }
}

// The rotation takes local x to the sideways direction used by at(), so with no turn a box size
// reads across, up and along the line. The turn is in degrees, added to the heading.
Place placeAt(const LineGeometry& g, double s, double lateral, double y, const glm::vec3& origin, double turn = 0) {
    TrackPose c = g.centrePose(s);
    glm::quat r = glm::angleAxis(float((c.heading + turn) * M_PI / 180), glm::vec3(0, 1, 0));
    return {at(g, s, lateral, y, origin), r};
}

void tree(MeshBuilder& m, const Place& p, double size) {
    float k = float(size);
    m.cylinder(p, 0.25f * k, 0.2f * k, 2.5f * k, 5, palette::kWood);
    // The crown starts at 1.8 k, below the trunk's top at 2.5 k, so no gap shows between them.
    Place crown{p.position + glm::vec3(0, 1.8f * k, 0), p.rotation};
    m.cylinder(crown, 1.8f * k, 0, 5.5f * k, 7, size > 1.1 ? palette::kLeaves : palette::kLeavesLight);
}

void house(Surfaces& surfaces, NightParts& night, const Place& p, double w, double l, double h, bool brick) {
    MeshBuilder& m = surfaces.plain;
    if (brick) surfaces.brick.box(p, {float(w), float(h), float(l)}, glm::vec4(1));
    else m.box(p, {float(w), float(h), float(l)}, palette::kPlaster);
    boxWindows(night.windows, p, {float(w), float(h), float(l)});
    // The roof is 1 u wider and longer than the walls, which forms the eaves, and its height
    // follows the width: a house 10 u wide gets 4.5 u of roof.
    surfaces.roof.roof({p.position + p.rotation * glm::vec3(0, float(h), 0), p.rotation}, float(w) + 1, float(l) + 1,
           float(w) * 0.45f, brick ? palette::kRoofGrey : palette::kRoofRed);
    m.box({p.position + p.rotation * glm::vec3(0, 0, float(l) / 2), p.rotation}, {1.2f, 2.2f, 0.15f}, palette::kWood);
}

void countryside(Surfaces& m, NightParts& night, const LineGeometry& g, double s0, double s1, const glm::vec3& origin) {
    const LineDef& line = g.line();
    for (double s = s0 + 7; s < s1; s += 14) {
        for (int side : {-1, 1}) {
            double r = noise(s, side);
            // The noise test leaves a little under half of the spots empty, so the even 14 u step
            // does not show as rows.
            if (r < 0.45 || nearStationOrRoad(line, s, 30) || nearBridge(line, s, 30)) continue;
            Span bed = bedSpan(g, s);
            double edge = side < 0 ? bed.inner : bed.outer;
            // Between 18 and 218 u beyond the edge of the bed on this side: with the edge at 3.2
            // and a noise of 0.5, the offset is 3.2 + 118 = 121.2.
            double lat = edge + side * (18 + 200 * noise(s * 1.7, side * 3.1));
            double y = groundHeight(g, s, lat);
            // About one remaining spot in fourteen becomes a house. Houses keep 60 u from a bridge
            // where trees need 30, and a spot that fails this test gets a tree instead.
            if (noise(s * 0.37, side) > 0.93 && !nearBridge(line, s, 60)) {
                double w = 7 + 5 * noise(s, 9), l = 9 + 6 * noise(s, 11);
                house(m, night, placeAt(g, s, lat, y, origin, 90 * std::round(noise(s, 5) * 3)), w, l, 4 + 3 * noise(s, 7),
                      noise(s, 13) > 0.5);
            } else {
                tree(m.plain, placeAt(g, s, lat, y, origin), 0.8 + 0.7 * noise(s, side * 7.0));
            }
        }
    }
}

// Whether a point (world, u) lies within `clearance` u of a branch's centreline, where its trains pass.
bool onABranch(const LineGeometry& g, const glm::dvec3& p, double clearance) {
    // Walks each branch in steps of 1 u and compares positions in plan, ignoring height. The
    // nearest sample is at most about 0.5 u off along the branch, so with a clearance of 2.6 a
    // point up to about 2.55 u to its side is still caught.
    for (const BranchDef& b : g.line().branches) {
        double length = g.branchAlignment(b).length();
        for (double u = 0; u <= length; u += 1) {
            glm::dvec3 q = g.branchPose(b, u).position;
            if (glm::length(glm::dvec2(q.x - p.x, q.z - p.z)) < clearance) return true;
        }
    }
    return false;
}

// Masts beside each outer track with an arm over it, and the contact wire between them.
void overheadLine(MeshBuilder& m, const LineGeometry& g, double s0, double s1, const glm::vec3& origin) {
    const LineDef& line = g.line();
    const double spacing = 50;
    auto crossed = [&](double s) {
        for (const ItemDef& i : line.items)
            if ((i.kind == "crossing" || (i.kind == "signal" && i.values.count("ai"))) && std::abs(s - i.at) < 10) return true;
        return false;
    };
    // Masts stand at multiples of 50 along the whole line, not counted from the chunk's start. A
    // chunk from 400 to 800 takes 400 to 750 and leaves 800 to the next, so no mast is built
    // twice.
    for (double s = std::ceil(s0 / spacing) * spacing; s < s1; s += spacing) {
        // No mast on a bridge, a road or a crossing line; the wire spans the gap.
        if (nearBridge(line, s, 5) || crossed(s)) continue;
        for (const TrackDef& t : line.tracks) {
            double d = g.offset(t, s);
            Span bed = bedSpan(g, s);
            // The mast goes to the nearer edge of the bed; a tie goes right. With tracks at 0 and
            // 4.5 the masts stand at -3.4 and 7.9, just outside the bed.
            int side = d - bed.inner < bed.outer - d ? -1 : 1;
            double mastLat = d + side * 3.4;
            double y = g.height(s);
            // No mast where a siding or loop runs beside the track: its trains would run through it. The wire
            // spans the gap.
            if (!onABranch(g, glm::dvec3(at(g, s, mastLat, y, glm::vec3(0))), 2.6)) {
                Place base = placeAt(g, s, mastLat, y - 0.3, origin);
                m.box(base, {0.35f, 7.6f, 0.35f}, palette::kSteel);
                // Centred 1.5 u towards the mast and 4 u long, the arm runs from 0.5 u beyond the
                // track's middle to 3.5 u on the mast's side, so it covers the wire and meets the
                // mast at 3.4.
                Place arm = placeAt(g, s, d + side * 1.5, y + 6.6, origin);
                m.box(arm, {4.0f, 0.18f, 0.18f}, palette::kSteel);
            }
            double next = std::min(s + spacing, s1);
            glm::vec3 a = at(g, s, d, y + 6.4, origin), b = at(g, next, g.offset(t, next), g.height(next) + 6.4, origin);
            // The wire is a flat ribbon 0.06 u wide; side3 is level and at right angles to the run
            // from a to b.
            glm::vec3 up(0, 0.05f, 0), side3 = glm::normalize(glm::cross(b - a, glm::vec3(0, 1, 0))) * 0.03f;
            m.quad(a - side3 + up, b - side3 + up, b + side3 + up, a + side3 + up, palette::kDark);
        }
    }
}

void bridges(MeshBuilder& m, const LineGeometry& g, double s0, double s1, const glm::vec3& origin) {
    for (const ItemDef& i : g.line().items) {
        if (i.kind != "bridge") continue;
        double half = std::stod(i.values.at("length")) / 2;
        double a = std::max(s0, i.at - half), b = std::min(s1, i.at + half);
        for (double s = a; s < b; s += 10) {
            Span bed = bedSpan(g, s);
            double y = g.height(s);
            double mid = (bed.inner + bed.outer) / 2, width = bed.outer - bed.inner + 2;
            // Deck pieces are 10.2 u long at a step of 10, so they overlap slightly and leave no
            // gaps on a curve. The top is at y - 1.6 + 1.35 = y - 0.25, level with the track bed
            // on solid ground.
            Place deck = placeAt(g, s + 5, mid, y - 1.6, origin);
            m.box(deck, {float(width), 1.35f, 10.2f}, palette::kConcrete);
            for (int side : {-1, 1}) m.box(placeAt(g, s + 5, mid + side * width / 2, y - 0.3, origin), {0.3f, 1.1f, 10.2f}, palette::kSteel);
            // Picks the piece that starts within 10 u after each multiple of 40 from the bridge's
            // start; the second test leaves out the one at the abutment. A bridge of 100 u inside
            // one chunk gets piers at 40 and 80.
            if (std::fmod(s - (i.at - half), 40) < 10 && s > i.at - half + 5) {
                // Founded 2 u below the ground so that a slope does not expose the foot; the
                // pier's height then brings it up to the underside of the deck.
                double foot = groundHeight(g, s, mid) - 2;
                Place pier = placeAt(g, s, mid, foot, origin);
                m.box(pier, {float(width) - 2, float(y - 1.6 - foot), 3}, palette::kConcrete);
            }
        }
    }
}

void station(Surfaces& surfaces, NightParts& night, const LineGeometry& g, const StationDef& st, const glm::vec3& origin) {
    MeshBuilder& m = surfaces.plain;
    const LineDef& line = g.line();
    double outermost = 0;
    for (const PlatformDef& p : st.platforms) {
        const TrackDef& t = *line.track(p.track);
        int side = p.side == "right" ? 1 : -1;
        for (double s = st.from; s < st.to; s += 10) {
            double len = std::min(10.0, st.to - s);
            // A platform 6.4 u wide centred 5.2 u from the track reaches from 2.0 to 8.4 u. Its
            // top is at -0.3 + 1.25 = 0.95 above the line's height, the level at which the edge
            // strip and the furniture stand.
            double lat = g.offset(t, s + len / 2) + side * 5.2;
            double y = g.height(s + len / 2);
            surfaces.paving.box(placeAt(g, s + len / 2, lat, y - 0.3, origin), {6.4f, 1.25f, float(len) + 0.05f},
                                palette::kConcrete);
            m.box(placeAt(g, s + len / 2, lat - side * 2.9, y + 0.95, origin), {0.6f, 0.02f, float(len)}, palette::kPlatformEdge);
        }
        // Shelters, lamps and name boards along the platform.
        for (double s = st.from + 40; s < st.to - 30; s += 70) {
            // One set of furniture every 70 u. The loop stops 30 u before the end because the lamp
            // stands at s + 30: a platform of 200 u has shelters at 40 and 110 and lamps at 70 and
            // 140, one of 70 u or less has none.
            double lat = g.offset(t, s) + side * 6.0;
            double y = g.height(s) + 0.95;
            for (double dz : {-5.0, 5.0}) m.box(placeAt(g, s + dz, lat + side * 1.5, y, origin), {0.25f, 3.2f, 0.25f}, palette::kSteel);
            m.box(placeAt(g, s, lat + side * 2.2, y, origin), {0.2f, 2.6f, 12}, palette::kPlaster);
            m.box(placeAt(g, s, lat, y + 3.2, origin), {5, 0.25f, 13}, palette::kRoofRed);
            m.box(placeAt(g, s + 30, lat, y, origin), {0.12f, 4.2f, 0.12f}, palette::kDark);
            stationLamp(night, placeAt(g, s + 30, lat, y + 4.2, origin).position);
            Place board = placeAt(g, s + 18, lat + side * 1.2, y, origin);
            m.box(board, {0.15f, 2.4f, 0.15f}, palette::kSteel);
            m.box({board.position + glm::vec3(0, 2.4f, 0), board.rotation}, {0.12f, 0.9f, 3.4f}, palette::kSignWhite);
            // Thicker than the white board but 0.2 u smaller in height and length, so the white
            // shows as a rim. The lettering sits 0.09 u from the middle, just clear of the blue
            // face at 0.08.
            m.box({board.position + glm::vec3(0, 2.5f, 0), board.rotation}, {0.16f, 0.7f, 3.2f}, palette::kBoardBlue);
            // The station's name on both faces of the board.
            glm::vec3 along = board.rotation * glm::vec3(0, 0, 1), across = board.rotation * glm::vec3(1, 0, 0);
            // Shrinks long names to fit the board: ten characters keep 0.4, fourteen give 4.2 / 14
            // = 0.3. The length is in bytes, so accented UTF-8 letters count more than once; the
            // lower bound of 1 covers an empty name.
            float size = std::min(0.4f, 3.0f / std::max<float>(1, float(st.name.size())) * 1.4f);
            for (float face : {-1.f, 1.f})
                m.text(st.name, board.position + glm::vec3(0, 2.85f, 0) + across * (face * 0.09f),
                       along * (face > 0 ? 1.f : -1.f), across * face, size, palette::kSignWhite);
        }
        // 8.4 is the platform's far edge, 5.2 + 6.4 / 2 from its track, measured at the station's
        // start.
        outermost = side > 0 ? std::max(outermost, g.offset(t, st.from) + 8.4) : std::min(outermost, g.offset(t, st.from) - 8.4);
    }
    if (st.buildingSide.empty()) return;
    int side = st.buildingSide == "right" ? 1 : -1;
    double s = (st.from + st.to) / 2;
    Span bed = bedSpan(g, s);
    // The hall starts 2 u beyond this edge, being 14 u wide and centred 9 u out, so it clears both
    // the bed and the platform.
    double edge = side > 0 ? std::max(bed.outer + 6, outermost) : std::min(bed.inner - 6, outermost);
    double y = g.height(s);
    Place hall = placeAt(g, s, edge + side * 9, y - 0.3, origin);
    surfaces.brick.box(hall, {14, 8, 40}, glm::vec4(1));  // the brick texture carries the colour
    boxWindows(night.windows, hall, {14, 8, 40});
    surfaces.roof.roof({hall.position + glm::vec3(0, 8, 0), hall.rotation}, 15, 41, 5, palette::kRoofGrey);
    surfaces.paving.box(placeAt(g, s, edge + side * 9, y - 0.3, origin, 0), {15, 1.2f, 41}, palette::kConcrete);
    for (double dz : {-14.0, 14.0}) {
        // The hall's walls end at -0.3 + 8 = 7.7 above the line, so these blocks stand on top of
        // them and break through the main roof.
        Place wing = placeAt(g, s + dz, edge + side * 9, y + 7.7, origin);
        m.box(wing, {4, 4, 4}, palette::kPlaster);
        surfaces.roof.roof({wing.position + glm::vec3(0, 4, 0), wing.rotation}, 4.6f, 4.6f, 2.5f, palette::kRoofRed);
    }
    // A forecourt and houses of the town behind the station.
    for (int k = 0; k < 8; ++k) {
        double hs = st.from + (st.to - st.from) * (k + 0.5) / 8;
        // At least 30 u beyond the edge, while the hall ends at 16; even a house 12 u wide stays
        // clear of it.
        double lat = edge + side * (30 + 25 * noise(hs, k));
        house(surfaces, night, placeAt(g, hs, lat, groundHeight(g, hs, lat), origin, 90 * (k % 2)), 8 + 4 * noise(hs, 3), 10,
              5 + 4 * noise(hs, 4),
              k % 3 == 0);
    }
}

// Zero padding, as in "Country 007", keeps the names in line order when sorted as text, up to 999.
// The name also becomes part of the asset paths.
std::string chunkName(const char* kind, size_t i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s %03zu", kind, i);
    return buf;
}

// The plain mesh on `object` itself, each textured one on a child named after its surface.
void addSurfaces(engine::Scene& scene, engine::Object& object, Surfaces& m, AssetSink& sink, const std::string& path) {
    // With no plain geometry the object stays without a mesh of its own and only carries the
    // textured children.
    if (!m.plain.empty())
        addMesh(object, sink.mesh(path + ".glb", m.plain.finish()),
                sink.material("materials/world/vertex-colour.material.json", glm::vec4(1)));
    // Entries must stay in the same order as `names` below, which supplies both the child's name
    // and the end of its asset path.
    std::pair<MeshBuilder*, Surface> textured[] = {
        {&m.grass, Surface::Grass}, {&m.ballast, Surface::Ballast}, {&m.paving, Surface::Paving},
        {&m.brick, Surface::Brick}, {&m.roof, Surface::RoofTiles}};
    const char* names[] = {"Grass", "Ballast", "Paving", "Brick", "Roof"};
    for (size_t i = 0; i < std::size(textured); ++i) {
        auto [builder, surface] = textured[i];
        if (builder->empty()) continue;
        engine::Object* part = place(scene, &object, names[i]);
        addMesh(*part, sink.mesh(path + " " + names[i] + ".glb", builder->finish()), surfaceMaterial(sink, surface));
    }
}

}  // namespace

double groundHeight(const LineGeometry& g, double s, double lateral) {
    double y = g.height(s);
    Span bed = bedSpan(g, s);
    // Distance beyond the bed, 0 anywhere within it; this is what separates track bed from open
    // country below.
    double outside = std::max({bed.inner - lateral, lateral - bed.outer, 0.0});
    // Rolling country a little below the track bed, lower still in the valleys under the bridges.
    double rolling = 2.5 * std::sin(s / 310.0 + lateral / 140.0) + 1.5 * std::sin(lateral / 53.0 - s / 170.0);
    // Fades the rolling in over 60 u, so the ground beside the bed keeps a steady 1.4 u below the
    // line and does not rise over the tracks.
    double far = std::min(1.0, outside / 60);
    // Beyond the houses and roads the land rises into low hills, higher and lower along the line, that close
    // the view sideways.
    double rise = std::clamp((std::abs(lateral) - 150) / 105, 0.0, 1.0);
    // The cubic eases in and out, so no crease shows at 150 or 255 u. Halfway, at 202.5, it gives
    // 12 u times a factor between 0.4 and 1; the 2.1 shifts the left side so the two sides do not
    // rise together.
    double hills = 24 * rise * rise * (3 - 2 * rise) * (0.7 + 0.3 * std::sin(s / 410.0 + (lateral > 0 ? 0 : 2.1)));
    // The dip is full beside the line and half from 60 u outwards, so a valley is deepest under
    // its bridge.
    double natural = y - 1.4 + far * rolling + hills - bridgeDip(g.line(), s) * (1 - 0.5 * far);
    return outside < 0.01 && !nearBridge(g.line(), s, -2) ? y - 0.25 : natural;
}

ObjectRefs buildScenery(engine::Scene& scene, const LineGeometry& geometry, AssetSink& sink, const std::string& prefix,
                        engine::Object* parent) {
    engine::Object* root = place(scene, parent, "Scenery");
    // Terrain sections, in chainage order; scenery before the first one stays under the root.
    std::vector<std::pair<double, engine::Object*>> sections;
    ObjectRefs named;
    for (const ItemDef& i : geometry.line().items) {
        if (i.kind != "terrain") continue;
        auto section = i.values.find("section");
        if (section == i.values.end()) throw SourceError(i.where.file, i.where.line, "item terrain needs section=");
        std::string name = "Terrain Section " + section->second;
        // Names must be unique because they are the keys of the returned map.
        if (named.count(name)) throw SourceError(i.where.file, i.where.line, name + " given twice");
        named[name] = place(scene, root, name);
        sections.push_back({i.at, named[name]});
    }
    // Items may be listed in any order, but holder() relies on ascending chainage: it keeps the
    // last section that starts at or before s.
    std::sort(sections.begin(), sections.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto holder = [&](double s) {
        engine::Object* o = root;
        for (const auto& [from, section] : sections)
            if (s >= from) o = section;
        return o;
    };
    size_t chunks = size_t(std::ceil(geometry.length() / kChunkLength));
    for (size_t i = 0; i < chunks; ++i) {
        // The last chunk is cut at the line's end: 1000 u give two full chunks and one of 200 u. A
        // chunk belongs as a whole to the section at its middle, so 400 to 800 stays out of a
        // section that starts at 650.
        double s0 = i * kChunkLength, s1 = std::min(geometry.length(), s0 + kChunkLength);
        // Vertices are stored relative to the chunk's middle, and placing the object at the same
        // point puts them back in the world. All the builders below must get this one origin.
        glm::vec3 origin(geometry.centrePose((s0 + s1) / 2).position);
        Surfaces m;
        NightParts night;
        ground(m, geometry, s0, s1, origin);
        countryside(m, night, geometry, s0, s1, origin);
        overheadLine(m.plain, geometry, s0, s1, origin);
        bridges(m.plain, geometry, s0, s1, origin);
        std::string name = chunkName("Country", i);
        engine::Object* o = place(scene, holder((s0 + s1) / 2), name, origin);
        addSurfaces(scene, *o, m, sink, prefix + "/" + name);
        addNightParts(scene, o, name, night, sink, prefix);
    }
    // Branches get a ballast bed of their own, on an embankment down to the ground.
    for (const BranchDef& b : geometry.line().branches) {
        double length = geometry.branchAlignment(b).length();
        glm::vec3 origin(geometry.branchPose(b, length / 2).position);
        Surfaces m;
        for (double u = 0; u < length; u += 10) {
            TrackPose p = geometry.branchPose(b, u + 5);
            glm::quat r = glm::angleAxis(float(p.heading * M_PI / 180), glm::vec3(0, 1, 0));
            // The same levels as on the main line: the ballast's top is at -1.6 + 1.35 = -0.25,
            // and the wider grass box beneath ends at -2.2 + 0.8 = -1.4, where the open ground
            // begins.
            m.ballast.box({glm::vec3(p.position) - origin - glm::vec3(0, 1.6f, 0), r}, {4.2f, 1.35f, 10.2f}, palette::kBallast);
            m.grass.box({glm::vec3(p.position) - origin - glm::vec3(0, 2.2f, 0), r}, {7.0f, 0.8f, 10.2f}, palette::kEmbankment);
        }
        std::string name = "Branch " + b.name + " Bed";
        engine::Object* o = place(scene, holder(b.at), name, origin);
        addSurfaces(scene, *o, m, sink, prefix + "/" + name);
    }
    for (const StationDef& st : geometry.line().stations) {
        glm::vec3 origin(geometry.centrePose((st.from + st.to) / 2).position);
        Surfaces m;
        NightParts night;
        station(m, night, geometry, st, origin);
        // A station with neither platforms nor a building leaves these empty and gets no object.
        if (m.plain.empty() && m.paving.empty()) continue;
        std::string name = "Station " + st.id;
        engine::Object* o = place(scene, holder((st.from + st.to) / 2), name, origin);
        addSurfaces(scene, *o, m, sink, prefix + "/" + name);
        addNightParts(scene, o, name, night, sink, prefix);
    }
    return named;
}

}  // namespace railcab::world
