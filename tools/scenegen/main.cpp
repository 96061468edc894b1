// railcab-scenegen: builds the built-in scenes, train templates and downloadable bundles from the sources in
// content/ and writes them into an assets folder (the build tree's, when CMake runs it).
//
//   railcab-scenegen --content DIR --out DIR [--sounds FILE] [--map FILE]
//
// --sounds names the sound set's manifest (made by railcab-soundgen) to wire the audio sources with; --map also
// draws the main line's map as a PNG (the picture in docs/world.md).
#include <cstdio>
#include <cstring>
#include <string>

#include "app/EngineSetup.h"
#include "engine/core/TypeRegistry.h"
#include "tools/scenegen/WorldOutput.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: railcab-scenegen --content DIR --out DIR [--sounds FILE] [--map FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string content, out, map, sounds;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--content")) content = argv[i + 1];
        else if (!std::strcmp(argv[i], "--out")) out = argv[i + 1];
        else if (!std::strcmp(argv[i], "--map")) map = argv[i + 1];
        else if (!std::strcmp(argv[i], "--sounds")) sounds = argv[i + 1];
        else return usage();
    }
    if (content.empty() || out.empty() || argc % 2 == 0) return usage();

    registerAllTypes(engine::TypeRegistry::instance());

    std::string error;
    if (!railcab::world::writeWorld(content, out, map, sounds, error)) {
        std::fprintf(stderr, "railcab-scenegen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
