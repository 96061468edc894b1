#pragma once
// A template ("prefab"): an object tree kept in its own template-holder scene, never awoken or updated,
// used only as the original for Scene::instantiate. Prefabs come from prefab files and bundles (engine/assets)
// or are built in code.
#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Scene.h"

namespace engine {

class Prefab : public Asset {
public:
    Prefab();
    // The holder in which to build or read the template's objects.
    Scene& holder() { return *holder_; }
    // The template's root: the first root object of the holder (nullptr when empty).
    Object* root() const;

private:
    std::unique_ptr<Scene> holder_;
};

}  // namespace engine
