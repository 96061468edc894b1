/*
 * Looks up a scene's settings through its RenderWorld list in list order; of() creates an object
 * carrying one when find() returns null.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/Light.h"

namespace engine {

RenderSettings* RenderSettings::find(Scene& scene) {
    RenderWorld* world = scene.findSystem<RenderWorld>();
    if (!world) return nullptr;
    for (const Ref<RenderSettings>& ref : world->settings.items()) {
        RenderSettings* s = ref.get();
        // The list can still hold entries that were destroyed, disabled or moved to another scene.
        if (s && &s->scene() == &scene && s->isActiveAndEnabled()) return s;
    }
    return nullptr;
}

RenderSettings& RenderSettings::of(Scene& scene) {
    if (RenderSettings* s = find(scene)) return *s;
    return *scene.createObject("RenderSettings")->addComponent<RenderSettings>();
}

}  // namespace engine
