#pragma once
// engine::RenderWorld — the per-scene lists the renderer walks each frame instead of searching the hierarchy:
// cameras, lights, mesh renderers, particle systems and render settings. Components enlist themselves when
// they become enabled; a list drops entries that were destroyed or disabled, and hands entries whose object
// moved to another scene (dontDestroyOnLoad) over to that scene's lists.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class RenderSettings;

// Base of the components kept in a RenderWorld; enabling one enlists it (so onEnable is final here).
class RenderComponent : public Behaviour {
public:
    void onEnable() final;

private:
    friend class RenderWorld;
    template <class T>
    friend class RenderList;
    virtual void enlist(class RenderWorld& world) = 0;
    bool listed_ = false;
};

template <class T>
class RenderList {
public:
    void add(T& item) { items_.push_back(Ref<T>(&item)); }
    // Calls fn(T&) for every live, enabled entry of `owner`, compacting the list as it goes.
    template <class Fn>
    void forEach(Scene& owner, Fn&& fn);
    std::size_t size() const { return items_.size(); }
    const std::vector<Ref<T>>& items() const { return items_; }

private:
    std::vector<Ref<T>> items_;
};

class RenderWorld : public SceneSystem {
public:
    explicit RenderWorld(Scene& scene) : scene_(scene) {}
    ~RenderWorld() override;

    Scene& scene() const { return scene_; }

    RenderList<Camera> cameras;
    RenderList<Light> lights;
    RenderList<MeshRenderer> renderers;
    RenderList<ParticleSystem> particles;
    RenderList<RenderSettings> settings;

private:
    template <class T>
    void handOver(RenderList<T>& list);
    Scene& scene_;
};

template <class T>
template <class Fn>
void RenderList<T>::forEach(Scene& owner, Fn&& fn) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        T* item = items_[i].get();
        if (!item) continue;
        if (&item->scene() != &owner) {
            static_cast<RenderComponent*>(item)->enlist(item->scene().template system<RenderWorld>());
            continue;
        }
        if (!item->isActiveAndEnabled()) {
            item->listed_ = false;
            continue;
        }
        items_[kept++] = items_[i];
        fn(*item);
    }
    items_.resize(kept);
}

}  // namespace engine
