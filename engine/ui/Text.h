#pragma once
// engine::Text — a label in DejaVu Sans. Long lines wrap at the element's width; "\n" starts a new line.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 28;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;
    bool shadow = true;   // a soft dark copy under light text keeps labels readable over the 3D view
    Color shadowColor{0, 0, 0, 0.45f};

    // The value game code sets; same as assigning `text`.
    void setText(const std::string& s) { text = s; }
    void paint(UiPaintContext& context) const override;
};

}  // namespace engine
