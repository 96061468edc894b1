/*
 * Finds the turn arrows and their message in the scene and switches the arrows' visibility. A
 * caller keeps the pointers from findTurnArrows() and passes an arrow to showArrow(), which
 * accepts null.
 */
#include "game/track/TurnArrows.h"

#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Tween.h"

namespace Oxbrin::Track {

namespace {
engine::Image* imageTagged(const engine::Scene& scene, const char* tag) {
    engine::Object* o = scene.findWithTag(tag);
    return o ? o->getComponent<engine::Image>() : nullptr;
}
}  // namespace

TurnArrows findTurnArrows(const engine::Scene& scene) {
    TurnArrows arrows;
    arrows.left = imageTagged(scene, "leftturn_image");
    arrows.right = imageTagged(scene, "rightturn_image");
    // child(2) counts from zero, so this depends on the order of the parent's children.
    if (arrows.right && arrows.right->object().parent()) arrows.message = arrows.right->object().parent()->child(2);
    return arrows;
}

void showArrow(engine::Image* arrow, bool shown) {
    if (!arrow) return;
    arrow->setEnabled(shown);
    // An arrow without a Tween is still shown or hidden, just with no pulse.
    if (auto* pulse = arrow->object().getComponent<engine::Tween>()) {
        if (shown) pulse->play();
        else pulse->pause();
    }
}

void hideOwnRenderer(engine::Object& volume) {
    if (auto* renderer = volume.getComponent<engine::MeshRenderer>()) renderer->setEnabled(false);
}

}  // namespace Oxbrin::Track
