// What the quality levels change in a frame: levels of detail, the draw distance and its fog, per-vertex
// lighting, the sky and texture filtering, and GPU copies of meshes dropped while unseen and made again when seen.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/render/GpuCache.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "tests/render/RenderFixture.h"

namespace engine::test {
namespace {

using QualityLevels = RenderFixture;

// The llvmpipe and the AMD name both contain "LLVM 15.0.6", so that text cannot decide which is
// software. The names go through both functions, as the default level depends on the answer of the
// first.
TEST(RenderQuality, SoftwareRenderersStartAtMediumAndGpusHigh) {
    const struct {
        const char* name;
        bool software;
    } cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                 {"softpipe", true},
                 {"Software Rasterizer", true},
                 {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
                 {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
                 {"AMD Radeon RX 580 (polaris10, LLVM 15.0.6, DRM 3.49)", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(isSoftwareRenderer(c.name), c.software) << c.name;
        EXPECT_EQ(defaultQualityLevel(isSoftwareRenderer(c.name)), c.software ? 1 : QualitySettings::kLevels - 1)
            << c.name;
    }
}

TEST(RenderQuality, EachLevelUpDrawsAtLeastAsMuchAndOnlyAGpusTopOneMultisamples) {
    for (bool software : {false, true}) {
        // Starts at 1 because each level is compared with the one below it. Resolution and shadow
        // map size may stay equal between neighbours, while draw distance and level-of-detail
        // distance must grow strictly.
        for (int level = 1; level < QualitySettings::kLevels; ++level) {
            SCOPED_TRACE(::testing::Message() << "level " << level << (software ? ", software" : ", GPU"));
            QualitySettings lower = QualitySettings::forLevel(level - 1, software);
            QualitySettings q = QualitySettings::forLevel(level, software);
            EXPECT_GE(q.resolutionScale, lower.resolutionScale);
            EXPECT_GE(q.shadowMapSize, lower.shadowMapSize);
            EXPECT_GT(q.drawDistance, lower.drawDistance);
            EXPECT_GT(q.lodDistanceScale, lower.lodDistanceScale);
            EXPECT_EQ(q.multisample, !software && level == QualitySettings::kLevels - 1);
        }
    }
    // The software renderer's default, medium, is what reaches the frame goal there: the GPU's low.
    QualitySettings softwareMedium = QualitySettings::forLevel(1, true), gpuLow = QualitySettings::forLevel(0);
    EXPECT_TRUE(softwareMedium.vertexLighting);
    EXPECT_EQ(softwareMedium.shadowMapSize, 0);
    EXPECT_EQ(softwareMedium.drawDistance, gpuLow.drawDistance);
    EXPECT_TRUE(std::isinf(QualitySettings::forLevel(2).drawDistance)) << "a GPU's high draws to the far clip";
    // Levels out of range are clamped to the nearest real one: -4 gives level 0 and 7 gives level
    // 2.
    EXPECT_EQ(QualitySettings::forLevel(-4).drawDistance, QualitySettings::forLevel(0).drawDistance);
    EXPECT_EQ(QualitySettings::forLevel(7).shadowMapSize, QualitySettings::forLevel(2).shadowMapSize);
}

// Runs on either kind of renderer: the expectations follow from what the opened window reports,
// not from a fixed level.
TEST_F(QualityLevels, AWindowFittedToItsRendererStartsAtThatRenderersDefault) {
    // The fixture's window was opened with settings of its own, so it is closed and opened again
    // with the automatic level.
    render.close();
    WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.headless = true;
    settings.qualityLevel = WindowSettings::kAutomaticQuality;
    settings.fitLevelsToRenderer = true;
    std::string error;
    ASSERT_TRUE(render.open(settings, error)) << error;
    const bool software = render.softwareRenderer();
    EXPECT_EQ(render.qualityLevel(), defaultQualityLevel(software));
    EXPECT_EQ(render.renderer().quality().vertexLighting, software) << "medium on a software renderer lights per vertex";
    render.setQualityLevel(2);
    // The same level 2 differs by renderer, which shows that the window still uses the fitted
    // table after a change of level, not just at the start.
    EXPECT_EQ(render.renderer().quality().multisample, !software);
}

TEST(MeshLods, TheLastLevelWhoseDistanceIsReached) {
    MeshRenderer r;
    EXPECT_EQ(r.lodAt(1e6f), nullptr) << "no levels: the whole mesh";
    // Each entry is a distance, a first index and an index count. The second has a count of 0:
    // from 40 u on nothing is drawn, which is not the same as having no level.
    r.lods = {{10, 0, 6}, {40, 0, 0}};
    const struct {
        float distance;
        int level;  // -1: the whole mesh
    } cases[] = {{0, -1}, {9.9f, -1}, {10, 0}, {39, 0}, {40, 1}, {5000, 1}};
    // A level starts exactly at its distance: 9.9 u still gives the whole mesh and 10 u the first
    // level.
    for (const auto& c : cases) {
        const MeshLod* lod = r.lodAt(c.distance);
        // `lodAt` points into `lods`, so subtracting the start of the array gives the index of the
        // level.
        EXPECT_EQ(lod ? int(lod - r.lods.data()) : -1, c.level) << c.distance << " u";
    }
}

// Two unlit quads side by side in one mesh: the left one is indices 0..5, the right one 6..11.
std::shared_ptr<Mesh> twoQuads(float width) {
    auto mesh = std::make_shared<Mesh>();
    // The left quad has to come first: a level of detail is a range of indices, and 0 to 5 must
    // mean the left quad alone.
    for (float x : {-width, 0.f}) {
        auto base = std::uint32_t(mesh->positions.size());
        for (Vec3 p : {Vec3(x, -width / 2, 0), Vec3(x, width / 2, 0), Vec3(x + width, width / 2, 0), Vec3(x + width, -width / 2, 0)}) {
            mesh->positions.push_back(p);
            mesh->normals.push_back({0, 0, -1});
        }
        // `base` moves the indices on to this quad's own corners: the second quad starts at vertex
        // 4 and gets 4, 5, 6, 4, 6, 7.
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + i);
    }
    mesh->markChanged();
    return mesh;
}

TEST_F(QualityLevels, FarAwayARendererDrawsItsLevelsStretchSoonerAtLowerLevels) {
    Object* o = scene->createObject("Two quads");
    o->addComponent<MeshFilter>()->mesh = twoQuads(2);
    auto* r = o->addComponent<MeshRenderer>();
    r->setMaterial(material({1, 1, 1, 1}, ShaderKind::Unlit));
    r->lods = {{20, 0, 6}, {60, 0, 0}};  // beyond 20 u the left quad only, beyond 60 u nothing
    Camera* camera = addCamera();
    // A narrow view keeps the quads many pixels wide even from far away, so single pixels can tell
    // which of them were drawn.
    camera->fieldOfView = 10;
    // At level 0 both distances shrink by 0.6, from 20 and 60 u to 12 and 36 u. So 15 u already
    // shows the left quad only and 40 u shows nothing, while level 2 still draws the whole mesh at
    // 15 u.
    const struct {
        float distance;
        int level;
        bool left, right;
    } cases[] = {{8, 2, true, true},   {15, 2, true, true},   {25, 2, true, false}, {70, 2, false, false},
                 {15, 0, true, false},  // the low level's 0.6 brings 20 u to 12 u
                 {40, 0, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.distance << " u at level " << c.level);
        render.setQualityLevel(c.level);
        camera->object().setPosition({0, 0, -c.distance});
        frame();
        const float half = c.distance * std::tan(5 * math::kDeg2Rad);  // u across half the image
        // The sample lies 0.5 u to each side of the middle. At 8 u the half image spans only 8 ×
        // tan 5° = 0.70 u, so a point 1 u out, the centre of a quad, would miss the image.
        const int offset = int(float(width / 2) * 0.5f / half) + 1;  // px from the middle to half a quad in
        EXPECT_EQ(at(width / 2 - offset, height / 2).r == 255, c.left);
        EXPECT_EQ(at(width / 2 + offset, height / 2).r == 255, c.right);
        // A renderer whose level draws nothing still counts as simplified, but it costs no draw
        // call.
        EXPECT_EQ(render.stats().simplifiedRenderers, c.left && c.right ? 0 : 1);
        EXPECT_EQ(render.stats().drawCalls, c.left || c.right ? 1 : 0);
    }
}

TEST_F(QualityLevels, LowerLevelsDrawLessFarAndTheirFogEndsWhereTheDrawingDoes) {
    Camera* camera = addCamera({0, 0, 0});
    camera->farClip = 3000;
    camera->fieldOfView = 30;
    MeshRenderer* cube = addCube({0, 0, 1200}, material({1, 0, 0, 1}, ShaderKind::Unlit), 100);
    RenderSettings& settings = RenderSettings::of(*scene);
    settings.fogColor = {0, 1, 0, 1};
    settings.fogStart = 600;
    settings.fogEnd = 2600;
    // At level 2 fog runs from 600 to 2600 u, so a linear fog covers about a tenth of the cube at
    // 800 u and three tenths at 1200 u: red wins. At level 0 it ends at 900 u and green wins at
    // 800 u.
    const struct {
        int level;
        bool fog;
        float z;
        bool drawn;
        bool mostlyFog;
    } cases[] = {
        {2, true, 1200, true, false}, {0, true, 1200, false, false},  // beyond the low level's 900 u
        {2, true, 800, true, false},  {0, true, 800, true, true},     // fog pulled in from 2 600 to 900 u
        {2, false, 800, true, false}, {0, false, 800, true, true},    // a scene without fog gets some
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", fog " << c.fog << ", " << c.z << " u");
        render.setQualityLevel(c.level);
        settings.fog = c.fog;
        cube->object().setPosition({0, 0, c.z});
        frame();
        EXPECT_EQ(render.stats().visibleRenderers, c.drawn ? 1 : 0);
        Rgb centre = at(width / 2, height / 2);
        // Neither the red cube nor the green fog has any blue, so full blue can only be the
        // background. The comparison of fog and cube below means nothing without a cube.
        if (!c.drawn) {
            EXPECT_EQ(centre.b, 255) << "the background shows";
            continue;
        }
        EXPECT_EQ(centre.g > centre.r, c.mostlyFog) << centre.r << " " << centre.g;
    }
}

TEST_F(QualityLevels, LightingPerVertexLooksLikeLightingPerPixel) {
    addCamera();
    addSun({30, 20, 0});
    Light* lamp = scene->createObject("Lamp")->addComponent<Light>();
    lamp->object().setPosition({-2, 1, -3});
    lamp->type = LightType::Point;
    // The lamp is about 3.7 u from the cube's centre, well inside its range. Its light varies
    // across a face, which is where interpolating between vertices could stray from lighting each
    // pixel.
    lamp->range = 8;
    lamp->color = {1, 0.8f, 0.5f, 1};
    MeshRenderer* cube = addCube({0, 0, 0}, material({0.3f, 0.6f, 0.9f, 1}), 2);
    cube->object().setEulerAngles({20, 35, 0});
    // Levels can differ in their shadow maps too; without shadows the comparison is about the
    // lighting alone.
    cube->receiveShadows = false;
    Rgb seen[2];
    for (int level : {1, 0}) {
        render.setQualityLevel(level);
        frame();
        // Indexed by level: `seen[0]` is lit per vertex and `seen[1]` per pixel.
        seen[level] = at(width / 2, height / 2 + 6);
    }
    EXPECT_NEAR(seen[0].r, seen[1].r, 12);
    EXPECT_NEAR(seen[0].g, seen[1].g, 12);
    EXPECT_NEAR(seen[0].b, seen[1].b, 12);
    // Two black pictures would pass the comparisons above, so one of them must also be visibly
    // lit.
    EXPECT_GT(seen[0].b, 60) << "lit, not black";
}

TEST_F(QualityLevels, AnUnseenMeshLeavesTheGpuAndComesBackWhenSeenAgain) {
    Camera* camera = addCamera();
    addCube({0, 0, 0}, material({1, 1, 1, 1}, ShaderKind::Unlit));
    GpuCache& cache = render.renderer().cache();
    // The limit of 5 lies between the two checks below: 3 unseen frames keep the mesh, 3 more make
    // 6 and drop it.
    cache.setEvictAfter(5);
    frame();
    ASSERT_EQ(cache.meshCount(), 1u);
    EXPECT_GT(cache.meshBytes(), 0u);
    camera->object().setEulerAngles({0, 180, 0});  // looking away
    for (int i = 0; i < 3; ++i) frame();
    cache.collect();
    EXPECT_EQ(cache.meshCount(), 1u) << "seen three frames ago: kept";
    for (int i = 0; i < 3; ++i) frame();
    cache.collect();
    EXPECT_EQ(cache.meshCount(), 0u) << "unseen for six frames: dropped";
    EXPECT_EQ(cache.meshBytes(), 0u);
    camera->object().setEulerAngles({0, 0, 0});
    // Drawing alone must bring the mesh back: nothing here marks it as changed or asks the cache
    // for it.
    frame();
    EXPECT_EQ(cache.meshCount(), 1u);
    EXPECT_EQ(at(width / 2, height / 2).r, 255) << "drawn again from its CPU copy";
}

// The levels lit per vertex draw the sky as a dome with its gradient per vertex; it must show what the
// per-pixel sky shows: the same gradient, fog band and dusk glow, the sun's disc, and stars at night.
TEST_F(QualityLevels, TheSkyPerVertexLooksLikeTheSkyPerPixel) {
    Camera* camera = addCamera();
    camera->clearFlags = CameraClearFlags::Skybox;
    camera->object().setEulerAngles({-8, 180, 0});  // a little up, towards the low sun
    Light* sun = addSun({10, 0, 0});
    auto sky = material({1, 1, 1, 1}, ShaderKind::Skybox);
    sky->skyTopColor = {0.2f, 0.4f, 0.9f, 1};
    sky->skyHorizonColor = {0.9f, 0.8f, 0.7f, 1};
    sky->skyFollowsSun = true;
    sky->skyStars = 1;
    RenderSettings& settings = RenderSettings::of(*scene);
    settings.skybox = sky;
    settings.fogColor = {0.5f, 0.6f, 0.5f, 1};
    struct Picture {
        std::vector<std::uint8_t> pixels;
        int brightest = 0;  // pixel index of the brightest pixel
        int stars = 0;      // pixels much brighter than the one two to their left
    };
    // Draws the scene at a level and returns a copy of the image with its measurements. The copy
    // is needed because the next frame overwrites the fixture's `pixels`.
    auto look = [&](int level) {
        render.setQualityLevel(level);
        frame();
        Picture p{pixels};
        auto sum = [&](int i) { return pixels[i * 4] + pixels[i * 4 + 1] + pixels[i * 4 + 2]; };
        for (int i = 0; i < width * height; ++i) {
            if (sum(i) > sum(p.brightest)) p.brightest = i;
            // The column check keeps the compared pixel on the same row. A sky gradient barely
            // changes over two pixels, so a jump of more than 60 in the sum of red, green and blue
            // marks a small bright point.
            if (i % width >= 2 && sum(i) > sum(i - 2) + 60) ++p.stars;
        }
        return p;
    };
    // Level 0 is drawn last, so `pixels` still holds the per-vertex picture when the next line
    // reads the green of its brightest pixel.
    Picture perPixel = look(1), perVertex = look(0);
    EXPECT_GE(pixels[perVertex.brightest * 4 + 1], 250) << "the sun's disc";
    // The remainder gives the column and the quotient the row: the sun may be one pixel off in
    // each.
    EXPECT_NEAR(perVertex.brightest % width, perPixel.brightest % width, 1);
    EXPECT_NEAR(perVertex.brightest / width, perPixel.brightest / width, 1);
    int largest = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        largest = std::max(largest, std::abs(int(perPixel.pixels[i]) - int(perVertex.pixels[i])));
    EXPECT_LE(largest, 12) << "gradient, fog band and glow as per pixel";

    sun->object().setEulerAngles({-25, 0, 0});  // night: the stars are out
    camera->object().setEulerAngles({-30, 180, 0});
    Picture nightPerPixel = look(1), nightPerVertex = look(0);
    // Enough stars must show per pixel first, or the next check would ask for next to nothing.
    // Stars are compared by number only, and more than half of them must survive the per-vertex
    // dome.
    EXPECT_GT(nightPerPixel.stars, 3);
    EXPECT_GT(nightPerVertex.stars, nightPerPixel.stars / 2);
}

// The levels lit per vertex read smooth textures from one mip level; the textures already on the GPU follow a
// change of level, and a texture drawn without smoothing keeps its nearest filter.
TEST_F(QualityLevels, TexturesReadOneMipLevelAtTheLevelsLitPerVertex) {
    auto texture = [](bool smooth) {
        auto t = Texture::fromPixels(4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 200));
        // Set before the cache first sees the texture, so the upload already knows whether to
        // smooth.
        t->smooth = smooth;
        return t;
    };
    auto smooth = texture(true), sharp = texture(false);
    // Asking the cache for the texture is what uploads it the first time. The filter is then read
    // back from OpenGL itself, so the test sees the real state of the texture object.
    auto minFilter = [&](const Texture& t) {
        glBindTexture(GL_TEXTURE_2D, render.renderer().cache().texture(&t));
        GLint filter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        return filter;
    };
    render.setQualityLevel(2);
    EXPECT_EQ(minFilter(*smooth), GL_LINEAR_MIPMAP_LINEAR);
    render.setQualityLevel(0);
    EXPECT_EQ(minFilter(*smooth), GL_LINEAR_MIPMAP_NEAREST) << "uploaded before the change";
    auto later = texture(true);
    EXPECT_EQ(minFilter(*later), GL_LINEAR_MIPMAP_NEAREST) << "uploaded after it";
    // First requested here, at a level lit per vertex: the choice between mip filters applies to
    // smooth textures only.
    EXPECT_EQ(minFilter(*sharp), GL_NEAREST);
    // Back to a level lit per pixel. `later` was uploaded at level 0, so this also covers a
    // texture whose first filter was the cheaper one.
    render.setQualityLevel(1);
    EXPECT_EQ(minFilter(*smooth), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(minFilter(*later), GL_LINEAR_MIPMAP_LINEAR);
}

}  // namespace
}  // namespace engine::test
