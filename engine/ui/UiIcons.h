#pragma once
// engine::UiIcons — the vector icons (play, pause, horn, brake, camera, arrows ...) drawn with a draw list.
// Each icon is designed in a unit square (y down) and fitted, centred, into the square inside the target.
#include <imgui.h>

#include "engine/ui/UiTypes.h"

namespace engine {

class UiIcons {
public:
    // Draws `icon` inside the ImGui-space box [min, max] in colour `col`.
    static void draw(ImDrawList& list, Icon icon, ImVec2 min, ImVec2 max, ImU32 col);
};

}  // namespace engine
