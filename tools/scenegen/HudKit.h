#pragma once
// Building blocks of the driving scene's HUD, in the game's widget style: glass panels, bold labels and round
// glossy buttons, placed by anchor in canvas units of the 1280×720 reference. Shared by the cab (DrivingHud)
// and the level's strip and panels (LevelPanels).
#include <map>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiTypes.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace railcab::world::hud {

using engine::Color;
using engine::Vec2;

inline const Color kGlass{0.05f, 0.08f, 0.13f, 0.78f};   // panel face over the 3D view
inline const Color kSheet{0.07f, 0.1f, 0.16f, 0.94f};    // a panel that takes the whole screen's attention
inline const Color kSoft{0.78f, 0.84f, 0.92f, 1};        // captions
inline const Color kLit{0.22f, 0.74f, 0.4f, 1};
inline const Color kUnlit{0.2f, 0.25f, 0.33f, 0.95f};
inline const Color kAccent{0.98f, 0.76f, 0.2f, 1};       // gold: coins, rewards
inline const Color kDanger{0.9f, 0.2f, 0.18f, 1};
inline const Color kAction{0.16f, 0.52f, 0.92f, 1};      // blue buttons

// A face of one colour, with an optional icon over it, written to `files` as a sprite file at `path`. Buttons
// with a face of no icon draw their own.
std::shared_ptr<engine::Sprite> face(const std::string& path, const Color& c, std::map<std::string, std::string>& files,
                                     engine::Icon icon = engine::Icon::None, const Color& iconColor = {1, 1, 1, 1});

// An element anchored (and pivoted) at `anchor` of its parent, `position` from there, `size` canvas units.
engine::RectTransform* rect(engine::Scene& s, const std::string& name, engine::Object* parent, Vec2 anchor,
                            Vec2 position, Vec2 size);
// A rect stretched over its whole parent.
engine::RectTransform* fill(engine::Scene& s, const std::string& name, engine::Object* parent);
// A rounded panel with a soft shadow.
engine::Image* panel(engine::Scene& s, const std::string& name, engine::Object* parent, Vec2 anchor, Vec2 position,
                     Vec2 size, const Color& c, float radius);
// A bold label, centred in its box unless told otherwise.
engine::Text* label(engine::Scene& s, const std::string& name, engine::Object* parent, Vec2 anchor, Vec2 position,
                    Vec2 size, const std::string& text, float fontSize, const Color& c = {1, 1, 1, 1});
// A round button whose face may be swapped by sprites and whose icon says what it does; `action` is its KeyMap
// name (empty: none).
engine::Button* roundButton(engine::Scene& s, const std::string& name, engine::Object* parent, Vec2 anchor,
                            Vec2 position, float size, engine::Icon icon, const std::string& action);
// A wide rounded button with an icon on its left and a caption.
engine::Button* wideButton(engine::Scene& s, const std::string& name, engine::Object* parent, Vec2 anchor,
                           Vec2 position, Vec2 size, engine::Icon icon, const std::string& caption, const Color& c,
                           const std::string& action = "");

// A call of `operation` of the registered behaviour `component` on `target`.
inline engine::EventBinding call(engine::Object* target, const std::string& component, const std::string& operation) {
    return {target, component, operation, {}};
}

}  // namespace railcab::world::hud
