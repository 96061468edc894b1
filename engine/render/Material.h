#pragma once
// engine::Material — how a surface is shaded: the shader kind, base colour and texture, emission switched by
// the keyword "_EMISSION", the render queue, and for sky materials the gradient colours or a cube map.
// Materials are shared: changing one changes every renderer that uses it (the glow of all station lamps).
// Colours are authored in sRGB; the renderer converts them to linear light.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class ShaderKind {
    Lit,          // sun, ambient, point/spot lights, shadows, fog
    Unlit,        // base colour * texture, fog only
    Transparent,  // lit, alpha blended, drawn after opaque surfaces back to front
    Skybox,       // sky gradient or cube map, drawn behind everything
};

class Material : public Asset {
public:
    static constexpr const char* kEmissionKeyword = "_EMISSION";
    static constexpr int kOpaqueQueue = 2000;
    static constexpr int kTransparentQueue = 3000;

    ShaderKind shader = ShaderKind::Lit;
    Color color{1, 1, 1, 1};            // base colour (sRGB, alpha used by Transparent)
    std::shared_ptr<Texture> texture;   // multiplied with the base colour; none = white
    Vec2 textureScale{1, 1};            // uv tiling
    Vec2 textureOffset{0, 0};
    Color emissionColor{0, 0, 0, 1};    // sRGB glow added while "_EMISSION" is enabled
    float emissionIntensity = 1;        // multiplier of emissionColor (values above 1 glow brighter)
    int renderQueue = -1;               // draw order; -1 takes the shader kind's default

    // Sky (ShaderKind::Skybox): a vertical gradient, or the cube map when all six faces are set.
    Color skyTopColor{0.30f, 0.52f, 0.86f, 1};
    Color skyHorizonColor{0.78f, 0.85f, 0.92f, 1};
    Color skyBottomColor{0.42f, 0.42f, 0.40f, 1};
    float skyExponent = 1.5f;  // > 1 keeps the horizon band narrow
    float skyStars = 0;        // 0..1, brightness of the star field where the sky is dark
    // A sky that follows the sun: the gradient above is the day's; as the main light sinks below the horizon
    // the sky turns through a dusk glow (towards the sun) to the night colours, and the stars come out.
    bool skyFollowsSun = false;
    Color skyNightTopColor{0.01f, 0.02f, 0.06f, 1};
    Color skyNightHorizonColor{0.05f, 0.07f, 0.13f, 1};
    Color skyNightBottomColor{0.02f, 0.02f, 0.03f, 1};
    Color skyDuskColor{0.95f, 0.48f, 0.22f, 1};
    std::array<std::shared_ptr<Texture>, 6> cubeFaces;  // +X, -X, +Y, -Y, +Z, -Z

    void enableKeyword(const std::string& keyword);
    void disableKeyword(const std::string& keyword);
    bool isKeywordEnabled(const std::string& keyword) const;
    const std::vector<std::string>& keywords() const { return keywords_; }

    int effectiveRenderQueue() const;
    bool emissionEnabled() const { return isKeywordEnabled(kEmissionKeyword); }
    bool hasCubeMap() const;

private:
    std::vector<std::string> keywords_;
};

}  // namespace engine
