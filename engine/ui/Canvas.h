#pragma once
// engine::Canvas — the root of a UI tree. Every active canvas of the running scenes is laid out over the
// whole screen and drawn after the 3D view, in ascending sortOrder (higher draws on top and is hit first).
//
// With ScaleWithScreenSize the canvas is measured in units of the reference resolution: the scale factor
// blends, in log space, the width ratio (matchWidthOrHeight 0) and the height ratio (1). With
// ConstantPixelSize one canvas unit is scaleFactor pixels.
//
// Enabled canvases keep themselves in a list, so the UI finds them without walking the scenes each frame;
// canvases of equal sortOrder draw in the order they were enabled.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Canvas : public Behaviour {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280, 720};  // px
    float matchWidthOrHeight = 0.5f;      // 0 width .. 1 height
    float scaleFactor = 1;                // px per canvas unit, ConstantPixelSize only
    int sortOrder = 0;

    // Pixels per canvas unit on a screen of `screen` pixels.
    float scaleFor(Vec2 screen) const;
    // The canvas's own rectangle in canvas units (origin at the bottom-left of the screen).
    UiRect rectFor(Vec2 screen) const;

    // Every canvas that is enabled and active, of every scene, in the order they were enabled.
    static const std::vector<Canvas*>& enabledCanvases();

    ~Canvas() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
