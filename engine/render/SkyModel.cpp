#include "engine/render/SkyModel.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"

namespace engine {
namespace {

float toLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

float smoothstep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

}  // namespace

Vec3 linearColor(const Color& c) { return {toLinear(c.r), toLinear(c.g), toLinear(c.b)}; }

SkyColors skyColors(const Material& m, const Vec3& sunDirection) {
    SkyColors s;
    s.top = linearColor(m.skyTopColor);
    s.horizon = linearColor(m.skyHorizonColor);
    s.bottom = linearColor(m.skyBottomColor);
    s.stars = std::clamp(m.skyStars, 0.f, 1.f);
    if (!m.skyFollowsSun) return s;
    // Sine of the sun's height above the horizon.
    const float height = -glm::normalize(sunDirection).y;
    // Full day from 7 degrees up, full night from 7 degrees down (the end of twilight).
    const float day = smoothstep(-0.12f, 0.12f, height);
    // The dusk glow is strongest as the sun touches the horizon.
    const float dusk = std::exp(-(height / 0.08f) * (height / 0.08f));
    const Vec3 duskColor = linearColor(m.skyDuskColor);
    s.top = glm::mix(linearColor(m.skyNightTopColor), s.top, day);
    s.horizon = glm::mix(glm::mix(linearColor(m.skyNightHorizonColor), s.horizon, day), duskColor, 0.3f * dusk);
    s.bottom = glm::mix(linearColor(m.skyNightBottomColor), s.bottom, day);
    s.glow = duskColor * dusk;
    s.stars *= 1 - smoothstep(-0.15f, 0.02f, height);
    return s;
}

}  // namespace engine
