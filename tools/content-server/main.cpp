// railcab-content-server: the content server the game downloads routes, locomotives and coach sets from.
// It answers the bundle requests and success callbacks and serves the bundle files named by a catalogue
// (Catalogue.h); docs/content-server.md tells how to run it and how to publish a bundle.
#include <pthread.h>
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "engine/assets/AssetDatabase.h"
#include "tools/content-server/ContentServer.h"

namespace {

const char* const kUsage = R"(usage: railcab-content-server [--host H] [--port N] [--catalogue FILE]
  --host H          address to listen on (default 127.0.0.1: this computer only)
  --port N          port to listen on; 0 takes a free one (default 8480)
  --catalogue FILE  the bundles to serve (default: server/catalogue.json beside the game's built-in assets)
  --help            show this text
Once listening it prints "listening on http://HOST:PORT", then one line per request.
)";

struct Options {
    std::string host = "127.0.0.1";
    int port = 8480;
    std::filesystem::path catalogue;
};

std::filesystem::path executable(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::absolute(argv0) : exe;
}

// The catalogue shipped with the game's assets: beside an installed game, or in the build tree this program
// was built in (build/tools/content-server/ -> build/assets).
std::filesystem::path defaultCatalogue(const char* argv0) {
    std::filesystem::path exe = executable(argv0);
    for (std::filesystem::path at = exe; at.has_relative_path(); at = at.parent_path()) {
        std::filesystem::path assets = engine::AssetDatabase::findBuiltInRoot(at);
        if (!assets.empty() && std::filesystem::exists(assets / "server/catalogue.json"))
            return assets / "server/catalogue.json";
    }
    return "catalogue.json";
}

// 0 to go on, otherwise the exit status (help: 0 after printing, bad options: 2).
int parse(int argc, char** argv, Options& o, bool& help) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help") {
            help = true;
            return 0;
        }
        if ((a == "--host" || a == "--port" || a == "--catalogue") && i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "--host") o.host = v;
            if (a == "--catalogue") o.catalogue = v;
            if (a == "--port") {
                auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), o.port);
                if (ec != std::errc() || end != v.data() + v.size() || o.port < 0 || o.port > 65535) {
                    std::cerr << "railcab-content-server: \"" << v << "\" is not a port\n" << kUsage;
                    return 2;
                }
            }
            continue;
        }
        std::cerr << "railcab-content-server: unknown option or missing value \"" << a << "\"\n" << kUsage;
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    bool help = false;
    if (int status = parse(argc, argv, o, help)) return status;
    if (help) {
        std::cout << kUsage;
        return 0;
    }
    if (o.catalogue.empty()) o.catalogue = defaultCatalogue(argv[0]);
    railcab::server::Catalogue catalogue;
    std::string error;
    if (!railcab::server::loadCatalogue(o.catalogue, catalogue, error)) {
        std::cerr << "railcab-content-server: " << error << "\n";
        return 1;
    }
    // Stop signals are taken by sigwait below, not by whichever server thread they would land on.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::size_t bundles = catalogue.entries.size();
    railcab::server::ContentServer server(std::move(catalogue), [](const std::string& line) {
        std::printf("railcab-content-server: %s\n", line.c_str());
        std::fflush(stdout);
    });
    if (!server.bind(o.host, o.port, error)) {
        std::cerr << "railcab-content-server: " << error << "\n";
        return 1;
    }
    std::printf("railcab-content-server: %zu bundles from %s\n", bundles, o.catalogue.c_str());
    std::printf("railcab-content-server: listening on %s\n", server.address().c_str());
    std::fflush(stdout);
    std::thread serving([&server] { server.run(); });
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    serving.join();
    std::printf("railcab-content-server: stopped\n");
    return 0;
}
