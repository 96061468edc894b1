// The generated driving scene with its camera rig and time of day, loaded headless as the game loads it: the
// camera button's round of views, a bridge passage on the first bridge, the lamps and glow of each time of day,
// auto's dusk, and pictures of night (dark, with lit lamps) and day (bright) drawn offscreen.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/prefs/PreferenceStore.h"
#include "engine/platform/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderService.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/data/JourneyCatalogue.h"
#include "game/data/PrefKeys.h"
#include "game/driving/SpeedController.h"
#include "game/presentation/BridgeCameraON.h"
#include "game/presentation/CameraButtonCycle.h"
#include "game/presentation/CameraTransition.h"
#include "game/presentation/ChooseDayNight.h"
#include "engine/ui/Text.h"
#include "game/presentation/DayNightController.h"
#include "game/presentation/Sun.h"
#include "tests/driving/ShippedScene.h"

namespace {

using engine::Object;

class PresentationSceneTest : public ShippedScene<> {
protected:
    void TearDown() override {
        // Only the picture tests open the renderer. It leaves the runtime before it is closed, so
        // the runtime never holds a closed service.
        if (render.isOpen()) {
            rt.removeService(&render);
            render.close();
        }
    }
    // The preferences are written before the catalogue calls and the scene load that follow them.
    // A failed load returns from this helper only; the calling test goes on.
    void load(int journey, const std::string& time) {
        Pref::set(Keys::SELECTED_JOURNEY, journey);
        Pref::set(Keys::QUICK_PLAY, 0);
        Pref::set(Keys::CHOOSED_TIME, time);
        JourneyCatalogue::DetectSelectedJourney();
        JourneyCatalogue::MenuDefaultTrainAccordingToJourney();
        std::string error;
        ASSERT_TRUE(rt.loadSceneNow("Dezora ve Ravedav", error)) << error;
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(1 / 60.f);
    }
    engine::Scene& scene() { return rt.activeScene(); }
    std::vector<engine::Light*> headLamps() {
        std::vector<engine::Light*> lamps;
        for (engine::Light* l : scene().findWithTag("player_engine")->getComponentsInChildren<engine::Light>(true))
            if (l->type == engine::LightType::Spot) lamps.push_back(l);
        // Also guards lampsShining(): all_of over an empty list is true, so a locomotive without
        // lamps would otherwise pass as lit.
        EXPECT_EQ(lamps.size(), 2u);
        return lamps;
    }
    bool lampsShining() {
        std::vector<engine::Light*> lamps = headLamps();
        return std::all_of(lamps.begin(), lamps.end(), [](engine::Light* l) { return l->shining(); });
    }
    // Looked up afresh on each call, because load() replaces the scene and its components.
    std::shared_ptr<engine::Material> stationLamps() { return scene().findComponent<ChooseDayNight>()->_stationEmissionMat; }

    engine::RenderService render;
};

TEST_F(PresentationSceneTest, TheCameraButtonRunsTheRigsViewsWithTheCabAfterTheOrbit) {
    load(1, "DAY");
    auto* rig = scene().findComponent<CameraTransition>();
    auto* button = scene().find("Camera")->getComponent<engine::Button>();
    ASSERT_TRUE(rig && button);
    // The preference runs one ahead of the picture: view 0 is showing while 1 is stored.
    EXPECT_EQ(Pref::get(Keys::SELECTED_CAMERA), 1);
    EXPECT_TRUE(scene().findWithTag("orbit_camera_controller_tag")) << "view 0 shows the orbit camera";
    ASSERT_EQ(button->action, "Camera") << "the C key and a controller's X press it";
    Object* cab = scene().findWithTag("driver_cam");
    ASSERT_TRUE(cab);
    button->click();
    frames(1);
    EXPECT_TRUE(cab->getComponent<engine::Camera>()->enabled());
    // The first click went to the cab. These six leave 2, 3, 4, 5, 6 and then 0 in the preference,
    // and the click after the loop brings back 1, so a full round takes eight clicks.
    for (int view = 1; view <= 6; ++view) {
        button->click();
        frames(1);
        EXPECT_EQ(Pref::get(Keys::SELECTED_CAMERA), (view + 1) % 7);
        EXPECT_FALSE(cab->getComponent<engine::Camera>()->enabled());
    }
    button->click();
    frames(1);
    EXPECT_EQ(Pref::get(Keys::SELECTED_CAMERA), 1);
    EXPECT_FALSE(rig->object().getComponent<engine::Camera>()->enabled());
}

TEST_F(PresentationSceneTest, EveryBridgeHasABridgeCameraPerTrack) {
    load(1, "DAY");
    std::vector<BridgeCameraON*> bridges = scene().findComponents<BridgeCameraON>();
    EXPECT_EQ(bridges.size(), 3u) << "two bridges; the second carries both tracks";
    for (BridgeCameraON* b : bridges) EXPECT_TRUE(b->_cameraTransition) << b->object().name();
}

// Journey 7 runs south on track B from Bristol East over the second bridge, with no stop before it.
TEST_F(PresentationSceneTest, ADriveOverABridgeHandsTheViewToTheBridgeCameraOnceAndBack) {
    load(7, "DAY");
    auto* cab = scene().findComponent<SpeedController>();
    auto* rig = scene().findComponent<CameraTransition>();
    Object* engine = scene().findWithTag("player_engine");
    BridgeCameraON* bridge = nullptr;
    // Picks the bridge nearest to the locomotive while it still stands at its start, measured in a
    // straight line.
    for (BridgeCameraON* b : scene().findComponents<BridgeCameraON>())
        if (!bridge || glm::distance(b->object().position(), engine->position()) <
                           glm::distance(bridge->object().position(), engine->position()))
            bridge = b;
    ASSERT_TRUE(bridge);
    cab->_mySpeedSlider->setValue(cab->_mySpeedSlider->maxValue);
    engine::LogCapture log;
    int framesRun = 0;
    // The log line is the sign that the bridge camera took over, so its text must match the game's
    // wording letter for letter. The loop looks every 30 frames, half a second, and gives up after
    // 300 s of game time.
    while (!log.contains("Get Active Camera Details befor minus") && framesRun < 60 * 300) {
        frames(30);
        framesRun += 30;
    }
    ASSERT_TRUE(log.contains("Get Active Camera Details befor minus")) << "no bridge camera by " << engine->position().z;
    EXPECT_LT(glm::distance(engine->position(), bridge->object().position()), 60);
    // Holds 0 while the bridge camera has the view and is back at 1 once the follow view returns.
    EXPECT_EQ(rig->_stopCamFollow, 0);
    // A copy of the place where the camera stands; the next loop ends when the rig has moved 1 u
    // or more from it.
    const engine::Vec3 standing = rig->object().position();
    EXPECT_LT(standing.y, engine->position().y) << "down in the valley";
    // The train crosses, leaves the camera 200 u behind, and the follow view comes back.
    while (glm::distance(rig->object().position(), standing) < 1 && framesRun < 60 * 400) {
        frames(30);
        framesRun += 30;
    }
    // The train is measured from the camera's old place, as the rig itself has already left it.
    EXPECT_GT(glm::distance(engine->position(), standing), 200);
    EXPECT_EQ(rig->_stopCamFollow, 1);
    // Ten more seconds give a second passage the chance to show up in the log before the count.
    frames(600);
    EXPECT_EQ(log.count("Get Active Camera Details befor minus 3"), 1) << "once";
}

TEST_F(PresentationSceneTest, EachTimeOfDayShinesItsLampsAndGlow) {
    struct Mode {
        const char* time;
        bool lamps, glow;
    };
    // CLOUDY has lit lamps without glow, so the two switches are checked apart from each other.
    // Each pass loads the scene again, and nothing carries over from the mode before.
    for (const Mode& m : {Mode{"DAY", false, false}, Mode{"CLOUDY", true, false}, Mode{"NIGHT", true, true}}) {
        SCOPED_TRACE(m.time);
        load(1, m.time);
        EXPECT_EQ(lampsShining(), m.lamps);
        EXPECT_EQ(stationLamps()->emissionEnabled(), m.glow);
        EXPECT_FALSE(scene().find("Auto Sun")) << "the automatic sun is off";
        ASSERT_TRUE(scene().find("Sun"));
        EXPECT_EQ(engine::RenderSettings::find(scene())->ambientMode, engine::AmbientMode::Flat);
    }
}

TEST_F(PresentationSceneTest, AutoStartsByDayAndSwitchesTheLampsOnAtDusk) {
    load(1, "AUTO");
    auto* sun = scene().findComponent<Sun>();
    ASSERT_TRUE(sun);
    EXPECT_FALSE(scene().find("Sun")) << "the manual sun stays off";
    frames(1);
    EXPECT_FALSE(lampsShining());
    EXPECT_FALSE(stationLamps()->emissionEnabled());
    // Run the sun down, quickly.
    sun->second = 20000;
    // Shared by both loops: the first may use about 2000 frames, and the second runs until the
    // total reaches about 4000, so a sun that stops moving cannot hang the test.
    int n = 0;
    while (sun->sunTransform->position().y > 1 && n++ < 2000) frames(1);
    // The sun has only just crossed height 1 in the loop's last frame; one more lets the lamps and
    // the glow follow, whichever component updates first.
    frames(1);
    EXPECT_TRUE(lampsShining());
    EXPECT_TRUE(stationLamps()->emissionEnabled());
    while (sun->sunTransform->position().y < 1 && n++ < 4000) frames(1);
    frames(1);
    EXPECT_FALSE(lampsShining());
    EXPECT_FALSE(stationLamps()->emissionEnabled());
}

TEST_F(PresentationSceneTest, TheYardRunsItsTrainAndItsButtonsStepTheSwitchersAndToggleTheScenery) {
    std::string error;
    ASSERT_TRUE(rt.loadSceneNow("presentation-yard", error)) << error;
    run(0.1f);
    Object* loco = scene().findWithTag("player_engine");
    ASSERT_TRUE(loco);
    const float startZ = loco->position().z;
    // The check inside ends only this lambda, not the test, when a button is missing. After the
    // click the scene runs on for 0.1 s, so the result can be read straight after press().
    auto press = [&](const std::string& name) {
        Object* b = scene().find(name + " Button");
        ASSERT_TRUE(b && b->getComponent<engine::Button>()) << name;
        b->getComponent<engine::Button>()->click();
        run(0.1f);
    };
    auto shown = [&](const char* camera) { return scene().find(camera)->getComponent<engine::Camera>()->enabled(); };
    EXPECT_TRUE(shown("Top Camera"));
    press("Cameras");
    EXPECT_FALSE(shown("Top Camera"));
    // The first press goes from the top camera to the cab and the second to the glide camera,
    // which brings the inset picture with it.
    EXPECT_TRUE(loco->findChild("Cab Camera")->getComponent<engine::Camera>()->enabled());
    press("Cameras");
    EXPECT_TRUE(shown("Glide Camera"));
    EXPECT_TRUE(shown("Inset Back Camera"));
    press("Inset");
    EXPECT_FALSE(shown("Inset Back Camera"));
    EXPECT_TRUE(shown("Inset Driver Camera"));

    // The pointer is taken while the trees are showing and kept, so their state can still be read
    // after the button has hidden them.
    Object* trees = scene().find("Trees");
    ASSERT_TRUE(trees);
    press("Trees");
    EXPECT_FALSE(trees->activeSelf());
    EXPECT_FALSE(scene().find("Trees Check"));
    press("Trees");
    EXPECT_TRUE(trees->activeSelf());

    auto* clock = scene().findComponent<DayNightController>();
    ASSERT_TRUE(clock && clock->clock);
    const float time = clock->time;
    run(10);
    // Ten seconds must move the clock by ten times its speed, give or take half a second's worth:
    // at a speed of 2 that is 20 with a margin of 1.
    EXPECT_NEAR(clock->time - time, 10 * clock->speed, clock->speed * 0.5f);
    // Counts from the first reading, so the five presses of 0.1 s add to the ten seconds: more
    // than 30 u in about 10.5 s.
    EXPECT_GT(loco->position().z - startZ, 30) << "the train runs by itself";
}

// Mean brightness of the 3D picture (0..255) and the share of its pixels that are lamp-bright.
struct Picture {
    double mean = 0;
    double bright = 0;
};

class PresentationPictureTest : public PresentationSceneTest {
protected:
    Picture picture(const std::string& time) {
        // Opened on the first call and used again by later ones in the same test; the inherited
        // TearDown closes it. It joins the runtime before the scene loads.
        if (!render.isOpen()) {
            engine::WindowSettings settings;
            settings.width = 320;
            settings.height = 180;
            settings.headless = true;
            std::string error;
            EXPECT_TRUE(render.open(settings, error)) << error;
            rt.addService(&render);
        }
        load(1, time);
        // Lets the scene draw several frames before the pixels are read back.
        frames(10);
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(render.readPixels(px, w, h));
        Picture p;
        const std::size_t n = std::size_t(w) * std::size_t(h);
        for (std::size_t i = 0; i < n; ++i) {
            // Four bytes a pixel, of which the fourth is left out: (200, 150, 100) counts as 150.
            const double v = (px[i * 4] + px[i * 4 + 1] + px[i * 4 + 2]) / 3.0;
            p.mean += v;
            // Strong red with fairly strong green picks out warm light such as (255, 180, 90).
            // Blue is not tested, so white counts too, while a saturated blue does not.
            if (px[i * 4] > 200 && px[i * 4 + 1] > 150) p.bright += 1;
        }
        // Turns the sums into a mean and a share: 576 bright pixels out of 57600 give 0.01.
        p.mean /= double(n);
        p.bright /= double(n);
        return p;
    }
};

TEST_F(PresentationPictureTest, NightIsDarkWithLitLampsAndDayIsBright) {
    const Picture day = picture("DAY");
    const Picture night = picture("NIGHT");
    EXPECT_GT(day.mean, 120);
    EXPECT_LT(night.mean, 60);
    // Ties night to the day measured in the same run. With a day mean of 130 the limit is 45.5,
    // stricter than the fixed 60; from about 171 upwards the fixed limit is the stricter one.
    EXPECT_LT(night.mean, day.mean * 0.35);
    // Lamps, halos and lit windows: a sprinkle of bright warm pixels in the dark.
    EXPECT_GT(night.bright, 0.002);
    // The upper bound catches a night picture that is lit all over. In a picture of 320 by 180 the
    // two bounds are about 115 and 5760 pixels.
    EXPECT_LT(night.bright, 0.1);
}

}  // namespace
