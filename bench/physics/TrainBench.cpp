// A train of ten heavy bodies, coupled to each other and each held on its line by a configurable joint, driven
// for 5000 physics steps; optionally with 500 static mesh colliders of 2000 triangles each along the line.
// Reports the mean wall time of one physics step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/Mesh.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::Vec3;

constexpr int kCars = 10;
constexpr int kSteps = 5000;
constexpr float kCarLength = 15;  // m
constexpr float kGap = 1;         // m between cars

// A strip of ground 4 m wide and `length` long, 2000 triangles, lightly wavy so that the tree is not flat.
std::shared_ptr<engine::Mesh> groundStrip(float length) {
    auto mesh = std::make_shared<engine::Mesh>();
    const int across = 10, along = 100;  // quads: 10 × 100 × 2 = 2000 triangles
    for (int j = 0; j <= along; ++j)
        for (int i = 0; i <= across; ++i)
            mesh->positions.push_back(Vec3(-2 + 4.0f * float(i) / across, 0.05f * float((i + j) % 3),
                                           length * float(j) / along));
    for (int j = 0; j < along; ++j)
        for (int i = 0; i < across; ++i) {
            std::uint32_t a = std::uint32_t(j * (across + 1) + i), b = a + 1, c = a + across + 1, d = c + 1;
            mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
        }
    mesh->markChanged();
    return mesh;
}

void buildTrain(engine::Scene& scene) {
    engine::Rigidbody* previous = nullptr;
    for (int i = 0; i < kCars; ++i) {
        engine::Object* car = scene.createObject("car" + std::to_string(i));
        car->setPosition(Vec3(0, 2, -float(i) * (kCarLength + kGap)));
        auto* body = car->addComponent<engine::Rigidbody>();
        body->setMass(20000);
        car->addComponent<engine::BoxCollider>()->setSize(Vec3(3, 3, kCarLength));
        auto* line = car->addComponent<engine::ConfigurableJoint>();
        line->setAllMotions(engine::JointMotion::Locked);
        line->zMotion = engine::JointMotion::Free;
        if (previous) {
            auto* coupling = car->addComponent<engine::ConfigurableJoint>();
            coupling->anchor = Vec3(0, 0, kCarLength / 2 + kGap / 2);
            coupling->xMotion = coupling->yMotion = coupling->zMotion = engine::JointMotion::Locked;
            coupling->setConnectedBody(previous);
        }
        previous = body;
    }
}

void placeGround(engine::Scene& scene) {
    const int pieces = 500;
    const float length = 40;  // m each, so the line runs 20 km
    for (int i = 0; i < pieces; ++i) {
        engine::Object* piece = scene.createObject("piece" + std::to_string(i));
        piece->setPosition(Vec3(0, 0, -200 + float(i) * length));
        piece->addComponent<engine::MeshCollider>()->setMesh(groundStrip(length));
    }
}

void trainSteps(benchmark::State& state, bool withGround) {
    double stepMicros = 0;
    double leadSpeed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Runtime runtime;
        engine::Scene& scene = runtime.resetScene();
        if (withGround) placeGround(scene);
        buildTrain(scene);
        auto& world = scene.system<engine::PhysicsWorld>();
        auto* lead = scene.find("car0")->getComponent<engine::Rigidbody>();
        world.fixedStep(0.02f);  // builds shapes, trees and joints outside the timing
        state.ResumeTiming();
        auto begin = std::chrono::steady_clock::now();
        for (int step = 0; step < kSteps; ++step) {
            lead->addForce(Vec3(0, 0, 400000));
            world.fixedStep(0.02f);
        }
        std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - begin;
        stepMicros += elapsed.count() / kSteps;
        state.PauseTiming();
        leadSpeed = lead->velocity().z;
        state.ResumeTiming();
    }
    state.counters["us_per_step"] = benchmark::Counter(stepMicros, benchmark::Counter::kAvgIterations);
    state.counters["lead_m_per_s"] = leadSpeed;  // 2 m/s² for 100 s: about 200 when the couplings hold
}

void BM_TrainOnLines(benchmark::State& state) { trainSteps(state, false); }
void BM_TrainOnLinesOver500Meshes(benchmark::State& state) { trainSteps(state, true); }

BENCHMARK(BM_TrainOnLines)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrainOnLinesOver500Meshes)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
