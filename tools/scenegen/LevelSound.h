#pragma once
// The sound of a line's driving scene: the sound manager on "Sound Manager All Sources" with every source and
// clip list it plays, and the horn button on the cab's HUD. Any line scene calls them (the built-in driving
// scene and the downloaded route's scene alike); `line` names the route whose station announcements it gets.
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "tools/scenegen/SoundClips.h"

namespace railcab::world {

// Adds "Sound Manager All Sources" under `parent` (a root when null) and returns it. `dieselSlots` are the
// locomotive slots whose running sound is the diesel's.
engine::Object* addLevelSound(engine::Scene& scene, engine::Object* parent, const SoundClips& sounds,
                              const std::string& line, const std::vector<int>& dieselSlots);

// The horn button on the right edge of the cab's controls (`hud`: the gameplay panel), above the cab panel and
// the pantograph lamp (key H, controller A): held down, it sounds the horn of `soundManager` (the object
// addLevelSound made).
void addHornButton(engine::Scene& scene, engine::Object* hud, engine::Object* soundManager);

// What a line's level takes from the sound set.
struct LineSounds {
    SoundClips clips;
    std::string line;              // the route whose station announcements it gets
    std::vector<int> dieselSlots;  // locomotive slots that run on the diesel's sound
};

// The whole sound of a line's level: the sound manager among the scene's "Level Controllers", the horn button
// on `hud`, and the pass-by sound on every other train of the scene.
void addLineSound(engine::Scene& scene, const LineSounds& sounds, engine::Object* hud);

}  // namespace railcab::world
