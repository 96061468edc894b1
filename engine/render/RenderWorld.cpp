#include "engine/render/RenderWorld.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

namespace engine {

void RenderComponent::onEnable() {
    if (listed_) return;
    listed_ = true;
    enlist(scene().system<RenderWorld>());
}

RenderWorld::~RenderWorld() {
    handOver(cameras);
    handOver(lights);
    handOver(renderers);
    handOver(particles);
    handOver(settings);
}

// Entries that moved to a scene which outlives this one must not be lost with it.
template <class T>
void RenderWorld::handOver(RenderList<T>& list) {
    for (const Ref<T>& ref : list.items()) {
        T* item = ref.get();
        if (!item) continue;
        if (&item->scene() != &scene_)
            static_cast<RenderComponent*>(item)->enlist(item->scene().template system<RenderWorld>());
        else
            item->listed_ = false;
    }
}

}  // namespace engine
