/*
 * Works out on each call, storing nothing, whether a light currently shines.
 */
#include "engine/render/Light.h"

#include "engine/render/Material.h"

namespace engine {

bool Light::shining() const {
    return isActiveAndEnabled() && intensity > 0 && (!emissionSource || emissionSource->emissionEnabled());
}

}  // namespace engine
