/*
 * Looks up the parts of the HUD's signal by tag and switches their images and pulses, passing over
 * whatever a scene lacks.
 */
#include "game/rules/HudSignal.h"

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Tween.h"

namespace {
engine::Image* imageTagged(const engine::Scene& scene, const char* tag) {
    engine::Object* o = scene.findWithTag(tag);
    return o ? o->getComponent<engine::Image>() : nullptr;
}
}  // namespace

HudSignal HudSignal::find(const engine::Scene& scene) {
    HudSignal s;
    s.frame = imageTagged(scene, "signal");
    s.red = imageTagged(scene, "redlight");
    s.green = imageTagged(scene, "greenlight");
    // The stop message is reached through the green lamp and not by a tag of its own, so without
    // that lamp or its parent it stays null.
    if (s.green && s.green->object().parent()) s.stopMessage = s.green->object().parent()->child(3);
    return s;
}

void showImage(engine::Image* image, bool shown) {
    if (image) image->setEnabled(shown);
}

void pulse(engine::Image* image, bool on) {
    auto* tween = image ? image->object().getComponent<engine::Tween>() : nullptr;
    if (!tween) return;
    if (on)
        tween->play();
    else
        tween->pause();
}
