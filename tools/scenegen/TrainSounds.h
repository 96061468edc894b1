#pragma once
// The sounds that ride on trains: on every template car the rolling sound by speed (TrackCartSound), on a
// locomotive its running-sound source and its idle engine, and on the leading car of every other train the
// four-stage pass-by sound (CrossingSoundPlay).
#include <string>

#include "engine/core/Scene.h"
#include "tools/scenegen/SoundClips.h"

namespace railcab::world {

// `root` is a template built by TrainBuilder: a locomotive (tagged "player_engine", of `kind` "diesel" or
// "electric") or a coach set.
void addTrainSounds(engine::Object& root, const std::string& kind, const SoundClips& sounds);

// The pass-by sound on the leading car (the first cart among its siblings) of every train tagged "ai_train"
// or "general_ai_train" under `root` (every root of the scene when null).
void addPassBySounds(engine::Scene& scene, engine::Object* root, const SoundClips& sounds);

}  // namespace railcab::world
