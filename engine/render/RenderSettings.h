#pragma once
// engine::RenderSettings — the lighting environment of a scene: ambient light, fog, the sky material and the
// sun. The renderer takes the first enabled one of the active scene, else of the persistent scene; without
// one it uses the defaults below.
// Game code reaches it with RenderSettings::of(scene), which adds one when the scene has none.
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/RenderWorld.h"

namespace engine {

class Light;

enum class AmbientMode {
    Flat,      // one colour from every direction
    Gradient,  // ambientColor from above, ambientEquatorColor at the horizon, ambientGroundColor from below
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings : public RenderComponent {
public:
    AmbientMode ambientMode = AmbientMode::Gradient;
    Color ambientColor{0.50f, 0.56f, 0.66f, 1};         // sRGB, the sky term in Gradient mode
    Color ambientEquatorColor{0.42f, 0.44f, 0.46f, 1};  // sRGB
    Color ambientGroundColor{0.26f, 0.24f, 0.22f, 1};   // sRGB
    float ambientIntensity = 1;

    bool fog = true;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.78f, 0.85f, 0.92f, 1};  // sRGB; the default sky's horizon colour so that far land melts into it
    float fogStart = 150;                    // u (linear)
    float fogEnd = 900;                      // u (linear)
    float fogDensity = 0.002f;               // 1/u (exponential modes)
    // The fog takes the sky's horizon colour of the moment instead of fogColor (gradient skies), so far land
    // melts into the sky by day, at dusk and by night alike.
    bool fogColorFromSky = false;

    std::shared_ptr<Material> skybox;  // a Skybox material; none = the default gradient
    Ref<Light> sun;                    // the main directional light; none = the brightest directional light

    // The first enabled RenderSettings of `scene`, or nullptr.
    static RenderSettings* find(Scene& scene);
    // find(scene), or a new object "RenderSettings" carrying one.
    static RenderSettings& of(Scene& scene);

private:
    void enlist(RenderWorld& world) override { world.settings.add(*this); }
};

}  // namespace engine
