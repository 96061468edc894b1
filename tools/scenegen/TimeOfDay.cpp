/*
 * Rebuilds a finished scene's lighting as two groups under one object, a manual one that takes
 * over the existing sun and an automatic one with a new sun and moon round a pivot. The components
 * that switch or turn them are only filled in here, with the lights, colours and skies they work
 * on. The sky found in the scene serves twice: unchanged for the manual day, and as the source of
 * the daytime colours in the automatic sky. The scene is left with the automatic group on and the
 * manual one off.
 */
#include "tools/scenegen/TimeOfDay.h"

#include <cmath>
#include <stdexcept>

#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/presentation/ChooseDayNight.h"
#include "game/presentation/EmmisionOnScript.h"
#include "game/presentation/Sun.h"
#include "tools/scenegen/NightLights.h"

namespace railcab::world {
namespace {

using engine::Color;

// Looks at top-level objects only and returns the first match. Since addTimeOfDay moves "Sun"
// below another object, a second run on the same scene would end in this exception.
engine::Object* root(engine::Scene& scene, const std::string& name) {
    for (engine::Object* o : scene.roots())
        if (o->name() == name) return o;
    throw std::runtime_error("the driving scene has no \"" + name + "\" for the time of day");
}

// The skies of the three manual modes besides the day's, and the automatic one that follows the sun.
std::shared_ptr<engine::Material> cloudySky(AssetSink& sink) {
    return sink.material("materials/world/sky-cloudy.material.json",
                         Json{{"shader", "skybox"}, {"skyTopColor", "#7f8893"}, {"skyHorizonColor", "#b9bec2"},
                              {"skyBottomColor", "#6f7469"}, {"skyExponent", 0.8}});
}

// The three colours are repeated as the night colours in skyFollowingTheSun; change both together
// to keep the manual and the automatic night alike.
std::shared_ptr<engine::Material> nightSky(AssetSink& sink) {
    return sink.material("materials/world/sky-night.material.json",
                         Json{{"shader", "skybox"}, {"skyTopColor", "#02040b"}, {"skyHorizonColor", "#121a2b"},
                              {"skyBottomColor", "#07080b"}, {"skyExponent", 1.6}, {"skyStars", 1.0}});
}

}  // namespace

std::shared_ptr<engine::Material> skyFollowingTheSun(AssetSink& sink, const engine::Material& day) {
    // Writes a colour as "#rrggbb" and drops alpha. A channel of 0.5 gives 127.5, rounds to 128
    // and prints as 80. Channels must lie within 0 to 1, as the buffer holds just seven characters
    // and the closing zero.
    auto hex = [](const Color& c) {
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", int(std::lround(c.r * 255)), int(std::lround(c.g * 255)),
                      int(std::lround(c.b * 255)));
        return std::string(text);
    };
    return sink.material("materials/world/sky-auto.material.json",
                         Json{{"shader", "skybox"},
                              {"skyTopColor", hex(day.skyTopColor)},
                              {"skyHorizonColor", hex(day.skyHorizonColor)},
                              {"skyBottomColor", hex(day.skyBottomColor)},
                              {"skyExponent", day.skyExponent},
                              {"skyFollowsSun", true},
                              {"skyNightTopColor", "#02040b"},
                              {"skyNightHorizonColor", "#121a2b"},
                              {"skyNightBottomColor", "#07080b"},
                              {"skyDuskColor", "#f2884a"},
                              {"skyStars", 1.0}});
}

namespace {

const Color kSunRise{0.64f, 0.62f, 0.58f, 1};  // the automatic sun by day, and the day's ambient light

// A body of the automatic sky at `angle` degrees round the pivot from the northern horizon (30: high in the
// north, where the Sun's turn makes it sink; 210: as low in the south, where it rises), facing the pivot.
engine::Light* skyBody(engine::Scene& scene, engine::Object* parent, const std::string& name, engine::Object* pivot,
                       float angle, float intensity, const Color& colour) {
    // With y up and z north, 30 degrees gives an offset of (0, 1500, 2598) and 210 degrees the
    // opposite, (0, -1500, -2598), so the two bodies start on opposite sides of the pivot.
    const float radius = 3000, e = glm::radians(angle);
    engine::Object* o = place(scene, parent, name, pivot->localPosition() + radius * glm::vec3(0, std::sin(e), std::cos(e)));
    // A directional light shines along its object's facing, so this turn sets the light's
    // direction; the distance does not change its strength.
    o->lookAt(pivot->localPosition());
    auto* light = o->addComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->intensity = intensity;
    light->color = colour;
    return light;
}

}  // namespace

void addTimeOfDay(engine::Scene& scene, AssetSink& sink) {
    engine::Object* sunObject = root(scene, "Sun");
    auto* sun = sunObject->getComponent<engine::Light>();
    auto* environment = root(scene, "Render Settings")->getComponent<engine::RenderSettings>();
    // Taken before the skybox is replaced below. The scene must already have a sky, because its
    // colours are read through this pointer without a null check.
    const std::shared_ptr<engine::Material> daySky = environment->skybox;
    auto lamps = stationLampMaterial(sink), windows = windowMaterial(sink);

    engine::Object* time = place(scene, nullptr, "Time Of Day");
    auto* glow = place(scene, time, "EmisionObject")->addComponent<EmmisionOnScript>();
    // The same lamp material also goes to the clock and to the mode chooser, so all three act on
    // one shared material and not on copies.
    glow->emissionMat = {lamps, windows};

    engine::Object* manual = place(scene, time, "Manual Lighting");
    sunObject->setParent(manual, true);

    engine::Object* automatic = place(scene, time, "Auto Lighting");
    engine::Object* pivot = place(scene, automatic, "Sky Pivot");
    auto* sunLight = skyBody(scene, automatic, "Auto Sun", pivot, 30, 2.4f, kSunRise);
    // Starts below the horizon with a black colour, so it adds no light at first despite its
    // intensity of 0.6.
    auto* moonLight = skyBody(scene, automatic, "Auto Moon", pivot, 210, 0.6f, {0, 0, 0, 1});
    moonLight->castShadows = false;
    auto* clock = automatic->addComponent<Sun>();
    clock->sunTransform = &sunLight->object();
    clock->moonTransform = &moonLight->object();
    clock->tt = pivot;
    clock->second = 75;  // 0.25 degrees a second at 60 frames a second: a day and a night in 24 minutes
    clock->div = 20;
    clock->sunSetLightColor = {0, 0, 0, 1};
    clock->sunRiseLightColor = kSunRise;
    clock->moonSetLiightColor = {0, 0, 0, 1};
    clock->moonRiseLiightColor = {0.42f, 0.5f, 0.72f, 1};
    clock->moonRiseAmbientColor = {0.06f, 0.07f, 0.11f, 1};
    clock->_stationEmissionMat = lamps;

    auto* choose = time->addComponent<ChooseDayNight>();
    // Three sets of manual values follow, with the light's strength falling from 1.15 to 0.55 to
    // 0.22. The last ambient colour equals the clock's moonRiseAmbientColor, so a change to one
    // calls for the same change to the other.
    choose->dirLightColD = {1, 0.97f, 0.92f, 1};
    choose->lightIntesityD = 1.15f;
    choose->lightingAmbntColorD = {0.56f, 0.6f, 0.66f, 1};
    choose->dirLightColC = {0.8f, 0.82f, 0.86f, 1};
    choose->lightIntesityC = 0.55f;
    choose->lightingAmbntColorC = {0.6f, 0.62f, 0.66f, 1};
    choose->dirLightColN = {0.5f, 0.58f, 0.82f, 1};
    choose->lightIntesityN = 0.22f;
    choose->lightingAmbntColorN = {0.06f, 0.07f, 0.11f, 1};
    choose->daySky = daySky;
    choose->cloudySky = cloudySky(sink);
    choose->nightSky = nightSky(sink);
    // The chooser gets the light component and also the object that holds it, both from the
    // scene's original sun and not from "Auto Sun".
    choose->useDirectionLight = sun;
    choose->DirectionLightObj = sunObject;
    choose->manualDayNightObj = manual;
    choose->autoDayNightObj = automatic;
    choose->_stationEmissionMat = lamps;

    // As authored: the automatic time of day, by day.
    environment->skybox = skyFollowingTheSun(sink, *daySky);
    // Flat mode takes the ambient light from the single colour set next, which matches the
    // automatic sun's starting colour.
    environment->ambientMode = engine::AmbientMode::Flat;
    environment->ambientColor = kSunRise;
    environment->fogColorFromSky = true;
    // Without this the original sun would shine along with the automatic one.
    manual->setActive(false);
}

}  // namespace railcab::world
