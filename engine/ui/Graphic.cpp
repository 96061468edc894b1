/*
 * Multiplies a base colour by the stored tint per channel, folding the extra alpha into opacity
 * alone.
 */
#include "engine/ui/Graphic.h"

namespace engine {

Color Graphic::tinted(const Color& base, float alpha) const {
    return {base.r * tint_.r, base.g * tint_.g, base.b * tint_.b, base.a * tint_.a * alpha};
}

}  // namespace engine
