// autopilot_run_bench: the autopilot drives journey N of the generated driving scene headless, as
// `railcab --headless --journey N --autodrive` does, to the level's end. Prints game time / wall time, the
// peak memory, and per frame the time of the physics world's steps (with their contact callbacks), of the
// behaviours' physics-step hooks, and of the rest (per-frame hooks, routines, UI layout, audio, the loop).
//
//   autopilot_run_bench [--journey N] [--fps F] [--assets DIR]     (defaults: 5, 60, the build's assets)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/Autodrive.h"
#include "bench/driving/DrivingSession.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"

namespace {

using Clock = std::chrono::steady_clock;

// Marks in each physics step: its start, the end of the behaviours' hooks, the end of the world's step.
struct StepClock {
    Clock::time_point stepStart, hooksDone;
    double hooks = 0, physics = 0;  // s, summed
};
StepClock steps;

// First root of the scene: its hook runs before every other behaviour's.
class StepStartProbe : public engine::Behaviour {
public:
    void fixedUpdate() override { steps.stepStart = Clock::now(); }
};

// Last root: its hook runs after every other behaviour's.
class HooksDoneProbe : public engine::Behaviour {
public:
    void fixedUpdate() override {
        steps.hooksDone = Clock::now();
        steps.hooks += std::chrono::duration<double>(steps.hooksDone - steps.stepStart).count();
    }
};

// A scene system made after the physics world: its step follows the world's.
class PhysicsDoneProbe : public engine::SceneSystem {
public:
    explicit PhysicsDoneProbe(engine::Scene&) {}
    void fixedStep(float) override {
        steps.physics += std::chrono::duration<double>(Clock::now() - steps.hooksDone).count();
    }
};

struct Args {
    int journey = 5;
    float fps = 60;
    std::string assets = RAILCAB_ASSETS;
};

bool parse(int argc, char** argv, Args& a) {
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--journey")) a.journey = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--fps")) a.fps = float(std::atof(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--assets")) a.assets = argv[i + 1];
        else return false;
    }
    return argc % 2 == 1 && a.fps > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args)) {
        std::fprintf(stderr, "usage: autopilot_run_bench [--journey N] [--fps F] [--assets DIR]\n");
        return 2;
    }
    bench::DrivingSession session(args.journey, args.assets);
    session.addStandardServices();
    if (!session.load()) return 1;
    engine::Runtime& rt = session.runtime;
    engine::Scene& scene = rt.activeScene();
    Autodrive autodrive;
    std::string error;
    if (!autodrive.attach(rt, false, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    engine::Object* first = scene.createObject("Bench Step Start");
    first->addComponent<StepStartProbe>();
    first->setAsFirstSibling();
    scene.createObject("Bench Hooks Done")->addComponent<HooksDoneProbe>();
    scene.system<PhysicsDoneProbe>();

    const float frame = 1.0f / args.fps;
    const long cap = long(3600 * args.fps);  // frames: the autopilot ends any journey well before
    long frames = 0;
    const Clock::time_point start = Clock::now();
    while (!autodrive.finished() && frames < cap) {
        rt.frame(frame);
        ++frames;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double game = frames * double(frame);
    const double perFrame = 1000 * wall / double(frames);
    const double physics = 1000 * steps.physics / double(frames), hooks = 1000 * steps.hooks / double(frames);
    std::printf("%s\n", autodrive.summary(args.journey).c_str());
    std::printf("journey %d by the autopilot at %.0f frames/s: %.0f s of game time in %ld frames\n", args.journey,
                args.fps, game, frames);
    std::printf("  wall time                    %8.2f s\n", wall);
    std::printf("  game time / wall time        %8.1f x\n", game / wall);
    std::printf("  peak memory (max RSS)        %8.1f MB\n", bench::peakMegabytes());
    std::printf("  per frame                    %8.3f ms\n", perFrame);
    std::printf("    physics (world step)       %8.3f ms  %5.1f %%\n", physics, 100 * physics / perFrame);
    std::printf("    behaviours (step hooks)    %8.3f ms  %5.1f %%\n", hooks, 100 * hooks / perFrame);
    std::printf("    the rest                   %8.3f ms  %5.1f %%\n", perFrame - physics - hooks,
                100 * (perFrame - physics - hooks) / perFrame);
    return 0;
}
