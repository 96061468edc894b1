#pragma once
// Everything the tool writes, in one call: the scenes (menu, driving scene, downloaded-route scene) with
// their side files and assets, the built-in train templates, the downloadable bundles and the map picture.
#include <string>

namespace railcab::world {

// Reads the sources under `contentDir` and writes into the assets folder `outDir`. False with `error` set
// (naming the source file and line for a bad source). A non-empty `mapFile` also gets the main line's map.
// `soundManifest` is the sound set's manifest (railcab-soundgen's audio/manifest.json) whose clips the
// scenes and templates are wired with; empty: their audio sources get no clips.
bool writeWorld(const std::string& contentDir, const std::string& outDir, const std::string& mapFile,
                const std::string& soundManifest, std::string& error);

}  // namespace railcab::world
