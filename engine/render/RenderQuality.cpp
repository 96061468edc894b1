/*
 * Turns a quality level into a complete set of renderer settings and picks a starting level from
 * the driver's name. Two presets serve both the GPU and the software ladder: the software one uses
 * them one level higher and adds a cheaper variant at the bottom. Nothing here keeps state.
 */
#include "engine/render/RenderQuality.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {

QualitySettings lowest() {
    QualitySettings q;
    q.shadowMapSize = 0;
    q.shadowDistance = 0;
    q.drawDistance = 900;
    q.lodDistanceScale = 0.6f;
    q.multisample = false;
    q.vertexLighting = true;
    q.blendMipLevels = false;
    return q;
}

QualitySettings shadowed() {
    QualitySettings q;
    q.shadowMapSize = 1024;
    q.shadowDistance = 100;
    q.drawDistance = 1600;
    q.lodDistanceScale = 0.8f;
    q.multisample = false;
    return q;
}

}  // namespace

QualitySettings QualitySettings::forLevel(int level, bool softwareRenderer) {
    level = std::clamp(level, 0, kLevels - 1);
    if (softwareRenderer) {
        if (level == 1) return lowest();
        if (level == 2) return shadowed();
        QualitySettings q = lowest();
        q.drawDistance = 600;
        q.lodDistanceScale = 0.4f;
        return q;
    }
    if (level == 0) return lowest();
    if (level == 1) return shadowed();
    // The struct's own defaults are the GPU's high level, so changing one also changes every
    // preset that leaves that field unset.
    return {};
}

bool isSoftwareRenderer(std::string_view rendererName) {
    std::string name(rendererName);
    // tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    constexpr std::array<std::string_view, 4> software = {"llvmpipe", "softpipe", "swrast", "software"};
    return std::any_of(software.begin(), software.end(),
                       [&](std::string_view s) { return name.find(s) != std::string::npos; });
}

int defaultQualityLevel(bool softwareRenderer) { return softwareRenderer ? 1 : QualitySettings::kLevels - 1; }

}  // namespace engine
