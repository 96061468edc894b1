#pragma once
// Building UI in code: a rectangle, an image or a label under a parent, laid out by anchors. For engine
// overlays made at run time (the house adverts, the player service's notices); scenes are built by the
// scene generator and loaded from files.
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// An object under `parent` whose rectangle spans the anchors' part of the parent, grown by `size` and moved
// by `position` (canvas units); equal anchors give a box of `size` placed at the anchor.
RectTransform* rect(Scene& scene, const std::string& name, Object* parent, Vec2 anchorMin, Vec2 anchorMax,
                    Vec2 position = {0, 0}, Vec2 size = {0, 0});
Image* image(Scene& scene, const std::string& name, Object* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
             Vec2 size, Color color);
// A label that lets presses through to what lies under it.
Text* label(Scene& scene, const std::string& name, Object* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
            Vec2 size, const std::string& text, float fontSize, Color color = {1, 1, 1, 1});

}  // namespace engine::ui
