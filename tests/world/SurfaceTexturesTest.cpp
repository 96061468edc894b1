#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/world/WorldAssets.h"
#include "tools/scenegen/SurfaceTextures.h"

using namespace world_test;
using railcab::world::kSurfaces;
using railcab::world::Surface;
using railcab::world::SurfaceImage;

namespace {

int channel(const SurfaceImage& image, int x, int y, int c) { return image.rgba[(size_t(y) * image.size + x) * 4 + c]; }

// Mean difference (0..255, over the three colour channels) between column (or row) `a` and `b`.
double lineDifference(const SurfaceImage& image, int a, int b, bool columns) {
    double sum = 0;
    for (int i = 0; i < image.size; ++i)
        for (int c = 0; c < 3; ++c)
            sum += columns ? std::abs(channel(image, a, i, c) - channel(image, b, i, c))
                           : std::abs(channel(image, i, a, c) - channel(image, i, b, c));
    return sum / (image.size * 3.0);
}

}  // namespace

// Laid side by side, a tile's last column meets its first (and its last row its first) no harder than any two
// neighbouring columns inside it meet: no seam shows where the tiles repeat. And each image has a pattern.
TEST(SurfaceTextures, TilesWithoutASeamAndIsNotFlat) {
    for (Surface surface : kSurfaces) {
        SCOPED_TRACE(int(surface));
        SurfaceImage image = railcab::world::surfaceImage(surface);
        ASSERT_GE(image.size, 64);
        ASSERT_EQ(image.rgba.size(), size_t(image.size) * image.size * 4);
        for (bool columns : {true, false}) {
            double hardest = 0;
            for (int i = 0; i + 1 < image.size; ++i) hardest = std::max(hardest, lineDifference(image, i, i + 1, columns));
            EXPECT_LE(lineDifference(image, image.size - 1, 0, columns), hardest) << (columns ? "columns" : "rows");
        }
        double mean = 0, spread = 0;
        for (int p = 0; p < image.size * image.size; ++p) mean += image.rgba[p * 4 + 1];
        mean /= image.size * image.size;
        for (int p = 0; p < image.size * image.size; ++p) spread += std::pow(image.rgba[p * 4 + 1] - mean, 2);
        EXPECT_GT(std::sqrt(spread / (image.size * image.size)), 4.0) << "a flat image";
    }
}

// Every textured surface of the driving scene draws a texture the game can load, tiling, on a mesh that has
// a uv for each vertex; the big surfaces — ground, ballast, platforms, the station buildings' brick and roofs — are
// among them.
TEST_F(GeneratedWorld, TexturedSurfacesHaveTheirTexturesAndUvs) {
    engine::Scene& s = load(kScene);
    std::set<std::string> textures;
    s.forEachObject([&](engine::Object& o) {
        auto* renderer = o.getComponent<engine::MeshRenderer>();
        auto* filter = o.getComponent<engine::MeshFilter>();
        if (!renderer || !filter || !renderer->material() || !renderer->material()->texture) return;
        const engine::Texture& t = *renderer->material()->texture;
        SCOPED_TRACE(o.name());
        EXPECT_GT(t.width(), 0);
        EXPECT_TRUE(t.repeat);
        ASSERT_NE(filter->mesh, nullptr);
        const std::vector<engine::Vec2>& uvs = filter->mesh->uvs;
        ASSERT_EQ(uvs.size(), filter->mesh->vertexCount());
        EXPECT_TRUE(std::any_of(uvs.begin(), uvs.end(), [&](const engine::Vec2& uv) { return uv != uvs.front(); }))
            << "the texture would show one texel";
        textures.insert(t.path());
    });
    for (const char* name : {"grass", "ballast", "paving", "brick", "roof-tiles"})
        EXPECT_TRUE(textures.count(std::string("textures/world/") + name + ".png")) << name;
}
