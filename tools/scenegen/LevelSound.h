#pragma once
// The sound of a line's driving scene: the sound manager on "Sound Manager All Sources" with every source and
// clip list it plays, and the horn button on the cab's HUD. Any line scene calls it (the built-in driving
// scene and the downloaded route's scene alike); `line` names the route whose station announcements it gets.
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "tools/scenegen/SoundClips.h"

namespace railcab::world {

// Adds "Sound Manager All Sources" under `parent` (a root when null). `dieselSlots` are the locomotive slots
// whose running sound is the diesel's. With a `hud`, the horn button goes on its right edge above the cab
// panel (key H, controller A), held down to sound the horn.
engine::Object* addLevelSound(engine::Scene& scene, engine::Object* parent, const SoundClips& sounds,
                              const std::string& line, const std::vector<int>& dieselSlots, engine::Object* hud);

}  // namespace railcab::world
