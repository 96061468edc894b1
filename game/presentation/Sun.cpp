/*
 * Turns the sun and moon first and then reads their new heights, so the light colours, ambient
 * light and lamps follow this frame's positions. One body above height 1 with the other below it
 * selects the dusk or the dawn branch. In any other case, such as both above 1, neither branch
 * runs and everything keeps its last setting. The blends start from the current colour each frame,
 * so they ease towards the target and slow down as they near it.
 */
#include "game/presentation/Sun.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/presentation/EmmisionOnScript.h"

namespace {

// Limiting t to 0..1 makes a long frame land on the target colour instead of overshooting it.
engine::Color blend(const engine::Color& from, const engine::Color& to, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

}  // namespace

void Sun::start() {
    if (sunTransform) sunLight = sunTransform->getComponent<engine::Light>();
    if (moonTransform) moonLight = moonTransform->getComponent<engine::Light>();
    myTrain = scene().findWithTag("player_train");
    if (!trainSpotlight && myTrain) trainSpotlight = myTrain->getComponentInChildren<engine::Light>(true);
    if (trainSpotlight) spotlightObj = &trainSpotlight->object();
    if (engine::Object* o = scene().find("EmisionObject")) _emmisionScript = o->getComponent<EmmisionOnScript>();
}

void Sun::orbit(engine::Object& body) {
    const engine::Vec3 pivot = tt->position();
    // The step is per frame, not per second: with second = 180 it is 180 * 0.02 / 360 = 0.01
    // degrees, whatever the frame time.
    const engine::Quat turn = engine::math::angleAxis(stepDegrees(), engine::math::kRight);
    body.setPosition(pivot + turn * (body.position() - pivot));
    body.lookAt(pivot);
}

void Sun::glow(bool on) {
    if (!_stationEmissionMat || !_emmisionScript) return;
    if (on) _emmisionScript->EmmisionOnFunction();
    else _emmisionScript->EmmisionOffFunction();
}

void Sun::update() {
    if (!tt || !sunTransform || !moonTransform) return;
    orbit(*sunTransform);
    orbit(*moonTransform);
    const float dt = engine::Time::deltaTime();
    const float sunHeight = sunTransform->position().y, moonHeight = moonTransform->position().y;
    engine::RenderSettings& environment = engine::RenderSettings::of(scene());
    if (sunHeight < 1 && moonHeight > 1) {  // dusk, and the night after it
        const float k = dt / float(std::max(div, 1));
        if (sunLight) sunLight->color = blend(sunLight->color, sunSetLightColor, k);
        if (moonLight) moonLight->color = blend(moonLight->color, moonRiseLiightColor, k);
        environment.ambientColor = blend(environment.ambientColor, moonRiseAmbientColor, k);
        // The lamp object's own active flag records which side was applied last, so the glow is
        // switched once per change. Without a lamp object the glow is never switched.
        if (spotlightObj && !spotlightObj->activeSelf()) {
            spotlightObj->setActive(true);
            glow(true);
        }
    } else if (sunHeight > 1 && moonHeight < 1) {  // dawn, and the day after it
        // Here the lights' rate comes from the orbit speed: at second = 180 and dt = 0.02 s, k is
        // 0.01, against 0.001 at dusk with div = 20.
        const float k = second * dt / 360;
        if (sunLight) sunLight->color = blend(sunLight->color, sunRiseLightColor, k);
        if (moonLight) moonLight->color = blend(moonLight->color, moonSetLiightColor, k);
        environment.ambientColor = blend(environment.ambientColor, sunRiseLightColor, dt / float(std::max(div, 1)));
        if (spotlightObj && spotlightObj->activeSelf()) {
            spotlightObj->setActive(false);
            glow(false);
        }
    }
}
