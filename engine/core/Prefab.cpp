/*
 * Backs a prefab with a Scene that has no Runtime and cannot be started.
 */
#include "engine/core/Prefab.h"

namespace engine {

Prefab::Prefab() : holder_(std::make_unique<Scene>(nullptr, "template", -1, true)) {}

Object* Prefab::root() const {
    const auto& roots = holder_->roots();
    return roots.empty() ? nullptr : roots.front();
}

}  // namespace engine
