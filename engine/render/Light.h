#pragma once
// engine::Light — a directional light (the sun or the moon), or a point or spot light (head lamps, station
// lamps). A light shines from its object's position along the object's forward axis (+Z).
#include "engine/core/Math.h"
#include "engine/render/RenderWorld.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public RenderComponent {
public:
    LightType type = LightType::Point;
    Color color{1, 0.96f, 0.9f, 1};  // sRGB
    float intensity = 1;              // multiplier of colour
    float range = 10;                 // u, point and spot lights fade to nothing here
    float spotAngle = 30;             // degrees, full opening angle of a spot light's cone
    bool castShadows = true;          // directional lights only: the main light casts the shadow map

private:
    void enlist(RenderWorld& world) override { world.lights.add(*this); }
};

}  // namespace engine
