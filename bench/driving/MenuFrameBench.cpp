// menu_frame_bench: how long a player waits for the menu. The engine and game are set up as `railcab` sets
// them up (with an in-memory preference store, so every run is a first start), a 1280 × 720 window is opened
// and the menu scene loaded and drawn once; the time from the process's start to that first frame shown is
// printed, split into the set-up with the window and its OpenGL context, the scene's load and the frame itself.
// Run it under SDL_VIDEODRIVER=offscreen (or xvfb-run) on a machine without a display.
//
//   menu_frame_bench [--quality Q] [--assets DIR]     (defaults: the renderer's own level, the build's assets)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/driving/BenchWindow.h"
#include "bench/driving/DrivingSession.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point processStart = Clock::now();

constexpr const char* kMenuScene = "menu";

struct Args {
    int quality = -1;  // the renderer's default
    std::string assets = RAILCAB_ASSETS;
};

bool parse(int argc, char** argv, Args& a) {
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--quality")) a.quality = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--assets")) a.assets = argv[i + 1];
        else return false;
    }
    return argc % 2 == 1;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args)) {
        std::fprintf(stderr, "usage: menu_frame_bench [--quality Q] [--assets DIR]\n");
        return 2;
    }
    bench::DrivingSession session(1, args.assets);
    engine::RenderService render;
    if (!bench::openGameWindow(render, args.quality, "menu_frame_bench")) return 1;
    render.addEventListener([&session](const SDL_Event& e) { session.input.handleEvent(e); });
    session.ui.attachTo(render, 100);  // the menu is UI: drawn over the cameras, as in the game
    session.addService(render);
    session.addStandardServices();
    const Clock::time_point opened = Clock::now();

    std::string error;
    if (!session.runtime.loadSceneNow(kMenuScene, error)) {
        std::fprintf(stderr, "menu_frame_bench: cannot load the menu: %s\n", error.c_str());
        return 1;
    }
    const Clock::time_point loaded = Clock::now();
    session.runtime.frame(1.0f / 60);
    glFinish();
    const Clock::time_point shown = Clock::now();

    std::printf("menu in a %d x %d window, %s, quality %d\n", render.drawableWidth(), render.drawableHeight(),
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), render.qualityLevel());
    std::printf("  first frame shown        %8.3f s after start: set-up and window %.3f s, scene load %.3f s, "
                "first frame %.3f s\n", seconds(shown - processStart), seconds(opened - processStart),
                seconds(loaded - opened), seconds(shown - loaded));
    std::printf("  peak memory (max RSS)    %8.1f MB\n", bench::peakMegabytes());
    return 0;
}
