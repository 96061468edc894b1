#pragma once
// The track yard ("track-yard"): a demonstration of the track system's small behaviours at work, watched from a
// fixed camera.
//
// - a loop whose straight is a station: its cart is caught, stopped, held for five seconds and sent off, each
//   phase logged ("Yard station: cart arriving" ...);
// - two speed courses (a straight ending in a swinging piece, and an oval) driven by the first cart of the
//   scene from two sliders, with an emergency stop; the oval's slider starts at 6 u/s;
// - a freight siding whose three wagons stand frozen, and a drawbridge that swings across the gap beyond
//   them, both released when the loop's cart first leaves the station;
// - a line whose cart is pushed back by a push zone near its far end, and runs to and fro;
// - a lift between two levels that carries a cart up from a lower piece to an upper circuit, which brings it
//   down a ramp back to the lift; the lift logs its phases ("Travelling to 0", "Tracks aligned" ...);
// - a lever at the straight course's end whose tap swings that end between two stubs.
#include "engine/core/Scene.h"
#include "tools/scenegen/SceneKit.h"

namespace railcab::world {

void buildTrackYard(engine::Scene& scene, AssetSink& sink);

}  // namespace railcab::world
