#include "tools/scenegen/SurfaceTextures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <stb/stb_image_write.h>

#include "tools/scenegen/SceneKit.h"

namespace railcab::world {
namespace {

constexpr int kSize = 128;

std::uint32_t hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

double unit(int x, int y, std::uint32_t seed) { return (hash(x, y, seed) & 0xffffff) / double(0xffffff); }

int wrap(int i, int period) { return ((i % period) + period) % period; }

// Smooth value noise over a lattice of `period` cells across the image, wrapping at its edges.
double valueNoise(double u, double v, int period, std::uint32_t seed) {
    double x = u * period, y = v * period;
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    double fx = x - x0, fy = y - y0;
    fx = fx * fx * (3 - 2 * fx), fy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) { return unit(wrap(x0 + i, period), wrap(y0 + j, period), seed); };
    double top = at(0, 0) + (at(1, 0) - at(0, 0)) * fx, bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * fx;
    return top + (bottom - top) * fy;
}

// Octaves of value noise from `period` cells up, 0..1.
double fractal(double u, double v, int period, int octaves, std::uint32_t seed) {
    double sum = 0, weight = 0, amplitude = 1;
    for (int o = 0; o < octaves; ++o, period *= 2, amplitude *= 0.5) {
        sum += amplitude * valueNoise(u, v, period, seed + o);
        weight += amplitude;
    }
    return sum / weight;
}

struct Colour {
    double r, g, b;
};

Colour scaled(Colour c, double k) { return {c.r * k, c.g * k, c.b * k}; }

// Grass: tufts and blades darken it in patches, drier ones turn it a little yellow (the vertex colour gives
// the green).
Colour grass(double u, double v) {
    double patches = fractal(u, v, 3, 4, 11);
    double blades = unit(int(u * kSize), int(v * kSize), 12);
    double k = 0.62 + 0.3 * patches + 0.08 * blades;
    double dry = std::clamp((fractal(u, v, 2, 2, 13) - 0.55) * 3, 0.0, 1.0);
    return {k * (1 + 0.25 * dry), k, k * (1 - 0.2 * dry)};
}

// Ballast: packed stones of one grey, each lit a little differently, with dark gaps between them.
Colour ballast(double u, double v) {
    const int cells = 12;
    double x = u * cells, y = v * cells;
    int cx = int(std::floor(x)), cy = int(std::floor(y));
    double nearest = 9, second = 9;
    int stoneX = 0, stoneY = 0;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            int gx = wrap(cx + i, cells), gy = wrap(cy + j, cells);
            double px = cx + i + unit(gx, gy, 21), py = cy + j + unit(gx, gy, 22);
            double d = std::hypot(px - x, py - y);
            if (d < nearest) second = nearest, nearest = d, stoneX = gx, stoneY = gy;
            else if (d < second) second = d;
        }
    double gap = std::clamp((second - nearest) * 4, 0.0, 1.0);
    double k = (0.72 + 0.28 * unit(stoneX, stoneY, 23)) * (0.6 + 0.4 * gap);
    k *= 0.9 + 0.1 * unit(int(u * kSize), int(v * kSize), 24);
    return {k, k * 0.98, k * 0.95};
}

// Paving: square slabs, four to a tile, each a little lighter or darker, with fine grit and dark joints.
Colour paving(double u, double v) {
    const int slabs = 4;
    double x = u * slabs, y = v * slabs;
    int sx = int(x), sy = int(y);
    double fx = x - sx, fy = y - sy;
    double joint = std::min({fx, 1 - fx, fy, 1 - fy});
    double k = 0.8 + 0.2 * unit(sx, sy, 31) + 0.1 * (fractal(u, v, 16, 2, 32) - 0.5);
    if (joint < 0.045) k *= 0.55;
    return {k, k, k * 0.98};
}

// Where a point of the tile falls among courses of equal pieces laid in stretcher bond (each course shifted by
// half a piece): the piece's course and column, and the point's place across it (fx) and down it (fy), 0..1.
struct Bond {
    int row, column;
    double fx, fy;
};

Bond bond(double u, double v, int courses, int perCourse) {
    double y = v * courses;
    int row = int(y);
    double x = u * perCourse + (row % 2) * 0.5;
    return {row, wrap(int(std::floor(x)), perCourse), x - std::floor(x), y - row};
}

// Brick: red bricks in stretcher bond in pale mortar.
Colour brick(double u, double v) {
    Bond b = bond(u, v, 16, 8);
    if (b.fy < 0.14 || b.fx < 0.06)
        return scaled({0.86, 0.83, 0.76}, 0.9 + 0.1 * unit(int(u * kSize), int(v * kSize), 41));
    double k = 0.8 + 0.2 * unit(b.column, b.row, 42) + 0.08 * (fractal(u, v, 8, 2, 43) - 0.5);
    return scaled({0.68, 0.33, 0.24}, k);
}

// Roof tiles: courses of tiles in stretcher bond, darker where the course above overlaps them and in the gaps
// between them (the vertex colour gives the red or slate grey).
Colour roofTiles(double u, double v) {
    Bond b = bond(u, v, 8, 8);
    double k = 0.82 + 0.18 * unit(b.column, b.row, 51) + 0.06 * (fractal(u, v, 8, 2, 52) - 0.5);
    k *= 0.7 + 0.3 * std::sqrt(b.fy);  // the shadow under the course above
    if (b.fx < 0.05) k *= 0.6;
    return {k, k, k};
}

Colour shade(Surface surface, double u, double v) {
    switch (surface) {
        case Surface::Grass: return grass(u, v);
        case Surface::Ballast: return ballast(u, v);
        case Surface::Paving: return paving(u, v);
        case Surface::Brick: return brick(u, v);
        case Surface::RoofTiles: return roofTiles(u, v);
    }
    return {1, 1, 1};
}

const char* surfaceName(Surface surface) {
    switch (surface) {
        case Surface::Grass: return "grass";
        case Surface::Ballast: return "ballast";
        case Surface::Paving: return "paving";
        case Surface::Brick: return "brick";
        case Surface::RoofTiles: return "roof-tiles";
    }
    return "surface";
}

// The brick image is the wall's colour; the others only shade the colour of the mesh.
bool carriesColour(Surface surface) { return surface == Surface::Brick; }

double linear(double srgb) { return srgb <= 0.04045 ? srgb / 12.92 : std::pow((srgb + 0.055) / 1.055, 2.4); }

// The material colour (sRGB, may pass 1) that makes the image's mean light 1, so that a textured surface is as
// bright on average as its vertex colour alone.
double brightening(const SurfaceImage& image) {
    double sum = 0;
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c) sum += linear(image.rgba[i + c] / 255.0);
    double mean = sum / (image.rgba.size() / 4 * 3);
    return std::pow(1 / mean, 1 / 2.4);
}

std::uint8_t byte(double c) { return std::uint8_t(std::lround(std::clamp(c, 0.0, 1.0) * 255)); }

void appendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

}  // namespace

SurfaceImage surfaceImage(Surface surface) {
    SurfaceImage image{kSize, std::vector<std::uint8_t>(size_t(kSize) * kSize * 4)};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Colour c = shade(surface, (x + 0.5) / kSize, (y + 0.5) / kSize);
            std::uint8_t* p = &image.rgba[(size_t(y) * kSize + x) * 4];
            p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = 255;
        }
    return image;
}

float surfaceTileMetres(Surface surface) {
    switch (surface) {
        case Surface::Grass: return 16;
        case Surface::Ballast: return 3;
        case Surface::Paving: return 6;
        case Surface::Brick: return 2;
        case Surface::RoofTiles: return 3;
    }
    return 1;
}

std::shared_ptr<engine::Material> surfaceMaterial(AssetSink& sink, Surface surface) {
    const std::string name = surfaceName(surface);
    const std::string texture = "textures/world/" + name + ".png";
    const std::string path = "materials/world/" + name + ".material.json";
    if (sink.files().count(path)) return sink.material(path, Json());
    SurfaceImage image = surfaceImage(surface);
    std::string png;
    stbi_write_png_to_func(appendBytes, &png, image.size, image.size, 4, image.rgba.data(), image.size * 4);
    sink.text(texture, std::move(png));
    float scale = 1 / surfaceTileMetres(surface);
    double k = carriesColour(surface) ? 1 : std::round(brightening(image) * 1000) / 1000;
    Json doc = {{"shader", "lit"}, {"color", {k, k, k, 1}}, {"texture", texture}, {"textureScale", {scale, scale}}};
    return sink.material(path, doc);
}

}  // namespace railcab::world
