// driving_run_bench: journey N of the generated driving scene, driven headless at full throttle for a stretch
// of game time with the frame loop, physics, the cab and the HUD's layout running as in `railcab --headless`.
// Prints the wall time, game seconds per wall second and the peak memory of the process.
//
//   driving_run_bench [--journey N] [--seconds S] [--assets DIR]     (defaults: 1, 400, the build's assets)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/driving/DrivingSession.h"
#include "engine/ui/Text.h"

namespace {

struct Args {
    int journey = 1;
    float seconds = 400;  // of game time
    std::string assets = RAILCAB_ASSETS;
};

bool parse(int argc, char** argv, Args& a) {
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--journey")) a.journey = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seconds")) a.seconds = float(std::atof(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--assets")) a.assets = argv[i + 1];
        else return false;
    }
    return argc % 2 == 1 && a.seconds > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args)) {
        std::fprintf(stderr, "usage: driving_run_bench [--journey N] [--seconds S] [--assets DIR]\n");
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point loadStart = Clock::now();
    bench::DrivingSession session(args.journey, args.assets);
    session.addStandardServices();
    if (!session.load()) return 1;
    engine::Runtime& rt = session.runtime;
    const float frame = 1.0f / 60;  // s, railcab's headless frame time
    rt.frame(frame);                // start-ups
    const double loadSeconds = std::chrono::duration<double>(Clock::now() - loadStart).count();
    session.fullThrottle();
    const engine::Vec3 from = session.enginePosition();

    const long frames = long(args.seconds / frame + 0.5f);
    const Clock::time_point start = Clock::now();
    for (long i = 0; i < frames; ++i) rt.frame(frame);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();

    SpeedController& cab = *session.controller;
    const float travelled = glm::distance(session.enginePosition(), from);
    std::printf("journey %d, full throttle (%.0f u/s), %.0f s of game time in %ld frames\n", args.journey,
                cab._mySpeedSlider->maxValue, args.seconds, frames);
    std::printf("  scene load and start-up  %8.2f s\n", loadSeconds);
    std::printf("  wall time                %8.2f s\n", wall);
    std::printf("  game time / wall time    %8.1f x\n", args.seconds / wall);
    std::printf("  mean frame               %8.3f ms\n", 1000 * wall / double(frames));
    std::printf("  peak memory (max RSS)    %8.1f MB\n", bench::peakMegabytes());
    std::printf("  end speed                %8.2f u/s (shown \"%s\"), %.0f u travelled\n",
                cab._engineRigidbody->speed(), cab._speed->text.c_str(), travelled);
    return 0;
}
