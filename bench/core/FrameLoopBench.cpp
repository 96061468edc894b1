// Cost of the frame loop per hook call: 10 000 behaviours, each with physics-step, per-frame and after-frame
// hooks, and the same number of behaviours that opted out of every per-step hook.
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"

namespace {
class Busy : public engine::Behaviour {
public:
    int counter = 0;
    void fixedUpdate() override { ++counter; }
    void update() override { ++counter; }
    void lateUpdate() override { ++counter; }
};
class Idle : public engine::Behaviour {};

template <class B>
void runFrames(benchmark::State& state) {
    engine::Runtime rt;
    engine::Scene& scene = rt.resetScene();
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) scene.createObject("o")->addComponent<B>();
    rt.frame(0.02f);  // start-ups and the opt-out pass
    for (auto _ : state) rt.frame(0.02f);  // one physics step per frame: three hooks per behaviour
    state.counters["ns/hook"] = benchmark::Counter(double(state.iterations()) * count * 3,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameBusyBehaviours(benchmark::State& state) { runFrames<Busy>(state); }
void BM_FrameIdleBehaviours(benchmark::State& state) { runFrames<Idle>(state); }
}  // namespace

BENCHMARK(BM_FrameBusyBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameIdleBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);
