#pragma once
// Turns a described line into track objects: one object per track (the route object the driving controls
// walk), holding its pieces in order and the branches that leave it; the line's root hands the built-in rail
// and tie meshes to every piece. Free ends stop carts (EndStop).
#include <map>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/track/Track.h"
#include "tools/scenegen/PieceLayout.h"

namespace railcab::world {

struct BuiltTrack {
    engine::Object* object = nullptr;  // the route object
    std::vector<PiecePlan> plans;
    std::vector<Oxbrin::Track::Track*> pieces;  // same order as plans
};

struct BuiltLine {
    engine::Object* root = nullptr;
    std::map<std::string, BuiltTrack> tracks;    // by track name
    std::map<std::string, BuiltTrack> branches;  // by branch name
};

// Sets a piece's rail resolution to the steps its bend needs to keep the rails within a few millimetres of
// the curve: straight pieces get one step, curves as many as they need. Call after its end pose is set.
void fitMeshResolution(Oxbrin::Track::Track& piece);

BuiltLine buildLine(engine::Scene& scene, const LineGeometry& geometry, engine::Object* parent = nullptr);

}  // namespace railcab::world
