#pragma once
// The switches' part of the cab HUD, on the left edge above the brake: the turning control (a slider from 0,
// left, to 1, right, at rest in the middle; the "Turn" keys move it), and above it the turn arrows with the
// track-change message. The switch behaviours find the arrows by their tags ("leftturn_image",
// "rightturn_image") and the message as the third child of the arrows' parent, so that order is kept; the HUD's
// signal icon belongs in the middle between the arrows, which stand 69 canvas units out from it, or 191.5 while
// the icon is shown.
#include "engine/core/Scene.h"

namespace engine {
class Image;
class Slider;
}  // namespace engine

namespace railcab::world {

struct TurningControl {
    engine::Slider* slider = nullptr;
    engine::Image* leftArrow = nullptr;
    engine::Image* rightArrow = nullptr;
    engine::Object* message = nullptr;  // inactive until an approach on journey 1 shows it
};

TurningControl buildTurningControl(engine::Scene& scene, engine::Object* hud);

}  // namespace railcab::world
