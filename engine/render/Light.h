#pragma once
// engine::Light — a directional light (the sun or the moon), or a point or spot light (head lamps, station
// lamps). A light shines from its object's position along the object's forward axis (+Z).
//
// A lamp can glow: `haloSize` draws a soft additive halo round the light while it shines, which is what makes
// a lamp read as a light at night. A lamp can also follow its bulb: with `emissionSource` set it shines (and
// glows) only while that material's emission is on, so switching the bulbs' material switches every lamp.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/RenderWorld.h"

namespace engine {

class Material;

enum class LightType { Directional, Point, Spot };

class Light : public RenderComponent {
public:
    LightType type = LightType::Point;
    Color color{1, 0.96f, 0.9f, 1};  // sRGB
    float intensity = 1;              // multiplier of colour
    float range = 10;                 // u, point and spot lights fade to nothing here
    float spotAngle = 30;             // degrees, full opening angle of a spot light's cone
    bool castShadows = true;          // directional lights only: the main light casts the shadow map
    float haloSize = 0;               // u across the halo drawn round a point or spot light; 0 = none
    std::shared_ptr<Material> emissionSource;  // when set, shines only while its "_EMISSION" is on

    // Enabled on an active object, with some intensity, and its emission source (if any) lit.
    bool shining() const;

private:
    void enlist(RenderWorld& world) override { world.lights.add(*this); }
};

}  // namespace engine
