/*
 * Each toggle reads the group's own active state, flips it and copies the result to the check
 * mark, which realigns a mismatched pair.
 */
#include "game/presentation/ShowCrops.h"

#include "engine/core/Runtime.h"

void ShowCrops::toggle(const engine::Ref<engine::Object>& group, const engine::Ref<engine::Object>& check) {
    if (!group) return;
    const bool show = !group->activeSelf();
    group->setActive(show);
    if (check) check->setActive(show);
}

void ShowCrops::Restart() { engine::Runtime::current().loadScene(0); }
