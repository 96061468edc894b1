// The automatic time of day and the other clocks: the sun and moon circling their pivot through dusk and dawn
// with the head lamps and the station glow following, the 24-hour clock, and the scenery panel.
#include "game/presentation/Sun.h"

#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Text.h"
#include "game/presentation/DayNightController.h"
#include "game/presentation/EmmisionOnScript.h"
#include "game/presentation/ShowCrops.h"
#include "tests/presentation/PresentationFixture.h"

namespace presentation_test {
namespace {

using engine::Color;
using engine::Light;

// A sun and a moon on opposite sides of a pivot, with a train lamp and a glowing material for the
// clock to switch. At half a degree a frame a full turn takes 720 frames and a night 360, and the
// frame counts in the tests rest on that.
class SunTest : public PresentationFixture {
protected:
    void SetUp() override {
        Object* set = scene().createObject("Coach Set");
        set->setTag("player_train");
        // The clock is not given this lamp, yet the first test expects it as the clock's spotlight
        // after one frame, so it has to be found in the scene.
        lampObject = scene().createObject("Head Lamp Left", scene().createObject("Locomotive", set));
        lampObject->addComponent<Light>()->type = engine::LightType::Spot;
        glow = scene().createObject("EmisionObject")->addComponent<EmmisionOnScript>();
        // The clock's station material below is this same object, so glowing() reads one keyword
        // whichever of the two components sets it.
        glow->emissionMat = {lamps};
        environment = &engine::RenderSettings::of(scene());
        // White differs from both the day and the night ambient colour, so a blend towards either
        // one shows.
        environment->ambientColor = {1, 1, 1, 1};

        // Placed before the bodies, which are measured from it, and away from the origin, so that
        // turning about the world's centre instead would show.
        pivot = scene().createObject("Pivot");
        pivot->setPosition({100, 0, 50});
        // 30 and 210 degrees are half a turn apart: the sun starts 500 u above the horizon and the
        // moon 500 u below it.
        sun = body("Sun", 30);
        moon = body("Moon", 210);
        clock = scene().createObject("Auto Lighting")->addComponent<Sun>();
        clock->sunTransform = &sun->object();
        clock->moonTransform = &moon->object();
        clock->tt = pivot;
        clock->second = 9000;  // half a degree a frame
        clock->div = 1;
        clock->sunSetLightColor = {0.1f, 0, 0, 1};
        clock->sunRiseLightColor = {1, 0.9f, 0.8f, 1};
        clock->moonSetLiightColor = {0, 0, 0, 1};
        clock->moonRiseLiightColor = {0.4f, 0.5f, 0.7f, 1};
        clock->moonRiseAmbientColor = {0.05f, 0.05f, 0.1f, 1};
        clock->_stationEmissionMat = lamps;
    }
    // A directional light `angle` degrees round the pivot from its northern horizon, 1000 u out.
    Light* body(const std::string& name, float angle) {
        Object* o = scene().createObject(name);
        const float a = glm::radians(angle);
        // Angle 0 lies on the +z horizon and 90 is straight up, so 30 degrees gives an offset of
        // (0, 500, 866).
        o->setPosition(pivot->position() + 1000.f * Vec3(0, std::sin(a), std::cos(a)));
        o->lookAt(pivot->position());
        auto* l = o->addComponent<Light>();
        l->type = engine::LightType::Directional;
        return l;
    }
    // The pivot stands at y 0, so world height is also height above the horizon.
    float height(const Light* l) const { return l->object().position().y; }
    bool glowing() const { return lamps->emissionEnabled(); }
    // Frames until `done` holds, at most `limit`; the number run.
    template <class Done>
    int until(Done done, int limit = 2000) {
        // The condition is tested before a frame is run, so the result is 0 when it already holds.
        // Getting `limit` back can mean that it never did; the default is enough for more than two
        // full turns.
        int n = 0;
        while (!done() && n < limit) {
            frames();
            ++n;
        }
        return n;
    }

    std::shared_ptr<engine::Material> lamps = std::make_shared<engine::Material>();
    Object *lampObject = nullptr, *pivot = nullptr;
    EmmisionOnScript* glow = nullptr;
    engine::RenderSettings* environment = nullptr;
    Light *sun = nullptr, *moon = nullptr;
    Sun* clock = nullptr;
};

TEST_F(SunTest, EachFrameBothBodiesTurnAFixedStepAboutThePivotAndFaceIt) {
    frames();
    EXPECT_EQ(clock->trainSpotlight.get(), lampObject->getComponent<Light>());
    EXPECT_EQ(clock->spotlightObj.get(), lampObject);
    EXPECT_EQ(clock->sunLight.get(), sun);
    // Offsets from the pivot, so that their length is the orbit's radius and the angle between two
    // of them is the turn made.
    const Vec3 before = sun->object().position() - pivot->position();
    frames(10);
    const Vec3 after = sun->object().position() - pivot->position();
    EXPECT_NEAR(glm::length(after), 1000, 1e-2);
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(glm::normalize(before), glm::normalize(after)))), 10 * 0.5f, 1e-2);
    EXPECT_NEAR(after.x, 0, 1e-3) << "about the east-west axis";
    EXPECT_LT(after.y, before.y) << "the northern sun sinks";
    // The dot product of two unit vectors is 1 when they agree; this bound allows about a quarter
    // of a degree.
    EXPECT_GT(glm::dot(sun->object().forward(), glm::normalize(-after)), 0.99999f);
    EXPECT_GT(glm::dot(moon->object().forward(), glm::normalize(pivot->position() - moon->object().position())), 0.99999f);
    // Frame time does not change the step.
    rt.frame(0.5f);
    // That frame was thirty times as long as a normal one, so a step scaled by time would have
    // been 15 degrees.
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(glm::normalize(after), glm::normalize(sun->object().position() -
                                                                                        pivot->position())))),
                0.5f, 1e-2);
}

TEST_F(SunTest, TheLampsAndTheGlowComeOnAtDuskAndGoOffAtDawn) {
    // Switched on by hand first, so that finding it off after a frame proves the clock turned it
    // off.
    lamps->enableKeyword(engine::Material::kEmissionKeyword);
    frames();
    // By day the lamps are switched off at once.
    EXPECT_FALSE(lampObject->activeSelf());
    EXPECT_FALSE(glowing());

    // The frame above has already taken the sun to 29.5 degrees, so about 59 remain; the tolerance
    // of 2 covers that.
    const int toDusk = until([&] { return height(sun) < 1; });
    EXPECT_NEAR(toDusk, 60, 2) << "30 degrees at half a degree a frame";
    // One more frame, so that the clock has acted on the crossing whether it moves the bodies
    // before or after it looks at their height.
    frames();
    EXPECT_TRUE(lampObject->activeSelf());
    EXPECT_TRUE(glowing());
    // Through the night the colours settle on their dusk targets, at frame time / div a frame.
    frames(250);
    EXPECT_NEAR(sun->color.r, 0.1f, 0.02f);
    EXPECT_NEAR(moon->color.b, 0.7f, 0.02f);
    EXPECT_NEAR(environment->ambientColor.b, 0.1f, 0.02f);
    EXPECT_TRUE(lampObject->activeSelf());

    until([&] { return height(sun) > 1; });
    frames();
    EXPECT_FALSE(lampObject->activeSelf());
    EXPECT_FALSE(glowing());
    // The day also lasts 360 frames, so the sun is still up when the colours are read.
    frames(200);
    EXPECT_NEAR(sun->color.g, 0.9f, 0.01f);
    EXPECT_NEAR(moon->color.b, 0, 0.01f);
    EXPECT_NEAR(environment->ambientColor.g, 0.9f, 0.05f) << "by day the ambient light takes the sunrise colour";
}

TEST_F(SunTest, DuskBlendsByFrameTimeOverTheDivisor) {
    clock->div = 4;
    clock->second = 0;  // the bodies stand still
    // Sun below and moon above the horizon is dusk for the clock, without waiting for the bodies
    // to get there.
    sun->object().setPosition(pivot->position() + Vec3(0, -300, 900));
    moon->object().setPosition(pivot->position() + Vec3(0, 300, -900));
    sun->color = {1, 1, 1, 1};
    frames();
    // Green heads for 0 in the sunset colour, so one frame takes 1/60 / 4, about 0.0042, off the
    // full 1.
    EXPECT_NEAR(sun->color.g, 1 - (1 / 60.f) / 4, 1e-5);
}

TEST_F(SunTest, WithBothBodiesOnOneSideOfTheHorizonNothingBlends) {
    moon->object().setPosition(pivot->position() + Vec3(0, 300, -900));  // up, with the sun
    clock->second = 0;
    // This grey is none of the target colours, so a blend in either direction would change it.
    sun->color = moon->color = {0.5f, 0.5f, 0.5f, 1};
    frames(5);
    EXPECT_EQ(sun->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(moon->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    // In the dusk test a day frame with the moon down puts the lamp out at once. Here the moon is
    // up as well, so the lamp also keeps the state it started in.
    EXPECT_TRUE(lampObject->activeSelf());
}

// Sets the controller's time by hand and reads back the sun light and the label; one object serves
// as both the sun's transform and its light.
class DayNightControllerTest : public PresentationFixture {
protected:
    void SetUp() override {
        Object* o = scene().createObject("Sun");
        light = o->addComponent<Light>();
        day = scene().createObject("Clock")->addComponent<DayNightController>();
        day->sunTransform = o;
        day->sunLight = light;
        day->clock = scene().createObject("Label")->addComponent<engine::Text>();
    }
    Light* light = nullptr;
    DayNightController* day = nullptr;
};

TEST_F(DayNightControllerTest, TheSunRisesAtSixStandsHighestAtNoonAndTheLightFollows) {
    struct Hour {
        float time;
        float intensity;
        float forwardY;  // of the sun light: 1 shining straight up from below, -1 straight down
        const char* label;
    };
    // Times are seconds since midnight. The intensities climb evenly from 0.5 to 1.5 at noon, then
    // fall evenly towards 0 at midnight: at 23:30, 1.5 * 1800 / 43200 = 0.0625. The sun turns 15
    // degrees an hour, so half an hour before midnight it is 7.5 degrees short of straight up, and
    // cos 7.5 = 0.99144.
    const Hour hours[] = {{0, 0.5f, 1, "00:00"},      {21600, 1.0f, 0, "06:00"}, {43200, 1.5f, -1, "12:00"},
                          {64800, 0.75f, 0, "18:00"}, {84600, 0.0625f, 0.99144f, "23:30"}};
    for (const Hour& h : hours) {
        SCOPED_TRACE(h.label);
        day->time = h.time;
        // Called directly because a frame would also move the time on.
        day->show();
        EXPECT_NEAR(day->intensityLight, h.intensity, 1e-4);
        EXPECT_FLOAT_EQ(light->intensity, day->intensityLight);
        EXPECT_NEAR(light->object().forward().y, h.forwardY, 1e-3);
        EXPECT_EQ(day->clock->text, h.label);
    }
}

TEST_F(DayNightControllerTest, TimeRunsAtItsSpeedAndANewDayStartsAtMidnight) {
    day->speed = 600;
    frames(60);  // one second: ten minutes
    EXPECT_NEAR(day->time, 600, 0.1);
    EXPECT_EQ(day->clock->text, "00:10");
    // One frame at this speed adds 10 s and passes 86400. The time restarts at exactly 0; the 9 s
    // left over are not carried into the new day.
    day->time = 86399;
    frames();
    EXPECT_FLOAT_EQ(day->time, 0);
    EXPECT_EQ(day->days, 1);
    EXPECT_FLOAT_EQ(light->intensity, 0.5f);
}

TEST_F(PresentationFixture, EachSceneryToggleShowsOrHidesItsGroupWithItsCheckMark) {
    auto* panel = scene().createObject("Panel")->addComponent<ShowCrops>();
    Object* groups[3];
    Object* checks[3];
    for (int i = 0; i < 3; ++i) {
        groups[i] = scene().createObject("Group " + std::to_string(i));
        checks[i] = scene().createObject("Check " + std::to_string(i));
    }
    panel->greenCrops = groups[0], panel->yellowCrops = groups[1], panel->tree = groups[2];
    panel->greenCropsChk = checks[0], panel->yellowCropsChk = checks[1], panel->treeChk = checks[2];
    // One group starts hidden together with its check mark, so the toggles are tried from both
    // states.
    groups[1]->setActive(false);
    checks[1]->setActive(false);
    // Pointers to members let one loop press all three toggles; their order has to match groups
    // and checks.
    void (ShowCrops::*toggles[])() = {&ShowCrops::ShowGreenCrops, &ShowCrops::ShowYellowCrops, &ShowCrops::ShowTree};
    for (int i = 0; i < 3; ++i) {
        const bool shown = groups[i]->activeSelf();
        (panel->*toggles[i])();
        EXPECT_EQ(groups[i]->activeSelf(), !shown);
        EXPECT_EQ(checks[i]->activeSelf(), !shown);
        (panel->*toggles[i])();
        EXPECT_EQ(groups[i]->activeSelf(), shown) << "pressed twice it is as it was";
        EXPECT_EQ(checks[i]->activeSelf(), shown);
    }
    // Restart goes to the first scene of the build.
    std::string loaded;
    rt.setBuildList({"menu", "drive"});
    // Stands in for real loading: it notes the name asked for and reports success.
    rt.setSceneLoader([&](engine::Scene&, const std::string& name, std::string&) {
        loaded = name;
        return true;
    });
    panel->Restart();
    // The name is read after a frame, so the load may wait until then.
    frames();
    EXPECT_EQ(loaded, "menu");
}

}  // namespace
}  // namespace presentation_test
