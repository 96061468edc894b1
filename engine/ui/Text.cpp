#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/UiPainter.h"

namespace engine {

void Text::paint(UiPaintContext& c) const {
    const float size = fontSize * c.scale;
    const Color tint = drawColor(c.alpha);
    // Dark text sits on light faces, where a shadow only blurs it.
    const float luminance = 0.2126f * tint.r + 0.7152f * tint.g + 0.0722f * tint.b;
    if (shadow && luminance > 0.5f) {
        float offset = std::max(1.f, size * 0.06f);
        Color s = shadowColor;
        s.a *= tint.a;
        c.painter.text({c.rect.x + offset, c.rect.y - offset, c.rect.w, c.rect.h}, text, size, s, alignment, bold, wrap);
    }
    c.painter.text(c.rect, text, size, tint, alignment, bold, wrap);
}

}  // namespace engine
