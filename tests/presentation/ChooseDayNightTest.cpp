// The time of day chosen in the menu: each mode's sky, light, ambient light, head lamps and station glow, the
// in-level buttons that store the mode and tint its symbol, and "AUTO" leaving the scene as authored.
#include "game/presentation/ChooseDayNight.h"

#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "game/presentation/EmmisionOnScript.h"
#include "tests/presentation/PresentationFixture.h"

namespace presentation_test {
namespace {

using engine::Color;
using engine::Light;
using engine::Material;

std::shared_ptr<Material> material() { return std::make_shared<Material>(); }

// Builds a complete lighting set-up by hand and leaves the start to the tests, which first store a
// time of day or take parts away.
class ChooseDayNightTest : public PresentationFixture {
protected:
    void SetUp() override {
        // The player's train: a coach set whose locomotive has two head lamps.
        Object* set = scene().createObject("Coach Set");
        set->setTag("player_train");
        Object* loco = scene().createObject("Locomotive", set);
        left = lamp("Head Lamp Left", loco);
        // The second lamp hangs below the first, so a search of the locomotive's direct children
        // alone would miss it.
        right = lamp("Head Lamp Right", &left->object());
        environment = &engine::RenderSettings::of(scene());
        authoredSky = material();
        environment->skybox = authoredSky;
        // The sky, the mode and the colour differ from what the modes set, so a scene left alone
        // can be told from a changed one.
        environment->ambientMode = engine::AmbientMode::Gradient;
        environment->ambientColor = {0.3f, 0.3f, 0.3f, 1};

        Object* time = scene().createObject("Time Of Day");
        glow = scene().createObject("EmisionObject", time)->addComponent<EmmisionOnScript>();
        // Both materials belong to the glow object, but only `lamps` is also the chooser's station
        // material.
        glow->emissionMat = {lamps, windows};
        manual = scene().createObject("Manual Lighting", time);
        Object* sunObject = scene().createObject("Sun", manual);
        sun = sunObject->addComponent<Light>();
        sun->type = engine::LightType::Directional;
        sunObject->setActive(false);
        // The sun is off twice, by itself and through its group, and a manual mode has to switch
        // on both for it to shine.
        manual->setActive(false);
        automatic = scene().createObject("Auto Lighting", time);

        choose = time->addComponent<ChooseDayNight>();
        // The suffixes D, C and N go with day, cloudy and night. The values differ between modes,
        // so a mix-up shows in the comparisons.
        choose->dirLightColD = {1, 0.9f, 0.8f, 1};
        choose->dirLightColC = {0.7f, 0.7f, 0.75f, 1};
        choose->dirLightColN = {0.3f, 0.35f, 0.6f, 1};
        choose->lightIntesityD = 1.2f;
        choose->lightIntesityC = 0.6f;
        choose->lightIntesityN = 0.25f;
        choose->lightingAmbntColorD = {0.6f, 0.6f, 0.6f, 1};
        choose->lightingAmbntColorC = {0.5f, 0.5f, 0.55f, 1};
        choose->lightingAmbntColorN = {0.05f, 0.05f, 0.1f, 1};
        choose->daySky = daySky;
        choose->cloudySky = cloudySky;
        choose->nightSky = nightSky;
        choose->useDirectionLight = sun;
        choose->DirectionLightObj = sunObject;
        choose->manualDayNightObj = manual;
        choose->autoDayNightObj = automatic;
        choose->_stationEmissionMat = lamps;
        for (auto* symbol : {&choose->autoSymbol, &choose->daySymbol, &choose->cloudySymbol, &choose->nightSymbol})
            *symbol = scene().createObject("Symbol")->addComponent<engine::Image>();
        choose->activeColor = {1, 1, 0, 1};
        choose->deactiveColor = {0.5f, 0.5f, 0.5f, 1};
    }
    Light* lamp(const std::string& name, Object* parent) {
        auto* l = scene().createObject(name, parent)->addComponent<Light>();
        l->type = engine::LightType::Spot;
        return l;
    }
    // The choice is stored before the first frame because the component applies it when it starts.
    void start(const std::string& chosen) {
        Pref::set(Keys::CHOOSED_TIME, chosen);
        frames();
    }
    static bool glowing(const std::shared_ptr<Material>& m) { return m->emissionEnabled(); }

    // These materials are made once per test, not in SetUp, so their glow carries over when a test
    // runs SetUp again for another mode.
    std::shared_ptr<Material> lamps = material(), windows = material();
    std::shared_ptr<Material> authoredSky, daySky = material(), cloudySky = material(), nightSky = material();
    Light *left = nullptr, *right = nullptr, *sun = nullptr;
    engine::RenderSettings* environment = nullptr;
    EmmisionOnScript* glow = nullptr;
    Object *manual = nullptr, *automatic = nullptr;
    ChooseDayNight* choose = nullptr;
};

// What a stored mode should produce. Lamps and glow are separate columns because cloudy weather
// lights the lamps without the glow.
struct ModeCase {
    const char* stored;
    int sky;  // 0 day, 1 cloudy, 2 night
    Color light;
    float intensity;
    Color ambient;
    bool lamps, glow;
};

TEST_F(ChooseDayNightTest, EachModeSetsItsSkyLightAmbientLampsAndGlow) {
    const ModeCase cases[] = {
        {"DAY", 0, {1, 0.9f, 0.8f, 1}, 1.2f, {0.6f, 0.6f, 0.6f, 1}, false, false},
        {"CLOUDY", 1, {0.7f, 0.7f, 0.75f, 1}, 0.6f, {0.5f, 0.5f, 0.55f, 1}, true, false},
        {"NIGHT", 2, {0.3f, 0.35f, 0.6f, 1}, 0.25f, {0.05f, 0.05f, 0.1f, 1}, true, true},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.stored);
        // A new scene per mode keeps one mode's changes from hiding what the next fails to set.
        // SetUp must follow, since the fixture's pointers still refer to the old scene.
        rt.resetScene(c.stored);
        SetUp();
        // The glow starts the other way round, so that each mode must set it.
        for (auto& m : {lamps, windows})
            c.glow ? m->disableKeyword(Material::kEmissionKeyword) : m->enableKeyword(Material::kEmissionKeyword);
        start(c.stored);
        const std::shared_ptr<Material> skies[] = {daySky, cloudySky, nightSky};
        EXPECT_EQ(environment->skybox, skies[c.sky]);
        // The manual modes use one flat ambient colour in place of the gradient the scene was
        // authored with.
        EXPECT_EQ(environment->ambientMode, engine::AmbientMode::Flat);
        EXPECT_EQ(environment->ambientColor, c.ambient);
        EXPECT_EQ(sun->color, c.light);
        EXPECT_FLOAT_EQ(sun->intensity, c.intensity);
        // Checks the light together with its parents, so a group left inactive would fail here
        // too.
        EXPECT_TRUE(sun->isActiveAndEnabled()) << "the manual sun and its group come on";
        EXPECT_FALSE(automatic->activeSelf()) << "the automatic sun and moon go off";
        EXPECT_EQ(left->enabled(), c.lamps);
        EXPECT_EQ(right->enabled(), c.lamps);
        EXPECT_EQ(glowing(lamps), c.glow);
        EXPECT_EQ(glowing(windows), c.glow);
        EXPECT_EQ(Pref::get(Keys::CHOOSED_TIME), c.stored);
    }
}

TEST_F(ChooseDayNightTest, AutoOrNothingStoredLeavesTheSceneAsAuthored) {
    // An unknown word such as "dusk" counts as no choice: it changes nothing and is not replaced
    // in the store.
    for (const char* chosen : {"AUTO", "", "dusk"}) {
        SCOPED_TRACE(chosen);
        rt.resetScene(chosen);
        SetUp();
        start(chosen);
        EXPECT_EQ(environment->skybox, authoredSky);
        EXPECT_EQ(environment->ambientMode, engine::AmbientMode::Gradient);
        EXPECT_FALSE(manual->activeSelf());
        EXPECT_TRUE(automatic->activeSelf());
        // The lamps keep the state they were created in, which is on.
        EXPECT_TRUE(left->enabled());
        EXPECT_EQ(Pref::get(Keys::CHOOSED_TIME), chosen);
    }
}

TEST_F(ChooseDayNightTest, AnInLevelButtonStoresItsModeAndTintsOnlyItsSymbol) {
    start("DAY");
    // Unlike the start, a button works in a running level: it stores the mode, tints the symbols
    // and changes the scene at once, without a frame in between.
    choose->ChooseNightJourney();
    EXPECT_EQ(Pref::get(Keys::CHOOSED_TIME), "NIGHT");
    EXPECT_EQ(choose->nightSymbol->color, choose->activeColor);
    for (auto* other : {choose->autoSymbol.get(), choose->daySymbol.get(), choose->cloudySymbol.get()})
        EXPECT_EQ(other->color, choose->deactiveColor);
    EXPECT_TRUE(glowing(lamps));
    choose->ChooseAutoJourney();
    // The automatic button neither replaces the stored mode nor undoes the night that is already
    // applied.
    EXPECT_EQ(Pref::get(Keys::CHOOSED_TIME), "NIGHT");
    EXPECT_EQ(environment->skybox, nightSky);
}

TEST_F(ChooseDayNightTest, ATrainWithOneLampAndASceneWithoutTheEmissionObjectGetTheRestOfTheMode) {
    // Removed before the start, while the chooser has not yet collected its lamps. The right lamp
    // is the child, so the left one survives.
    scene().destroyImmediate(&right->object());
    scene().destroyImmediate(&glow->object());
    // Off to begin with, so that a glow found later could only come from the mode.
    lamps->disableKeyword(Material::kEmissionKeyword);
    start("NIGHT");
    EXPECT_TRUE(left->enabled());
    EXPECT_EQ(choose->trainSpotlight.size(), 1u);
    EXPECT_FALSE(glowing(lamps)) << "no EmisionObject: the glow is not switched";
    EXPECT_EQ(environment->skybox, nightSky);
    // The parts of the mode that do not depend on the missing objects are still applied.
    EXPECT_FLOAT_EQ(sun->intensity, 0.25f);
}

TEST_F(ChooseDayNightTest, WithoutAStationMaterialTheGlowIsLeftAlone) {
    // The glow object and its materials are still there, yet without the station material the
    // night mode does not switch them.
    choose->_stationEmissionMat = nullptr;
    start("NIGHT");
    EXPECT_FALSE(glowing(lamps));
    EXPECT_TRUE(left->enabled());
}

TEST(EmmisionOnScript, SwitchesEveryMaterialsGlowTogetherAndSkipsEmptyEntries) {
    EmmisionOnScript glow;
    auto a = material(), b = material();
    // The empty entry sits in the middle, so `b` shows that the loop goes on past it.
    glow.emissionMat = {a, nullptr, b};
    glow.EmmisionOnFunction();
    EXPECT_TRUE(a->emissionEnabled() && b->emissionEnabled());
    glow.EmmisionOnFunction();
    // Switching on twice must not add the keyword a second time, or a single switch-off might
    // leave one behind.
    EXPECT_EQ(a->keywords().size(), 1u);
    glow.EmmisionOffFunction();
    EXPECT_FALSE(a->emissionEnabled() || b->emissionEnabled());
}

}  // namespace
}  // namespace presentation_test
