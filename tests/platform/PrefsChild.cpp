// A second process for the preference store tests. Usage:
//   prefs_child FOLDER STEP...
// with steps `int KEY N`, `float KEY X` (X in any strtof form, hex floats keep it exact), `string KEY TEXT`,
// `frame` (end the frame) and `hang` (print "ready" and wait to be killed). On a normal exit the store is
// closed as the game closes it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/prefs/PreferenceStore.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: prefs_child FOLDER {int|float|string KEY VALUE | frame | hang}...\n");
    return 2;
}

[[noreturn]] void hang() {
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) pause();
}

// Applies a write step; false when `step` is not one.
bool write(engine::PreferenceStore& store, const std::string& step, const char* key, const char* value) {
    if (step == "int") store.setInt(key, std::atoi(value));
    else if (step == "float") store.setFloat(key, std::strtof(value, nullptr));
    else if (step == "string") store.setString(key, value);
    else return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    engine::PreferenceStore store;
    if (!store.open(argv[1])) return 1;
    for (int i = 2; i < argc; ++i) {
        std::string step = argv[i];
        if (step == "frame") {
            store.endFrame();
        } else if (step == "hang") {
            hang();
        } else if (i + 2 < argc && write(store, step, argv[i + 1], argv[i + 2])) {
            i += 2;
        } else {
            return usage();
        }
    }
    return 0;
}
