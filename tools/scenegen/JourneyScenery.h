#pragma once
// The per-journey scenery of a line's level: the layout groups' folders (speed signs, signals with their
// crossing trains, switches, the other track's trains and their start points, blocks) as the group-indexed
// lists of the scene's ObjectHideAndShow, which switches on the selected journey's group at level start. Each
// listed folder is written switched off, so only what its journey needs runs.
#include "tools/scenegen/SceneKit.h"

namespace railcab::world {

// ObjectHideAndShow's group-indexed fields for `groups` (the side file's "groups": each with its "folders" by
// kind); the folders named there are found in `names` and switched off. A kind no group has is left out.
Json journeySceneryLists(const Json& groups, const ObjectRefs& names);

}  // namespace railcab::world
