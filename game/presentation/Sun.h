#pragma once
// Sun — the automatic time of day: a sun and a moon (each an object with a directional light) circle a pivot
// about the world's east-west axis by a fixed step each frame, and face it, so they light the world from where
// they stand. As the sun sets and the moon rises (dusk) the lights and the ambient light blend towards their
// dusk colours and the train's head lamps and the station glow come on; as the sun rises (dawn) they blend
// back and the lamps go off. Heights are world heights of the two objects, compared with 1.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace engine {
class Light;
}
class EmmisionOnScript;

class Sun : public engine::Behaviour {
public:
    // --- scene ---
    engine::Ref<engine::Object> sunTransform, moonTransform;  // each carries a directional light
    engine::Ref<engine::Object> tt;                           // the pivot
    float second = 180;  // orbit speed: each frame both turn by second × 0.02 / 360 degrees
    int div = 20;        // s, time scale of the dusk blending (and of the ambient light at dawn)
    engine::Color sunSetLightColor{0, 0, 0, 1}, sunRiseLightColor{1, 1, 1, 1};
    engine::Color moonSetLiightColor{0, 0, 0, 1}, moonRiseLiightColor{0.5f, 0.55f, 0.7f, 1};
    engine::Color moonRiseAmbientColor{0.1f, 0.1f, 0.15f, 1};
    std::shared_ptr<engine::Material> _stationEmissionMat;  // when set, the station glow follows dusk and dawn

    // --- found at start-up ---
    engine::Ref<engine::Light> sunLight, moonLight;
    engine::Ref<engine::Object> myTrain;        // tagged "player_train"
    engine::Ref<engine::Light> trainSpotlight;  // the train's first light: its head lamps
    engine::Ref<engine::Object> spotlightObj;   // the head lamps' object (both lamps hang from it)
    engine::Ref<EmmisionOnScript> _emmisionScript;  // on "EmisionObject"

    void start() override;
    void update() override;

    // Degrees both bodies turn in one frame.
    float stepDegrees() const { return second * 0.02f / 360; }

private:
    void orbit(engine::Object& body);
    void glow(bool on);
};
