// cache_child DATA_DIR BUNDLE_A BUNDLE_B: saves the two bundle files, in turn and without end, as the cached
// route, the way a download saves it. The cache test kills it at random moments.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/files/Files.h"
#include "game/content/BundleCache.h"

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    std::signal(SIGPIPE, SIG_IGN);  // nobody may be reading its lines
    engine::Files::setPersistentDataPath(argv[1]);
    std::string bodies[2];
    for (int i = 0; i < 2; ++i) {
        std::ifstream in(argv[2 + i], std::ios::binary);
        bodies[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (long n = 0;; ++n) {
        std::string error;
        if (!BundleCache::save(BundleCache::kRouteFolder, BundleCache::kRouteBundle, bodies[n % 2], error)) {
            std::fprintf(stderr, "cache_child: %s\n", error.c_str());
            return 1;
        }
        std::printf("saved\n");
        std::fflush(stdout);
    }
}
