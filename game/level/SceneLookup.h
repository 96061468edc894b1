#pragma once
// Finding the scene objects the level's behaviours look up by name at start-up. A scene that lacks one gets a
// single warning naming it and who asked, and the caller goes on without that feature.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace SceneLookup {

template <class T>
T* component(engine::Scene& scene, const std::string& objectName, const std::string& who) {
    engine::Object* o = scene.find(objectName);
    T* found = o ? o->getComponent<T>() : nullptr;
    if (!found) engine::Log::warning(who + ": the scene has no \"" + objectName + "\"; going on without it");
    return found;
}

}  // namespace SceneLookup
