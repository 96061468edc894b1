// Frame time of the headless renderer at 1280 × 720 with many mesh renderers.
//   layout 0: every renderer in view (a 100 × N/100 grid in front of the camera)
//   layout 1: renderers spread along a 16 km straight route, the camera at its start (culling at work)
// Times are per frame, with glFinish so that the GPU work (Mesa's llvmpipe threads) is inside the frame.
// Run: SDL_VIDEODRIVER=offscreen build/bench/render/render_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderService.h"

namespace {

using namespace engine;

void buildScene(Scene& scene, int count, int layout) {
    Object* cam = scene.createObject("Camera");
    cam->setPosition({0, 6, -10});
    cam->setEulerAngles({10, 0, 0});
    auto* camera = cam->addComponent<Camera>();
    camera->farClip = 1500;
    auto* sun = scene.createObject("Sun")->addComponent<Light>();
    sun->type = LightType::Directional;
    sun->object().setEulerAngles({45, 30, 0});
    auto cube = Primitives::cube(1);
    std::shared_ptr<Material> materials[4];
    for (int i = 0; i < 4; ++i) {
        materials[i] = std::make_shared<Material>();
        materials[i]->color = {0.3f + 0.15f * float(i), 0.5f, 0.7f - 0.1f * float(i), 1};
    }
    for (int i = 0; i < count; ++i) {
        Object* o = scene.createObject("Box");
        if (layout == 0)
            o->setPosition({float(i % 100) * 1.6f - 80, 0.5f, 10 + float(i / 100) * 1.6f});
        else
            o->setPosition({float(i % 2) * 12 - 6, 0.5f, float(i) * 16000.f / float(count)});
        o->addComponent<MeshFilter>()->mesh = cube;
        o->addComponent<MeshRenderer>()->setMaterial(materials[i % 4]);
    }
}

void BM_Frame(benchmark::State& state) {
    Log::setEcho(false);
    int count = int(state.range(0)), layout = int(state.range(1)), quality = int(state.range(2));
    int samples = int(state.range(3));
    Runtime rt;
    RenderService render;
    WindowSettings settings;
    settings.headless = true;
    settings.width = 1280;
    settings.height = 720;
    settings.qualityLevel = quality;
    settings.antialiasing = samples;
    std::string error;
    if (!render.open(settings, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rt.addService(&render);
    buildScene(rt.resetScene(), count, layout);
    rt.frame(1.f / 60.f);  // uploads
    glFinish();
    for (auto _ : state) {
        rt.frame(1.f / 60.f);
        glFinish();
    }
    state.counters["draws"] = render.stats().drawCalls;
    state.counters["culled"] = render.stats().culledRenderers;
    state.counters["shadowDraws"] = render.stats().shadowDrawCalls;
    rt.removeService(&render);
}

BENCHMARK(BM_Frame)
    ->ArgNames({"renderers", "layout", "quality", "msaa"})
    ->Args({1000, 0, 2, 0})
    ->Args({10000, 0, 2, 0})
    ->Args({1000, 1, 2, 0})
    ->Args({10000, 1, 2, 0})
    ->Args({10000, 1, 2, 4})
    ->Args({10000, 0, 0, 0})
    ->Args({10000, 1, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
