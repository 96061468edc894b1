#pragma once
// engine::Panel — an Image with the look of a HUD panel out of the box: dark glass, rounded corners and a
// soft shadow. Everything else (children, fills, sprites) is as for Image.
#include "engine/ui/Image.h"

namespace engine {

class Panel : public Image {
public:
    Panel() {
        color = {0.05f, 0.08f, 0.13f, 0.78f};
        cornerRadius = 22;
        shadowSize = 14;
    }
};

}  // namespace engine
