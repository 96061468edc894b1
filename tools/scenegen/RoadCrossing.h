#pragma once
// A level crossing of a described line (the `crossing` item): the road square across every track, with its
// half-barriers and flashing lamps, cars that come down both sides of the road as the train nears, wait at the
// barriers and drive on once it has passed, and the crossing zone in which a horn earns its reward.
//
// The road, barriers and traffic serve trains from either side. The zone (entry and exit volumes) has a
// direction, so each layout group whose journeys pass the crossing gets its own, in its scenery set, with the
// entry 250 u before the road and the exit 30 u beyond it as that group's trains run.
#include "engine/core/Scene.h"
#include "tools/scenegen/ItemBuilders.h"
#include "tools/scenegen/SoundClips.h"

namespace railcab::world {

// Distances along the line from the road, u.
constexpr float kCrossingEntryDistance = 250;  // where a zone opens, before the road
constexpr float kCrossingExitDistance = 30;    // where it closes and pays, beyond the road
constexpr float kCrossingApproach = 300;       // barriers down and cars released within this of the road

// The builder of the `crossing` item kind.
void buildRoadCrossing(ItemContext& c);

// What a line's level adds for its crossings: the reward notice on the HUD (`hud`: the gameplay panel) and the
// crossing bells.
void addRoadCrossingLevel(engine::Scene& scene, engine::Object* hud, const SoundClips& sounds);
// The bell at the road of every crossing zone of `scene` (a level, or the holder of a route's bundle).
void addCrossingBells(engine::Scene& scene, const SoundClips& sounds);

}  // namespace railcab::world
