// railcab-soundgen: synthesises the game's sound set and speaks its station announcements (with espeak-ng)
// into an assets folder (the build tree's, when CMake runs it), with the manifest the scene generator reads.
//
//   railcab-soundgen --content DIR --out DIR
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/soundgen/SoundSet.h"

int main(int argc, char** argv) {
    std::string content, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--content")) content = argv[i + 1];
        else if (!std::strcmp(argv[i], "--out")) out = argv[i + 1];
        else content.clear(), out.clear(), i = argc;
    }
    if (content.empty() || out.empty() || argc % 2 == 0) {
        std::fprintf(stderr, "usage: railcab-soundgen --content DIR --out DIR\n");
        return 2;
    }
    std::string error;
    if (!soundgen::writeSoundSet(content, out, error)) {
        std::fprintf(stderr, "railcab-soundgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
