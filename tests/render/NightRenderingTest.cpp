// What night needs from the renderer: lamps that follow their bulbs' material, halos round lamps that shine,
// a second directional light (the moon), a starry sky, a sky that follows the sun, and fog in the sky's colour.
#include <cmath>

#include "engine/render/SkyModel.h"
#include "tests/render/RenderFixture.h"

namespace engine::test {
namespace {

// With nothing but black to start from, a bright pixel must come from what a test has added. The
// tests compare averages over small boxes instead of single pixels, with wide margins, so they
// don't depend on exact shading.
class NightRendering : public RenderFixture {
protected:
    // A dark scene: no ambient light, no fog, a black background.
    void SetUp() override {
        RenderFixture::SetUp();
        RenderSettings& s = RenderSettings::of(*scene);
        s.ambientIntensity = 0;
        s.fog = false;
    }
    // Mean brightness (0..255) of the pixels in the box of half size `half` round (x, y).
    double brightness(int x, int y, int half) const {
        double sum = 0;
        int n = 0;
        // The box is cut at the image edges and n counts the pixels really read: half = 3 in the
        // middle gives 7 × 7 = 49. A box wholly outside the image reads none and yields 0 instead
        // of dividing by zero.
        for (int j = std::max(0, y - half); j <= std::min(height - 1, y + half); ++j)
            for (int i = std::max(0, x - half); i <= std::min(width - 1, x + half); ++i, ++n) {
                Rgb p = at(i, j);
                // A plain mean of the channels, so full green alone counts as 85.
                sum += (p.r + p.g + p.b) / 3.0;
            }
        return n ? sum / n : 0;
    }
    Object* floor(std::shared_ptr<Material> m) {
        Object* o = scene->createObject("Floor");
        o->addComponent<MeshFilter>()->mesh = Primitives::plane(40, 40);
        o->addComponent<MeshRenderer>()->setMaterial(std::move(m));
        return o;
    }
    // A point light that reaches 6 units. Tests change its halo or emission source through the
    // returned pointer.
    Light* lamp(const Vec3& at) {
        Object* o = scene->createObject("Lamp");
        o->setPosition(at);
        auto* l = o->addComponent<Light>();
        l->type = LightType::Point;
        l->range = 6;
        l->intensity = 2;
        return l;
    }
};

TEST_F(NightRendering, ALampFollowsTheEmissionOfItsBulb) {
    // The small offset in z keeps the view from being exactly vertical, where the direction of
    // view would be parallel to world up and the camera's roll undefined.
    Camera* cam = addCamera({0, 12, -0.01f}, {0, 0, 0, 1});
    cam->object().lookAt({0, 0, 0});
    floor(material({1, 1, 1, 1}));
    auto bulb = std::make_shared<Material>();
    Light* light = lamp({0, 1, 0});
    // From here the lamp shines only while this material's emission keyword is on; its own
    // intensity and enabled state stay as they are.
    light->emissionSource = bulb;
    frame();
    EXPECT_LT(brightness(width / 2, height / 2, 3), 3) << "the bulb is off, so is the lamp";
    EXPECT_FALSE(light->shining());
    bulb->enableKeyword(Material::kEmissionKeyword);
    frame();
    EXPECT_GT(brightness(width / 2, height / 2, 3), 60);
    EXPECT_TRUE(light->shining());
    // The bulb goes dark as well, so light on the floor now shows that the lamp no longer depends
    // on it.
    light->emissionSource = nullptr;
    bulb->disableKeyword(Material::kEmissionKeyword);
    frame();
    EXPECT_GT(brightness(width / 2, height / 2, 3), 60) << "a lamp without a bulb shines whenever it is on";
}

TEST_F(NightRendering, AShiningLampGlowsUnlessAWallHidesIt) {
    addCamera({0, 0, -6}, {0, 0, 0, 1});
    Light* light = lamp({0, 0, 0});
    // There is no surface in the scene for the lamp to light, so what the next frame shows is the
    // halo itself.
    light->haloSize = 1.5f;
    frame();
    const double centre = brightness(width / 2, height / 2, 2);

    EXPECT_GT(centre, 150) << "the bright core";
    EXPECT_GT(brightness(width / 2 + 8, height / 2, 1), 30) << "the soft glow round it";
    EXPECT_LT(brightness(5, 5, 3), 1) << "nothing far from it";
    EXPECT_EQ(render.stats().halos, 1);

    light->setEnabled(false);
    frame();
    EXPECT_LT(brightness(width / 2, height / 2, 2), 1);
    light->setEnabled(true);
    light->haloSize = 0;
    frame();
    EXPECT_LT(brightness(width / 2, height / 2, 2), 1) << "a lamp without a halo size draws none";

    light->haloSize = 1.5f;
    // The cube spans z from -4 to -2, between the camera at -6 and the lamp at 0, so it must cover
    // the halo's centre.
    addCube({0, 0, -3}, material({0.2f, 0.2f, 0.2f, 1}, ShaderKind::Unlit), 2);
    frame();
    // The upper limit is about 35.7 + 40 = 76, far below the 150 that the uncovered core exceeds.
    EXPECT_NEAR(brightness(width / 2, height / 2, 2), 0.2 * 255 * 0.7, 40) << "the cube, not the halo";
}

TEST_F(NightRendering, ASecondDirectionalLightLightsBesideTheMainOne) {
    addCamera({0, 0, -6}, {0, 0, 0, 1});
    addCube({0, 0, 0}, material({1, 1, 1, 1}), 2);
    Light* sun = addSun({90, 0, 0});  // straight down: the front face gets none
    // Naming the main light makes the moon below the second one, which is the case under test.
    RenderSettings::of(*scene).sun = sun;
    frame();
    EXPECT_LT(brightness(width / 2, height / 2, 3), 3);
    Object* m = scene->createObject("Moon");
    m->setEulerAngles({0, 0, 0});  // shining along +Z, onto the face the camera sees
    auto* moon = m->addComponent<Light>();
    moon->type = LightType::Directional;
    moon->intensity = 0.5f;
    frame();
    const double lit = brightness(width / 2, height / 2, 3);
    EXPECT_GT(lit, 100);
    moon->intensity = 0.2f;
    frame();
    // The drop is checked as a margin and not as the ratio 0.2 / 0.5, because pixel values are not
    // proportional to the light.
    EXPECT_LT(brightness(width / 2, height / 2, 3), lit - 20) << "as bright as its intensity";
}

// The upper half of the view of a sky camera looking at the horizon.
struct SkyPicture {
    double brightness;
    int points;  // pixels much brighter than their row's mean: stars
    Rgb horizon;
};

class SkyRendering : public NightRendering {
protected:
    // Renders one frame of the sky through a camera of its own and measures it. Rows are read from
    // the top down here, so the loop over the first half covers the upper part of the view and row
    // height - 2 lies close to its lower edge.
    SkyPicture look(std::shared_ptr<Material> sky) {
        Camera* cam = addCamera({0, 0, 0});
        cam->clearFlags = CameraClearFlags::Skybox;
        // A negative pitch tilts the view up, so the upper half holds sky and not what lies below
        // the horizon.
        cam->object().setEulerAngles({-20, 0, 0});
        RenderSettings::of(*scene).skybox = std::move(sky);
        frame();
        // Tests call look() several times; removing the camera each time keeps a later picture
        // from being drawn through two. The finished image can still be read afterwards.
        scene->destroyImmediate(&cam->object());
        SkyPicture p{0, 0, at(width / 2, height - 2)};
        for (int y = 0; y < height / 2; ++y) {
            double row = 0;
            for (int x = 0; x < width; ++x) row += at(x, y).g;
            row /= width;
            p.brightness += row;
            // Each pixel is compared with the mean of its own row because the gradient changes
            // from row to row. A fixed threshold would count a bright horizon as stars.
            for (int x = 0; x < width; ++x) p.points += at(x, y).g > row + 40 ? 1 : 0;
        }
        p.brightness /= height / 2.0;
        return p;
    }
    static std::shared_ptr<Material> sky(float stars, bool followsSun) {
        auto m = std::make_shared<Material>();
        m->shader = ShaderKind::Skybox;
        m->skyTopColor = {0.3f, 0.5f, 0.9f, 1};
        m->skyHorizonColor = {0.8f, 0.85f, 0.9f, 1};
        m->skyStars = stars;
        m->skyFollowsSun = followsSun;
        return m;
    }
};

TEST_F(SkyRendering, StarsShowInADarkSky) {
    // This sky ignores the sun, so its own colours have to be dark for the stars to stand out by
    // more than 40.
    auto night = sky(1, false);
    night->skyTopColor = {0.01f, 0.02f, 0.05f, 1};
    night->skyHorizonColor = {0.04f, 0.05f, 0.1f, 1};
    SkyPicture starry = look(night);
    EXPECT_GT(starry.points, 3);
    night->skyStars = 0;
    // The same dark gradient without stars gives no points, so the ones counted above were not
    // caused by the gradient.
    EXPECT_EQ(look(night).points, 0);
}

TEST_F(SkyRendering, ASkyThatFollowsTheSunDarkensAndLetsTheStarsOutAfterSunset) {
    Light* sun = addSun({40, 0, 0});  // 40 degrees up
    SkyPicture day = look(sky(1, true));
    EXPECT_GT(day.brightness, 120);
    // Star strength is 1 by day as well; it is the height of the sun that hides them.
    EXPECT_EQ(day.points, 0);
    sun->object().setEulerAngles({-25, 0, 0});  // 25 degrees below the horizon
    SkyPicture night = look(sky(1, true));
    EXPECT_LT(night.brightness, 30);
    EXPECT_GT(night.points, 3);
    // A plain sky keeps its colours whatever the sun does.
    EXPECT_GT(look(sky(0, false)).brightness, 120);
}

TEST(SkyModel, DuskWarmsTheHorizonBetweenDayAndNight) {
    Material m;
    m.skyFollowsSun = true;
    m.skyHorizonColor = {0.8f, 0.85f, 0.9f, 1};
    m.skyStars = 1;
    // Takes the sun's height in degrees. The vector (0, sin, cos) points toward the sun and is
    // negated because the function expects the way the light travels: at 40 degrees about (0,
    // -0.64, -0.77). The material is captured by reference, so the later change to skyFollowsSun
    // counts in the calls after it.
    auto at = [&](float degrees) {
        const float a = glm::radians(degrees);
        return skyColors(m, -Vec3(0, std::sin(a), std::cos(a)));
    };
    SkyColors day = at(40), dusk = at(0), night = at(-20);
    EXPECT_GT(day.horizon.b, night.horizon.b * 4);
    EXPECT_GT(dusk.glow.r, 0.5f);
    // The glow belongs to dusk: with the sun high or far below the horizon it is practically gone.
    EXPECT_LT(day.glow.r + night.glow.r, 0.01f);
    // A ratio of red to blue, since the whole horizon may be darker at dusk and red alone would
    // not show the warmer tint.
    EXPECT_GT(dusk.horizon.r / dusk.horizon.b, day.horizon.r / day.horizon.b) << "warmer at dusk";
    EXPECT_FLOAT_EQ(day.stars, 0);
    EXPECT_FLOAT_EQ(night.stars, 1);
    m.skyFollowsSun = false;
    EXPECT_FLOAT_EQ(at(-20).stars, 1);
    // Without following the sun, the horizon is simply the material's colour converted to linear,
    // even at 20 degrees below.
    EXPECT_NEAR(at(-20).horizon.b, linearColor(m.skyHorizonColor).b, 1e-6);
}

TEST_F(NightRendering, FogCanTakeTheSkysHorizonColour) {
    Camera* cam = addCamera({0, 0, -6});
    cam->clearFlags = CameraClearFlags::Skybox;
    // The near face is at z = 380, about 386 units from the camera and far beyond fogEnd = 100, so
    // the red cube is hidden in full fog and the pixel shows the fog colour.
    addCube({0, 0, 400}, material({1, 0, 0, 1}), 40);
    RenderSettings& s = RenderSettings::of(*scene);
    auto sky = std::make_shared<Material>();
    sky->shader = ShaderKind::Skybox;
    sky->skyHorizonColor = {0, 0.8f, 0, 1};
    s.skybox = sky;
    s.fog = true;
    s.fogStart = 10;
    s.fogEnd = 100;
    // Blue here against a green horizon: the stronger channel tells which of the two colours the
    // fog took.
    s.fogColor = {0, 0, 1, 1};
    frame();
    EXPECT_GT(at(width / 2, height / 2).b, 200);
    s.fogColorFromSky = true;
    frame();
    Rgb far = at(width / 2, height / 2);
    EXPECT_GT(far.g, 200);
    EXPECT_LT(far.b, 20);
}

}  // namespace
}  // namespace engine::test
