// Costs of the track system's hot paths: the nearest-fraction search and point evaluation a cart runs each
// physics step, a whole physics step of a cart riding a 500-piece line, and rebuilding a long piece's mesh.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"
#include "game/track/TrackCurve.h"
#include "game/track/TrackMeshGenerator.h"
#include "game/track/TrackSourceMeshes.h"

namespace {

using engine::Vec3;
using Oxbrin::Track::SimpleTransform;
using Oxbrin::Track::Track;
using Oxbrin::Track::TrackCurve;
namespace math = engine::math;

// Both curve benchmarks below use this one piece, which shifts sideways, climbs and turns between
// its ends, so neither measures a straight line.
TrackCurve curvedPiece() {
    return TrackCurve(TrackCurve::CurveType::HermiteV2, SimpleTransform(Vec3(6, 1, 18), math::euler(0, 40, 10)),
                      TrackCurve::sqrt2, TrackCurve::sqrt2);
}

void BM_GetFraction(benchmark::State& state) {
    TrackCurve curve = curvedPiece();
    std::vector<Vec3> probes;
    // Dividing by 63 puts the 64 probes at fractions 0 to 1 with both ends included. The fixed
    // offset moves each one off the curve, so the search gets points beside the line, not on it.
    for (int i = 0; i < 64; ++i) probes.push_back(curve.GetPointAt(float(i) / 63).position + Vec3(0.3f, 0.1f, 0));
    std::size_t k = 0;
    for (auto _ : state) {
        // Keeps the result in use; otherwise the compiler could drop the call being timed.
        benchmark::DoNotOptimize(curve.GetFraction(probes[k]));
        k = (k + 1) % probes.size();
    }
}
BENCHMARK(BM_GetFraction);

void BM_GetPointAt(benchmark::State& state) {
    TrackCurve curve = curvedPiece();
    float f = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.GetPointAt(f));
        // The test reads f before stepping it, so each sweep ends with one evaluation just past 1:
        // 73 steps of 0.0137 give about 1.0001, and the next call starts again at 0.
        f = f > 1 ? 0 : f + 0.0137f;
    }
}
BENCHMARK(BM_GetPointAt);

// One frame of 0.02 s holds one physics step: the cart's step plus the physics world's step.
void BM_CartStepOn500Pieces(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::Runtime rt;
    engine::Scene& scene = rt.resetScene("bench");
    std::vector<Track*> line;
    SimpleTransform pose = SimpleTransform::identity;
    for (int i = 0; i < 500; ++i) {
        engine::Object* o = scene.createObject("piece " + std::to_string(i));
        pose.ApplyTo(*o);
        Track* t = o->addComponent<Track>();
        // The turns alternate between -15 and 15 degrees, so the heading comes back after each
        // pair and the line weaves instead of curling round. The ends of a piece are about 10
        // units apart.
        t->endTransform = i % 2 ? SimpleTransform(Vec3(1.3f, 0, 9.9f), math::euler(0, 15, 0))
                                : SimpleTransform(Vec3(-1.3f, 0, 9.9f), math::euler(0, -15, 0));
        t->acceleration->targetSpeed = 10;
        t->acceleration->maxForce = 5000;
        if (!line.empty()) {
            line.back()->SetNextTrack(t);
            t->SetPrevTrack(line.back());
        }
        // The end transform is relative to its own piece, so multiplying it on the right gives the
        // pose where the next piece begins. This must follow ApplyTo, which needs the start pose.
        pose = pose * t->endTransform;
        line.push_back(t);
    }
    engine::Object* cart = scene.createObject("cart");
    cart->setPosition(Vec3(0, 0, 1));
    cart->addComponent<engine::Rigidbody>()->setMass(500);
    cart->addComponent<engine::BoxCollider>()->setSize(Vec3(2, 2, 5));
    auto* c = cart->addComponent<Oxbrin::Track::TrackCart>();
    c->_currentTrack = line.front();
    for (int i = 0; i < 100; ++i) rt.frame(0.02f);  // start-up and up to speed
    for (auto _ : state) rt.frame(0.02f);
    state.counters["piece"] = 0;
    // The counter also stays 0 when the cart is on none of these pieces, so 0 does not prove that
    // it is on the first one.
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == c->CurrentTrack()) state.counters["piece"] = double(i);
}
// The fixed count bounds the ride: 5000 frames of 0.02 s are 100 s, about 1000 units at the target
// speed of 10, or some 100 of the 500 pieces.
BENCHMARK(BM_CartStepOn500Pieces)->Unit(benchmark::kMicrosecond)->Iterations(5000);

void BM_MeshFor500UnitPiece(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::Runtime rt;
    engine::Scene& scene = rt.resetScene("bench");
    Track* t = scene.createObject("long")->addComponent<Track>();
    t->endTransform = SimpleTransform(Vec3(80, 0, 480), math::euler(0, 30, 0));
    Oxbrin::Track::TrackMeshGenerator generator;
    generator.SetMeshes(Oxbrin::Track::TrackSourceMeshes::Rail(1.5f), Oxbrin::Track::TrackSourceMeshes::Tie());
    engine::Mesh mesh;
    // Every pass rebuilds into the same mesh object, and the source meshes are made once, outside
    // the timing.
    for (auto _ : state) generator.GenerateMesh(mesh, *t);
    state.counters["vertices"] = double(mesh.vertexCount());
    state.counters["length"] = t->Length();
}
BENCHMARK(BM_MeshFor500UnitPiece)->Unit(benchmark::kMicrosecond);

}  // namespace
