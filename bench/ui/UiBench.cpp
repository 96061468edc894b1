// The UI pass for a cab HUD of about forty widgets: layout alone, layout plus draw-list build, and the
// per-frame input routing with a finger held on the throttle.
#include <benchmark/benchmark.h>

#include "bench/ui/SampleHud.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/UiService.h"

namespace {

using namespace engine;

struct HudWorld {
    Runtime runtime;
    UiService ui;
    bench::SampleHud* hud = nullptr;
    std::unique_ptr<bench::SampleHud> owned;
    HudWorld() {
        Log::setEcho(false);
        owned = std::make_unique<bench::SampleHud>(runtime.resetScene());
        hud = owned.get();
        ui.setScreenSize({1920, 1080});
    }
};

void UiLayoutPass(benchmark::State& state) {
    HudWorld w;
    for (auto _ : state) {
        w.ui.layout(w.runtime);
        benchmark::DoNotOptimize(w.ui.lastLayout().nodes().data());
    }
    state.counters["widgets"] = w.hud->widgets();
}
BENCHMARK(UiLayoutPass);

void UiLayoutAndDrawList(benchmark::State& state) {
    HudWorld w;
    int frame = 0;
    for (auto _ : state) {
        w.hud->speed->text = std::to_string(60 + frame++ % 40);  // a changing read-out, as in play
        benchmark::DoNotOptimize(w.ui.buildDrawData(w.runtime));
    }
    state.counters["widgets"] = w.hud->widgets();
}
BENCHMARK(UiLayoutAndDrawList);

void UiInputRouting(benchmark::State& state) {
    HudWorld w;
    Input::reset();
    Input::injectPointerDown({1920 - 130, 300});
    Input::beginFrame();
    for (auto _ : state) {
        Input::beginFrame();
        w.ui.beginFrame(w.runtime);
    }
    Input::reset();
}
BENCHMARK(UiInputRouting);

}  // namespace
