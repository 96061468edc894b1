// driving_window_bench: journey N drawn in a 1280 × 720 window as `railcab --journey N` draws it (run it under
// xvfb-run on a machine without a display), driven at full throttle. Each frame advances the game by 1/60 s,
// so every run sees the same stretch of line whatever its speed; vsync and the frame limiter are off, so the
// wall time per frame is what drawing and simulating that frame costs.
//
// Prints the time from start to the first frame shown, the second frame (a stall there is what a player
// notices), frames per second with the slowest frames, the memory held along the way and the renderer's
// counts.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" driving_window_bench [--journey N] [--seconds S] [--quality Q]
//       [--screenshot FILE] [--assets DIR]     (defaults: 1, 60 s of game time, the renderer's own level)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "bench/driving/BenchWindow.h"
#include "bench/driving/DrivingSession.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point processStart = Clock::now();

struct Args {
    int journey = 1;
    float seconds = 60;  // of game time
    int quality = -1;    // the renderer's default
    std::string screenshot;
    std::string assets = RAILCAB_ASSETS;
};

bool parse(int argc, char** argv, Args& a) {
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--journey")) a.journey = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seconds")) a.seconds = float(std::atof(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--quality")) a.quality = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--screenshot")) a.screenshot = argv[i + 1];
        else if (!std::strcmp(argv[i], "--assets")) a.assets = argv[i + 1];
        else return false;
    }
    return argc % 2 == 1 && a.seconds > 0;
}

// s of CPU time used so far by the whole process (every driver thread too) or by the calling thread.
double cpuSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::size_t k = std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5));
    std::nth_element(values.begin(), values.begin() + long(k), values.end());
    return values[k];
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args)) {
        std::fprintf(stderr,
                     "usage: driving_window_bench [--journey N] [--seconds S] [--quality Q] [--screenshot FILE] "
                     "[--assets DIR]\n");
        return 2;
    }
    bench::DrivingSession session(args.journey, args.assets);
    engine::RenderService render;
    if (!bench::openGameWindow(render, args.quality, "driving_window_bench")) return 1;
    const double windowMemory = bench::residentMegabytes();
    render.addEventListener([&session](const SDL_Event& e) { session.input.handleEvent(e); });
    render.addOverlay(100, [&session](int w, int h) { session.ui.drawOverlay(w, h); });
    session.addService(render);
    session.addStandardServices();
    if (!session.load()) return 1;
    const double loadedMemory = bench::residentMegabytes();

    engine::Runtime& rt = session.runtime;
    const float frame = 1.0f / 60;  // s of game time per frame
    rt.frame(frame);
    glFinish();
    const double firstFrame = since(processStart);
    const double firstFrameMemory = bench::residentMegabytes();
    Clock::time_point t = Clock::now();
    rt.frame(frame);
    glFinish();
    const double secondFrame = since(t);
    session.fullThrottle();
    const engine::Vec3 from = session.enginePosition();

    const long frames = long(args.seconds / frame + 0.5f);
    std::vector<double> times;  // ms
    times.reserve(std::size_t(frames));
    double resident[4] = {};
    const Clock::time_point start = Clock::now();
    const double processCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID), mainCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    for (long i = 0; i < frames; ++i) {
        t = Clock::now();
        if (i + 1 == frames && !args.screenshot.empty()) render.requestScreenshot(args.screenshot);
        rt.frame(frame);
        times.push_back(1000 * since(t));
        if ((i + 1) % ((frames + 3) / 4) == 0 || i + 1 == frames)
            resident[std::min<long>(3, (i + 1) * 4 / (frames + 1))] = bench::residentMegabytes();
    }
    const double wall = since(start);
    const double processCpuMs = 1000 * (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processCpu) / double(frames);
    const double mainCpuMs = 1000 * (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainCpu) / double(frames);

    const engine::RenderStats& stats = render.stats();
    std::printf("journey %d in a %d x %d window, %s, quality %d, %.0f s of game time in %ld frames, %.0f u driven\n",
                args.journey, render.drawableWidth(), render.drawableHeight(),
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), render.qualityLevel(), args.seconds, frames,
                glm::distance(session.enginePosition(), from));
    std::printf("  first frame shown        %8.3f s after start\n", firstFrame);
    std::printf("  second frame             %8.1f ms\n", 1000 * secondFrame);
    std::printf("  frames per second        %8.1f (mean over the drive)\n", double(frames) / wall);
    std::printf("  frame time               %8.1f ms median, %.1f ms 95th percentile, %.1f ms slowest\n",
                percentile(times, 0.5), percentile(times, 0.95), *std::max_element(times.begin(), times.end()));
    // What the frame costs whatever else the machine runs: the driver's threads wait for cores on a busy machine.
    std::printf("  CPU per frame            %8.1f ms in all threads, %.1f ms in the main thread\n", processCpuMs,
                mainCpuMs);
    std::printf("  memory held              %8.1f MB with the window open, %.1f with the scene loaded, %.1f after the "
                "first frame\n", windowMemory, loadedMemory, firstFrameMemory);
    std::printf("                           %8.1f MB after a quarter, %.1f, %.1f, %.1f at the end\n", resident[0],
                resident[1], resident[2], resident[3]);
    std::printf("  peak memory (max RSS)    %8.1f MB\n", bench::peakMegabytes());
    std::printf("  last frame               %8d triangles, %d draws, %d shadow draws, %d renderers seen, %d culled\n",
                stats.triangles, stats.drawCalls, stats.shadowDrawCalls, stats.visibleRenderers,
                stats.culledRenderers);
    return 0;
}
