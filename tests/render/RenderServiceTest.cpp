/*
 * Draws small scenes through the render service and checks the resulting image and counters. A
 * test typically sets up cameras, lights and objects, calls frame(), then reads pixels with at()
 * and counts from render.stats(). Changes to the scene or to settings show only after another
 * frame(). Image rows run from the top, while projected screen points count y from the bottom, so
 * the tests convert between the two. Event tests push SDL events and step the runtime so that they
 * are handled.
 */
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <stb_image.h>

#include "engine/render/ParticleSystem.h"
#include "tests/render/RenderFixture.h"

namespace engine::test {
namespace {

using RenderService = RenderFixture;

// Lighting scales the cube's colour, so the centre is judged by how red outweighs green and blue,
// not by exact values. The corner lies outside the cube and must keep the background.
TEST_F(RenderService, LitCubeShowsItsColourAtItsCentre) {
    addCamera();
    addSun();
    addCube({0, 0, 0}, material({0.9f, 0.1f, 0.1f, 1}));
    frame();
    EXPECT_FALSE(uniform());
    Rgb centre = at(width / 2, height / 2);
    EXPECT_GT(centre.r, 80);
    EXPECT_LT(centre.g, centre.r / 2);
    EXPECT_LT(centre.b, centre.r / 2);
    Rgb corner = at(2, 2);
    EXPECT_EQ(corner.b, 255) << "the background is the camera's solid colour";
    EXPECT_EQ(render.stats().drawCalls, 1);
}

// The engine frame is left-handed: +X is to the right of a camera looking along +Z, +Y is up.
// A light shines along its object's forward axis: a sun behind the camera lights the faces the camera sees.
TEST_F(RenderService, SunLightsTheFacesTurnedTowardsIt) {
    addCamera();
    Light* sun = addSun({0, 0, 0});  // shining along +Z, the way the camera looks
    addCube({0, 0, 0}, material({1, 1, 1, 1}));
    // Low ambient light keeps the shaded face dark enough to tell from the lit one.
    RenderSettings::of(*scene).ambientIntensity = 0.2f;
    frame();
    int facing = at(width / 2, height / 2).r;
    // Half a turn about Y makes the light shine along -Z, so the face in view gets ambient light
    // only.
    sun->object().setEulerAngles({0, 180, 0});  // towards the camera: the seen face is in its own shade
    frame();
    int away = at(width / 2, height / 2).r;
    EXPECT_GT(facing, 200);
    EXPECT_LT(away, 130);
}

// Puts a cube off centre along one axis at a time. It must show on its own side and leave the
// mirrored place empty, so a flipped axis fails both checks.
TEST_F(RenderService, WorldAxesLandOnTheExpectedSideOfTheImage) {
    struct Case {
        Vec3 position;
        int x, y;  // where the cube must show
        int ox, oy;  // the mirrored place, which must stay background
    };
    // Rows are counted from the top, so the cube raised along +Y is expected at a fifth of the
    // height and its mirrored place at four fifths.
    const Case cases[] = {
        {{2.5f, 0, 0}, kWidth * 3 / 4, kHeight / 2, kWidth / 4, kHeight / 2},
        {{-2.5f, 0, 0}, kWidth / 4, kHeight / 2, kWidth * 3 / 4, kHeight / 2},
        {{0, 2, 0}, kWidth / 2, kHeight / 5, kWidth / 2, kHeight * 4 / 5},
    };
    addCamera();
    addSun();
    for (const Case& c : cases) {
        SCOPED_TRACE(math::toString(c.position));
        MeshRenderer* cube = addCube(c.position, material({1, 1, 1, 1}, ShaderKind::Unlit), 1.5f);
        frame();
        Rgb hit = at(c.x, c.y), miss = at(c.ox, c.oy);
        EXPECT_EQ(hit.r, 255);
        EXPECT_EQ(miss.r, 0);
        // Removed at once, or this cube would still cover the place that the next case expects to
        // be empty.
        scene->destroyImmediate(&cube->object());
    }
}

// Unlit material leaves shading out of it: a red value of 0 means that nothing was drawn there,
// not that the surface was dark.
TEST_F(RenderService, OnlyTheFrontOfASurfaceIsDrawn) {
    addCamera();
    Object* o = scene->createObject("Quad");
    o->addComponent<MeshFilter>()->mesh = Primitives::quad(3, 3);  // faces -Z, towards the camera
    o->addComponent<MeshRenderer>()->setMaterial(material({1, 1, 1, 1}, ShaderKind::Unlit));
    frame();
    EXPECT_EQ(at(width / 2, height / 2).r, 255);
    o->setEulerAngles({0, 180, 0});
    frame();
    EXPECT_EQ(at(width / 2, height / 2).r, 0);
    EXPECT_EQ(render.stats().drawCalls, 1) << "the back face is culled by the GPU, not skipped";
}

// The cube at z = 40 lies beyond the 20 u far clip. It must be dropped before any draw call is
// made, which the counters show, while the image stays plain background.
TEST_F(RenderService, CubeBeyondTheFarClipIsNotDrawn) {
    Camera* cam = addCamera();
    cam->farClip = 20;
    addSun();
    addCube({0, 0, 40}, material({0.9f, 0.1f, 0.1f, 1}));
    frame();
    EXPECT_TRUE(uniform());
    EXPECT_EQ(at(width / 2, height / 2).b, 255);
    EXPECT_EQ(render.stats().drawCalls, 0);
    EXPECT_EQ(render.stats().culledRenderers, 1);
}

TEST_F(RenderService, OnlyRenderersInsideTheViewAreDrawn) {
    addCamera({0, 0, 0});
    addSun();
    auto m = material({0.5f, 0.5f, 0.5f, 1});
    // In front, behind, far to the side, below the view.
    const Vec3 inside[] = {{0, 0, 10}, {3, 1, 20}, {-4, -2, 30}};
    // Two behind the camera, one far to the right and one far below. Together with the three
    // inside, they account for the seven cubes in the counts.
    const Vec3 outside[] = {{0, 0, -10}, {2, 0, -3}, {200, 0, 10}, {0, -300, 50}};
    for (const Vec3& p : inside) addCube(p, m);
    for (const Vec3& p : outside) addCube(p, m);
    frame();
    EXPECT_EQ(render.stats().visibleRenderers, 3);
    EXPECT_EQ(render.stats().culledRenderers, 4);
    EXPECT_EQ(render.stats().drawCalls, 3);
}

// The boxes alternate between two heights from x = -4 to 4. One draw covers four of them, so
// checking each place shows that every box still used its own position.
TEST_F(RenderService, RenderersSharingMeshAndMaterialDrawTogetherEachInItsPlace) {
    Camera* cam = addCamera({0, 0, -10});
    auto mesh = Primitives::cube(1);
    auto white = material({1, 1, 1, 1}, ShaderKind::Unlit);
    auto red = material({1, 0, 0, 1}, ShaderKind::Unlit);
    for (int i = 0; i < 5; ++i) {
        Object* o = scene->createObject("Box");
        o->setPosition({float(i) * 2 - 4, i % 2 ? 2.f : -2.f, 0});
        // The same mesh object is shared by the five boxes; together with the shared white
        // material this is what lets four of them go into one draw.
        o->addComponent<MeshFilter>()->mesh = mesh;
        o->addComponent<MeshRenderer>()->setMaterial(i == 4 ? red : white);
    }
    frame();
    EXPECT_EQ(render.stats().visibleRenderers, 5);
    EXPECT_EQ(render.stats().drawCalls, 2) << "four white boxes in one draw, the red one in another";
    // A cube has 12 triangles, and the count covers every box, not just every draw.
    EXPECT_EQ(render.stats().triangles, 5 * 12);
    for (int i = 0; i < 5; ++i) {
        Vec3 p = cam->worldToScreenPoint({float(i) * 2 - 4, i % 2 ? 2.f : -2.f, 0}, width, height);
        // worldToScreenPoint measures y from the bottom and at() from the top: y = 0 is row height
        // - 1.
        Rgb c = at(int(p.x), height - 1 - int(p.y));
        EXPECT_EQ(c.r, 255) << i;
        EXPECT_EQ(c.g, i == 4 ? 0 : 255) << i;
    }
    EXPECT_EQ(at(width / 2, height / 2).r, 0) << "nothing between the boxes";
}

TEST_F(RenderService, DisabledRenderersAndInactiveObjectsDrawNothing) {
    addCamera();
    auto m = material({1, 1, 1, 1}, ShaderKind::Unlit);
    MeshRenderer* a = addCube({-2, 0, 0}, m, 1);
    MeshRenderer* b = addCube({2, 0, 0}, m, 1);
    frame();
    EXPECT_EQ(render.stats().drawCalls, 2);
    // Two separate ways to disappear: the component is switched off on one cube, while the other
    // keeps its renderer enabled on an inactive object.
    a->setEnabled(false);
    b->object().setActive(false);
    frame();
    EXPECT_EQ(render.stats().drawCalls, 0);
    EXPECT_TRUE(uniform());
    // Back on within one frame: listed once, drawn once each.
    a->setEnabled(true);
    a->setEnabled(false);
    a->setEnabled(true);
    b->object().setActive(true);
    frame();
    EXPECT_EQ(render.stats().drawCalls, 2);
}

// Cameras draw in rising depth, so a later one covers what lies under its viewport. The scene is
// empty, and each half shows the background colour of the camera that drew there last.
TEST_F(RenderService, CamerasDrawByDepthIntoTheirViewports) {
    Camera* back = addCamera({0, 0, -6}, {1, 0, 0, 1});
    Camera* front = addCamera({0, 0, -6}, {0, 1, 0, 1});
    front->depth = 1;
    // Fractions of the frame as x, y, width and height: the right half at full height.
    front->viewportRect = {0.5f, 0, 0.5f, 1};
    back->depth = 0;
    frame();
    Rgb left = at(width / 4, height / 2), right = at(width * 3 / 4, height / 2);
    EXPECT_EQ(left.r, 255);
    EXPECT_EQ(left.g, 0);
    EXPECT_EQ(right.g, 255);
    EXPECT_EQ(right.r, 0);
    // Swapping the depths puts the full-screen camera on top.
    front->depth = -1;
    frame();
    EXPECT_EQ(at(width * 3 / 4, height / 2).r, 255);
}

// Looks up and then down so that the centre pixel samples both ends of the gradient.
TEST_F(RenderService, SkyboxClearDrawsTheSceneSkyGradient) {
    Camera* cam = addCamera();
    cam->clearFlags = CameraClearFlags::Skybox;
    auto sky = std::make_shared<Material>();
    sky->shader = ShaderKind::Skybox;
    sky->skyTopColor = {0, 0, 1, 1};
    sky->skyHorizonColor = {1, 1, 1, 1};
    sky->skyBottomColor = {1, 0, 0, 1};
    RenderSettings& settings = RenderSettings::of(*scene);
    settings.skybox = sky;
    // Fog is off so that it cannot tint the sky colours being compared.
    settings.fog = false;
    cam->object().setEulerAngles({-60, 0, 0});  // look up
    frame();
    Rgb up = at(width / 2, height / 2);
    // 60 degrees up is still short of the top, so some of the white horizon may be mixed in. The
    // test asks for blue to lead by a margin, not for pure blue.
    EXPECT_GT(up.b, up.r + 40);
    cam->object().setEulerAngles({60, 0, 0});  // look down
    frame();
    Rgb down = at(width / 2, height / 2);
    EXPECT_GT(down.r, down.b + 40);
}

// A cube above a white floor with the sun straight overhead: the floor under it is dark only where shadows
// are on (quality 1 and 2) and the floor receives them.
TEST_F(RenderService, SunCastsShadowsAtHigherQualityLevels) {
    // Seen from 45 degrees above, the line of sight to the floor at the origin passes 3 u in front
    // of the cube's centre, so the cube does not hide the spot under it.
    Camera* cam = addCamera({0, 10, -10});
    cam->object().lookAt({0, 0, 0});
    addSun({90, 0, 0});
    Object* floor = scene->createObject("Floor");
    floor->addComponent<MeshFilter>()->mesh = Primitives::plane(40, 40);
    auto* floorRenderer = floor->addComponent<MeshRenderer>();
    floorRenderer->setMaterial(material({1, 1, 1, 1}));
    addCube({0, 3, 0}, material({1, 1, 1, 1}));
    // Projects a floor point to its pixel and adds up the three channels, giving 0 to 765. It
    // reads the last drawn frame, so frame() has to come first.
    auto brightness = [&](const Vec3& world) {
        Vec3 p = cam->worldToScreenPoint(world, width, height);
        Rgb c = at(int(p.x), height - 1 - int(p.y));
        return c.r + c.g + c.b;
    };
    // Quality 0 has no shadows even for a receiving floor, and a floor that does not receive stays
    // bright even at quality 2.
    const struct {
        int quality;
        bool receive;
        bool shadowed;
    } cases[] = {{2, true, true}, {1, true, true}, {0, true, false}, {2, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "quality " << c.quality << " receive " << c.receive);
        render.setQualityLevel(c.quality);
        floorRenderer->receiveShadows = c.receive;
        frame();
        // The first point is straight below the cube, the second well clear of it. Shadowed means
        // under two thirds of the open floor: with 600 in the open, less than 400. Otherwise the
        // two sums may differ by at most 12.
        int under = brightness({0, 0, 0}), open = brightness({5, 0, 0});
        if (c.shadowed)
            EXPECT_LT(under, open * 2 / 3);
        else
            EXPECT_NEAR(under, open, 12);
    }
}

TEST_F(RenderService, PointAndSpotLightsReachOnlyTheirRangeAndCone) {
    // Moved slightly off the vertical: looking exactly straight down would leave the view
    // direction parallel to the up axis, with no defined sideways direction.
    Camera* cam = addCamera({0, 12, -0.01f});
    cam->object().lookAt({0, 0, 0});
    RenderSettings& settings = RenderSettings::of(*scene);
    // With no ambient light, whatever brightness the floor has comes from the lamp.
    settings.ambientIntensity = 0;
    settings.fog = false;
    Object* floor = scene->createObject("Floor");
    floor->addComponent<MeshFilter>()->mesh = Primitives::plane(40, 40);
    floor->addComponent<MeshRenderer>()->setMaterial(material({1, 1, 1, 1}));
    Object* lamp = scene->createObject("Lamp");
    lamp->setPosition({0, 1, 0});
    lamp->setEulerAngles({90, 0, 0});  // pointing down
    auto* light = lamp->addComponent<Light>();
    // The lamp hangs 1 u above the floor, so the three test points are 1, about 2.2 and about 6.1
    // u away. The last one is out of range for both light types.
    light->range = 4;
    light->intensity = 3;
    auto red = [&](const Vec3& world) {
        Vec3 p = cam->worldToScreenPoint(world, width, height);
        return at(int(p.x), height - 1 - int(p.y)).r;
    };
    // Seen from the lamp, the side point lies about 63 degrees off the downward axis. That is
    // outside the 30 degree cone and inside the 150 degree one; a point light has no cone, so only
    // the range counts.
    const struct {
        LightType type;
        float spotAngle;
        bool centre, side, far;  // lit at (0,0,0), (2,0,0) and (6,0,0)
    } cases[] = {{LightType::Point, 30, true, true, false}, {LightType::Spot, 30, true, false, false},
                 {LightType::Spot, 150, true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << int(c.type) << " angle " << c.spotAngle);
        light->type = c.type;
        light->spotAngle = c.spotAngle;
        frame();
        EXPECT_EQ(red({0, 0, 0}) > 40, c.centre);
        EXPECT_EQ(red({2, 0, 0}) > 40, c.side);
        EXPECT_EQ(red({6, 0, 0}) > 40, c.far);
    }
    light->setEnabled(false);  // a head lamp switched off
    frame();
    // Shows that the light measured above came from the lamp and nothing else.
    EXPECT_LT(red({0, 0, 0}), 5);
}

// Linear fog runs from 0 to 10 u. Past the end a surface takes the fog colour completely, even
// with an unlit material.
TEST_F(RenderService, DistantSurfacesFadeIntoTheFogColour) {
    addCamera();
    RenderSettings& settings = RenderSettings::of(*scene);
    settings.fogMode = FogMode::Linear;
    settings.fogStart = 0;
    settings.fogEnd = 10;
    settings.fogColor = {0, 1, 0, 1};
    MeshRenderer* cube = addCube({0, 0, 20}, material({1, 0, 0, 1}, ShaderKind::Unlit), 4);
    frame();
    Rgb far = at(width / 2, height / 2);
    EXPECT_EQ(far.g, 255);
    EXPECT_EQ(far.r, 0);
    cube->object().setPosition({0, 0, -1});  // 5 u away: half way into the fog
    frame();
    Rgb near = at(width / 2, height / 2);
    // Half red and half green would be about 127 each; the limit of 100 leaves room for rounding
    // and for the exact distance.
    EXPECT_GT(near.r, 100);
    EXPECT_GT(near.g, 100);
    settings.fog = false;
    frame();
    // The cube has no green of its own, so with fog off the green has to vanish.
    EXPECT_EQ(at(width / 2, height / 2).g, 0);
}

// Cameras marked to outlive their scene must go on drawing whatever scene comes next. The first
// cube is white and the second red, so any green left at the centre would mean that the old cube
// is still drawn.
TEST_F(RenderService, CameraKeptAcrossSceneLoadsDrawsTheNextScene) {
    Camera* cam = addCamera();
    cam->object().setTag("MainCamera");
    rt.dontDestroyOnLoad(cam->object());
    addCube({0, 0, 0}, material({1, 1, 1, 1}, ShaderKind::Unlit));
    frame();
    EXPECT_EQ(at(width / 2, height / 2).r, 255);
    EXPECT_EQ(Camera::main(), cam);
    // A second kept camera, and the next scene replaces the first before any frame is drawn.
    Camera* overlay = addCamera();
    overlay->clearFlags = CameraClearFlags::DepthOnly;
    overlay->depth = 1;
    rt.dontDestroyOnLoad(overlay->object());
    // The fixture's pointer has to follow the new scene before anything else is added through it.
    scene = &rt.resetScene("Next");
    addCube({0, 0, 0}, material({1, 0, 0, 1}, ShaderKind::Unlit));
    frame();
    Rgb c = at(width / 2, height / 2);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    // Both kept cameras took part in the frame, including the one that had not drawn before the
    // scene changed.
    EXPECT_EQ(render.stats().cameras, 2);
}

TEST_F(RenderService, ScreenshotWritesTheFrameAsPng) {
    addCamera();
    addSun();
    addCube({0, 0, 0}, material({0.9f, 0.1f, 0.1f, 1}));
    // Of this process alone: other checkouts on the machine run the same test at the same time.
    auto path = (std::filesystem::temp_directory_path() /
                 ("render_service_test_shot-" + std::to_string(::getpid()) + ".png")).string();
    // A file left by an earlier run must not be mistaken for the new one.
    std::filesystem::remove(path);
    // Only files a request; the image is written in the course of the next frame, after which
    // nothing is pending.
    render.requestScreenshot(path);
    frame();
    EXPECT_FALSE(render.screenshotPending());
    int w = 0, h = 0, n = 0;
    // Asks for 4 channels whatever the file holds, so the layout matches the RGBA frame it is
    // compared with.
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // Rows are top first, as in the read-back frame: the file and the frame agree pixel for pixel.
    bool same = std::equal(pixels.begin(), pixels.end(), png);
    stbi_image_free(png);
    EXPECT_TRUE(same);
    std::filesystem::remove(path);

    std::string error;
    // Saving directly to a folder that does not exist must report failure through the return value
    // and the message.
    EXPECT_FALSE(render.saveScreenshot("/nonexistent-folder/shot.png", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

// Levels outside 0 to 2 go to the nearest end: -3 becomes 0 and 9 becomes 2. Only level 0 has no
// shadow map.
TEST_F(RenderService, QualityLevelsAreClampedAndKeepTheFrameSize) {
    addCamera();
    addCube({0, 0, 0}, material({1, 1, 1, 1}, ShaderKind::Unlit));
    const struct {
        int asked, level;
        bool shadows;
    } cases[] = {{-3, 0, false}, {0, 0, false}, {1, 1, true}, {2, 2, true}, {9, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        render.setQualityLevel(c.asked);
        EXPECT_EQ(render.qualityLevel(), c.level);
        EXPECT_EQ(render.renderer().quality().shadowMapSize > 0, c.shadows);
        frame();  // a lower 3D resolution is scaled up to the full frame
        EXPECT_EQ(width, kWidth);
        EXPECT_EQ(height, kHeight);
        EXPECT_EQ(at(width / 2, height / 2).r, 255);
        // The cube stays in the middle and the corner stays background, so the scaled image is
        // neither shifted nor stretched over the edge.
        EXPECT_EQ(at(2, 2).r, 0);
    }
}

// Compares the same frame with and without multisampling. The difference comes from the sample
// count given when the window opens; the quality level is not touched here.
TEST_F(RenderService, HighestQualitySmoothsSlantedEdges) {
    addCamera({0, 0, -6}, {0, 0, 0, 1});
    MeshRenderer* r = addCube({0, 0, 0}, material({1, 1, 1, 1}, ShaderKind::Unlit));
    // Tilted by 30 degrees so that the outline crosses pixels at an angle and leaves many of them
    // partly covered.
    r->object().setEulerAngles({0, 0, 30});
    // Counts the pixels that are neither background nor cube. With an unlit white cube on black, a
    // value between 20 and 235 can only come from a blended edge.
    auto partlyCovered = [&] {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += at(x, y).r > 20 && at(x, y).r < 235;
        return n;
    };
    for (int samples : {4, 0}) {
        SCOPED_TRACE(samples);
        // The sample count belongs to the window settings, so the window is closed and opened
        // again for each value while the scene stays as it is.
        render.close();
        WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.headless = true;
        settings.antialiasing = samples;
        std::string error;
        ASSERT_TRUE(render.open(settings, error)) << error;
        frame();
        if (samples)
            EXPECT_GT(partlyCovered(), 40);
        else
            EXPECT_EQ(partlyCovered(), 0);
    }
}

// Moves the vertices and leaves the object where it is, so the picture can change only if the new
// positions reach the GPU.
TEST_F(RenderService, ChangedMeshIsUploadedAgain) {
    addCamera();
    MeshRenderer* r = addCube({0, 0, 0}, material({1, 1, 1, 1}, ShaderKind::Unlit));
    frame();
    EXPECT_EQ(at(width / 2, height / 2).r, 255);
    Mesh& mesh = *r->mesh();
    for (Vec3& p : mesh.positions) p.x += 3;  // off to the right
    // Announces the edit; it has to come after the positions are written and before the next
    // frame.
    mesh.markChanged();
    frame();
    EXPECT_EQ(at(width / 2, height / 2).r, 0);
    EXPECT_EQ(at(width * 7 / 8, height / 2).r, 255);
}

// Gives each face its own flat colour, so the centre pixel identifies the face and can be compared
// exactly.
TEST_F(RenderService, CubeMapSkyShowsTheFaceInViewDirection) {
    Camera* cam = addCamera();
    cam->clearFlags = CameraClearFlags::Skybox;
    auto sky = std::make_shared<Material>();
    sky->shader = ShaderKind::Skybox;
    const std::uint8_t colours[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};
    for (int i = 0; i < 6; ++i)
        sky->cubeFaces[std::size_t(i)] = Texture::fromPixels(1, 1, {colours[i][0], colours[i][1], colours[i][2], 255});
    RenderSettings& settings = RenderSettings::of(*scene);
    settings.skybox = sky;
    settings.fog = false;
    // Pairs each view with the expected index, which fixes the order of cubeFaces as +X, -X, +Y,
    // -Y, +Z, -Z. Looking along +Z shows face 4, and a yaw of 90 degrees shows face 0. The two
    // steep views stop one degree short of vertical and still have the top or bottom face at the
    // centre.
    const struct {
        Vec3 euler;
        int face;
    } views[] = {{{0, 0, 0}, 4}, {{0, 180, 0}, 5}, {{0, 90, 0}, 0}, {{0, -90, 0}, 1}, {{-89, 0, 0}, 2}, {{89, 0, 0}, 3}};
    for (const auto& v : views) {
        SCOPED_TRACE(math::toString(v.euler));
        cam->object().setEulerAngles(v.euler);
        frame();
        Rgb c = at(width / 2, height / 2);
        EXPECT_EQ(c.r, colours[v.face][0]);
        EXPECT_EQ(c.g, colours[v.face][1]);
        EXPECT_EQ(c.b, colours[v.face][2]);
    }
}

// Before play() the frame must stay plain; afterwards the whole burst is alive in the very next
// frame.
TEST_F(RenderService, ParticlesOfABlastAreDrawn) {
    addCamera({0, 0, -6}, {0, 0, 0, 1});
    Object* o = scene->createObject("blast_particle");
    auto* ps = o->addComponent<ParticleSystem>();
    // With equal start and end colours the particles do not change hue as they age, so the check
    // does not depend on their lifetime.
    ps->startColor = ps->endColor = {1, 0.5f, 0, 1};
    ps->speed = 0.5f;
    frame();
    EXPECT_TRUE(uniform());
    ps->play();
    frame();
    EXPECT_EQ(render.stats().particles, ps->burstCount);
    Rgb c = at(width / 2, height / 2);
    EXPECT_GT(c.r, 200);
    EXPECT_GT(c.g, 60);
    EXPECT_LT(c.b, 30);
}

// One pushed event must do both things: set the runtime's quit request and reach the listener.
// After the listener is removed, a second event leaves its count at 1.
TEST_F(RenderService, QuitEventAsksTheRuntimeToQuitAndReachesListeners) {
    int seen = 0;
    int id = render.addEventListener([&](const SDL_Event& e) { seen += e.type == SDL_QUIT; });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL copies the event into its queue, so the same struct can be pushed again later.
    SDL_PushEvent(&quit);
    rt.frame(1.f / 60.f);
    EXPECT_TRUE(rt.quitRequested());
    EXPECT_EQ(seen, 1);
    render.removeEventListener(id);
    SDL_PushEvent(&quit);
    rt.frame(1.f / 60.f);
    EXPECT_EQ(seen, 1);
}

// Toggles on a fresh key press only. The three events are a press, an auto-repeat that changes
// nothing and a second press that leaves full screen again.
TEST_F(RenderService, F11TogglesFullScreen) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    EXPECT_FALSE(render.fullscreen());
    SDL_PushEvent(&key);
    rt.frame(1.f / 60.f);
    EXPECT_TRUE(render.fullscreen());
    key.key.repeat = 1;  // holding the key does not flip it back and forth
    SDL_PushEvent(&key);
    rt.frame(1.f / 60.f);
    EXPECT_TRUE(render.fullscreen());
    key.key.repeat = 0;
    SDL_PushEvent(&key);
    rt.frame(1.f / 60.f);
    EXPECT_FALSE(render.fullscreen());
}

// Registered in the opposite order to the one they run in: the lower number goes first. The
// recorded list also shows that each ran exactly once in the frame and got the full frame size.
TEST_F(RenderService, OverlaysDrawAfterTheCamerasInOrder) {
    addCamera();
    std::vector<int> calls;
    render.addOverlay(10, [&](int, int) { calls.push_back(10); });
    render.addOverlay(-5, [&](int w, int h) {
        calls.push_back(-5);
        EXPECT_EQ(w, kWidth);
        EXPECT_EQ(h, kHeight);
        // Overlays draw into the frame: a green corner shows in the read-back image.
        glEnable(GL_SCISSOR_TEST);
        // OpenGL counts from the bottom left, so this 10 x 10 square covers the last rows of the
        // image, where height - 3 is read below.
        glScissor(0, 0, 10, 10);
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // glClear obeys the scissor box, which is what limits the green to the corner. Left on,
        // the box would clip whatever is drawn afterwards too.
        glDisable(GL_SCISSOR_TEST);
    });
    frame();
    EXPECT_EQ(calls, (std::vector<int>{-5, 10}));
    EXPECT_EQ(at(2, height - 3).g, 255);
    EXPECT_EQ(at(2, height - 3).b, 0);
}

}  // namespace
}  // namespace engine::test
