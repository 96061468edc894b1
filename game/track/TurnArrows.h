#pragma once
// The heads-up display objects of the switches, found by tag: the two turn arrows and the track-change
// message, which is the third child of the right arrow's parent. Shared by the switch approach and the switch
// zone, which show and hide them.
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Object;
class Scene;
}  // namespace engine

namespace Oxbrin::Track {

struct TurnArrows {
    engine::Image* left = nullptr;
    engine::Image* right = nullptr;
    engine::Object* message = nullptr;
};

// The arrows of the active objects tagged "leftturn_image" and "rightturn_image" and the message beside them;
// what the scene lacks stays null.
TurnArrows findTurnArrows(const engine::Scene& scene);
// Shows or hides an arrow, playing or pausing its attention pulse (a Tween on its object) with it.
void showArrow(engine::Image* arrow, bool shown);
// A trigger volume's own mesh is only an editing aid: it is hidden when the game runs.
void hideOwnRenderer(engine::Object& volume);

}  // namespace Oxbrin::Track
