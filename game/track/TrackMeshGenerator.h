#pragma once
// Builds a piece's visible rails, end caps and ties (also its collision mesh) from two source meshes.
//
// Rail source: a piece of rail one unit long along +Z, from z = -0.5 to +0.5. Triangles crossing z = 0 are
// the rail surface, stretched along the curve step by step (back half pinned to the previous pose, front half
// to the current one); triangles wholly on one side are end caps (-Z closes the start, +Z the end), drawn at
// free ends. Tie source: one tie centred on the origin, +Z along the track, +Y up; ties sit at the middles of
// equal stretches of the curve. Texture coordinates are copied, never stretched.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Mesh.h"
#include "game/track/TrackCurve.h"

namespace Oxbrin::Track {

class Track;

class TrackMeshGenerator {
public:
    struct Vertex {
        engine::Vec3 pos{0};
        engine::Vec3 normal{0};
        engine::Vec2 uv{0};
    };
    struct MiniMesh {
        std::vector<Vertex> verts;
        std::vector<int> tris;  // three per triangle, indexing verts
    };

    static constexpr int MaxTiesCount = 800;
    static constexpr int MaxRailSteps = 300;

    std::shared_ptr<engine::Mesh> sourceRailMesh;  // the rail source last split
    std::shared_ptr<engine::Mesh> tieMesh;
    std::optional<MiniMesh> railMesh;  // crossing part of the rail source; none without faces
    std::optional<MiniMesh> capMesh;   // one-sided part; none without faces

    // Keeps tieMesh; splits the rail source again only when it is a different mesh.
    void SetMeshes(std::shared_ptr<engine::Mesh> sourceRail, std::shared_ptr<engine::Mesh> tie);
    // Replaces the content of mesh with the piece's tie band, rails, caps and ties (local frame of the piece),
    // in that order: the first BandIndexCount indices are a flat strip in the ties' place that stands for
    // them far away, the next RailIndexCount the rails and caps. Throws ArgumentOutOfRange when the piece's
    // curve is a point.
    void GenerateMesh(engine::Mesh& mesh, Track& track);
    // Indices of the tie band of the last generated mesh (none without ties).
    std::uint32_t BandIndexCount() const { return bandIndexCount_; }
    // Indices of the rails and caps of the last generated mesh (after the band; the ties follow them).
    std::uint32_t RailIndexCount() const { return railIndexCount_; }
    // Step fractions of the rails: 0, 1/steps, ..., 1.
    std::vector<float> GetSteps(Track& track);
    // Rail steps for a curve length (u) and a resolution (steps per u): rounded half to even, in [1, 300].
    static int StepCount(float length, float resolution);
    // The fewest rail steps (1 to 300) that keep a rail `railOffset` u beside the centre line within
    // `maxError` u of the curve: 1 on a straight piece, more the more it bends or rolls. Scene builders set
    // a piece's resolution to this count over its length, so that meshes are as dense as their bend needs.
    static int StepsWithin(const TrackCurve& curve, float maxError, float railOffset);

private:
    struct Output;
    std::uint32_t railIndexCount_ = 0;
    std::uint32_t bandIndexCount_ = 0;
    void split(const engine::Mesh& source);
    void addRails(Output& out, Track& track);
    void addCaps(Output& out, Track& track);
    void addTies(Output& out, std::vector<std::uint32_t>& band, Track& track);
};

}  // namespace Oxbrin::Track
