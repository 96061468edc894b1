/*
 * Keeps a material's keywords as a list without duplicates, and derives the draw queue and the
 * readiness of the cube map from its public fields.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

void Material::enableKeyword(const std::string& keyword) {
    if (!isKeywordEnabled(keyword)) keywords_.push_back(keyword);
}

void Material::disableKeyword(const std::string& keyword) {
    keywords_.erase(std::remove(keywords_.begin(), keywords_.end(), keyword), keywords_.end());
}

bool Material::isKeywordEnabled(const std::string& keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

int Material::effectiveRenderQueue() const {
    // Zero is an explicit queue too; a Lit or Skybox material left at -1 gets 2000.
    if (renderQueue >= 0) return renderQueue;
    return shader == ShaderKind::Transparent ? kTransparentQueue : kOpaqueQueue;
}

bool Material::hasCubeMap() const {
    return std::all_of(cubeFaces.begin(), cubeFaces.end(), [](const auto& f) { return f && f->width() > 0; });
}

}  // namespace engine
