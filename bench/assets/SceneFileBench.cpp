// How long reading and writing scene files and copying object trees take, by number of objects: a train is
// copied from its template when a journey starts, and a whole scene is read at every scene load.
#include <benchmark/benchmark.h>

#include "engine/assets/SceneFile.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/core/Serialization.h"

namespace {

using namespace engine;

// A behaviour with a typical mix of fields: numbers, a vector, a text, references into the tree.
class Part : public Behaviour {
public:
    float mass = 1;  // kg
    Vec3 offset{0};
    std::string label = "part";
    Ref<Object> next;
    std::vector<Ref<Object>> neighbours;
};

class NullAssets : public AssetResolver {
public:
    std::shared_ptr<Asset> load(const std::string& path, std::type_index, std::string& error) override {
        error = "no asset " + path;
        return nullptr;
    }
};

void registerPart() {
    TypeRegistry::instance()
        .type<Part>("Part")
        .field("mass", &Part::mass)
        .field("offset", &Part::offset)
        .field("label", &Part::label)
        .field("next", &Part::next)
        .field("neighbours", &Part::neighbours);
}

// `count` objects, ten children under each root, each child pointing at its neighbour.
void build(Scene& scene, int count) {
    Object* root = nullptr;
    Object* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 0) root = scene.createObject("Car");
        Object* o = i % 10 == 0 ? root : scene.createObject("Part", root);
        Part* p = o->addComponent<Part>();
        p->offset = {float(i), 0.5f, -1};
        p->next = previous;
        p->neighbours = {root, previous};
        previous = o;
    }
}

void BM_ReadScene(benchmark::State& state) {
    registerPart();
    Runtime runtime;
    build(runtime.resetScene(), int(state.range(0)));
    const std::string text = sceneText(runtime.activeScene());
    NullAssets assets;
    for (auto _ : state) {
        Scene scene(&runtime, "read", -1);
        readSceneText(scene, text, "bench.scene.json", assets);
        benchmark::DoNotOptimize(scene.roots().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ReadScene)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_WriteScene(benchmark::State& state) {
    registerPart();
    Runtime runtime;
    build(runtime.resetScene(), int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(sceneText(runtime.activeScene()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteScene)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_InstantiateTemplate(benchmark::State& state) {
    registerPart();
    Runtime runtime;
    Prefab prefab;
    Object* root = prefab.holder().createObject("Train");
    build(prefab.holder(), int(state.range(0)));
    for (Object* r : std::vector<Object*>(prefab.holder().roots()))
        if (r != root) r->setParent(root);
    Scene& scene = runtime.resetScene();
    for (auto _ : state) {
        Object* copy = scene.instantiate(prefab, {0, 0, 0}, math::identity());
        state.PauseTiming();
        scene.destroyImmediate(copy);
        runtime.frame(0);  // frees what was destroyed
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InstantiateTemplate)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
