#include "tools/scenegen/LineBuilder.h"

#include <cstdio>

#include "engine/render/MeshFilter.h"
#include "game/track/TrackMeshGenerator.h"
#include "game/track/TrackSourceMeshes.h"
#include "tools/scenegen/SceneKit.h"

namespace railcab::world {
namespace {

using Oxbrin::Track::Track;

// u: how far the stepped rails may stray from the curve. Half a centimetre is below a pixel wherever the
// cab camera sees a rail, and gives a 1800 u curve a ring about every 8 u.
constexpr float kRailError = 0.005f;

std::string pieceName(const std::string& prefix, size_t i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " %04zu", i + 1);
    return prefix + buf;
}

BuiltTrack buildChain(engine::Scene& scene, engine::Object* parent, const std::string& name,
                      std::vector<PiecePlan> plans) {
    BuiltTrack built;
    built.object = place(scene, parent, name);
    built.plans = std::move(plans);
    for (size_t i = 0; i < built.plans.size(); ++i) {
        const PiecePlan& s = built.plans[i];
        engine::Object* o = place(scene, built.object, pieceName(name, i), s.position, s.rotation);
        o->addComponent<engine::MeshFilter>();
        Track* t = o->addComponent<Track>();
        t->endTransform = {s.endPosition, s.endRotation};
        t->curveStartStrength = s.strength;
        t->curveEndStrength = s.strength;
        t->outOfTrack = Track::EndOfLineBehavior::EndStop;
        fitMeshResolution(*t);
        built.pieces.push_back(t);
    }
    // Links are written as plain fields: the setters' collision bookkeeping belongs to the running scene.
    for (size_t i = 0; i + 1 < built.pieces.size(); ++i) {
        built.pieces[i]->_nextTrack = built.pieces[i + 1];
        built.pieces[i + 1]->_prevTrack = built.pieces[i];
    }
    return built;
}

}  // namespace

void fitMeshResolution(Track& piece) {
    Oxbrin::Track::TrackCurve curve(piece.curveType, piece.TrackEnd(), piece.curveStartStrength, piece.curveEndStrength);
    // The outer edge of the rail foot strays furthest.
    float railOffset = 0.5f * Oxbrin::Track::TrackSourceMeshes::kStandardGauge + 0.07f;
    int steps = Oxbrin::Track::TrackMeshGenerator::StepsWithin(curve, kRailError, railOffset);
    piece.resolution = float(steps) / curve.Length();
}

BuiltLine buildLine(engine::Scene& scene, const LineGeometry& geometry, engine::Object* parent) {
    const LineDef& line = geometry.line();
    BuiltLine built;
    built.root = place(scene, parent, line.name + " Line");
    built.root->addComponent<Oxbrin::Track::TrackSourceMeshes>();
    for (const TrackDef& t : line.tracks)
        built.tracks[t.name] = buildChain(scene, built.root, "Track " + t.name, trackPieces(geometry, t));
    for (const BranchDef& b : line.branches) {
        BuiltTrack& main = built.tracks.at(b.track);
        BuiltTrack branch = buildChain(scene, main.object, "Branch " + b.name, branchPieces(geometry, b));
        // The approach piece keeps the main line as its next piece; the switch relinks it at run time. A loop
        // runs back onto the track: its last piece leads on to the track's piece there, whose previous piece
        // stays the main line's (a switch for the journeys that come the other way).
        Track* approach = main.pieces[pieceAt(main.plans, b.at - 1e-6)];
        branch.pieces.front()->_prevTrack = approach;
        if (b.ends == BranchDef::End::Rejoin)
            branch.pieces.back()->_nextTrack = main.pieces[pieceAt(main.plans, geometry.rejoinChainage(b) + 1e-6)];
        built.branches[b.name] = std::move(branch);
    }
    return built;
}

}  // namespace railcab::world
