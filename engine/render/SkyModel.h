#pragma once
// engine::SkyModel — the colours a gradient sky shows for a given sun: a plain sky keeps its material's colours;
// a sky that follows the sun (Material::skyFollowsSun) blends from its day gradient through a dusk glow to its
// night gradient as the sun sinks, and lets the stars out once it is down. Pure arithmetic, in linear light,
// shared by the sky pass and by fog that takes the sky's horizon colour.
#include "engine/core/Math.h"

namespace engine {

class Material;

struct SkyColors {
    Vec3 top{0}, horizon{0}, bottom{0};  // linear
    Vec3 glow{0};  // linear, added at the horizon towards the sun (dusk and dawn)
    float stars = 0;  // 0..1
};

// `sunDirection` is the way the main light travels (so the sun stands at -sunDirection).
SkyColors skyColors(const Material& sky, const Vec3& sunDirection);

// sRGB to linear light, per channel.
Vec3 linearColor(const Color& c);

}  // namespace engine
