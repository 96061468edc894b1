/*
 * Builds the vertices and indices of one track piece from a rail source mesh and a tie mesh.
 * SetMeshes first divides the rail source, triangle by triangle, into a part that crosses z = 0
 * and a part on one side of it. GenerateMesh then repeats the crossing part along the curve, sets
 * the one-sided part at free ends and places ties at even spacing. The stages append to one shared
 * Output, so each offsets its indices by the vertices already there. Their order fixes the index
 * ranges that the two stored counts describe.
 */
#include "game/track/TrackMeshGenerator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/track/ListExtensions.h"
#include "game/track/Track.h"

namespace Oxbrin::Track {

using engine::Vec2;
using engine::Vec3;

// The three vertex lists grow together through add, so one index addresses the same vertex in each
// of them.
struct TrackMeshGenerator::Output {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;

    void reserve(std::size_t vertices, std::size_t indexCount) {
        ListExtensions::EnsureSpace(positions, vertices);
        ListExtensions::EnsureSpace(normals, vertices);
        ListExtensions::EnsureSpace(uvs, vertices);
        ListExtensions::EnsureSpace(indices, indexCount);
    }
    // The normal takes the rotation alone, since moving a direction by the pose's position would
    // bend it.
    void add(const SimpleTransform& pose, const Vec3& p, const Vec3& n, const Vec2& uv) {
        positions.push_back(pose * p);
        normals.push_back(pose.rotation * n);
        uvs.push_back(uv);
    }
};

namespace {

// Appends triangles of the source to a part, mapping each source vertex to the part's own copy once.
class PartBuilder {
public:
    explicit PartBuilder(const engine::Mesh& source) : source_(source) {}
    void addTriangle(const std::uint32_t* tri) {
        for (int k = 0; k < 3; ++k) part_.tris.push_back(map(tri[k]));
    }
    std::optional<TrackMeshGenerator::MiniMesh> take() {
        // No triangles added means no part at all. Otherwise the part is moved out, so a builder
        // is good for one take.
        if (part_.verts.empty()) return std::nullopt;
        return std::move(part_);
    }

private:
    int map(std::uint32_t sourceIndex) {
        // The size before the push is the number the new vertex will get; a source index seen
        // before keeps its old number. Source indices 7, 9, 7 become 0, 1, 0.
        auto [it, fresh] = index_.try_emplace(sourceIndex, int(part_.verts.size()));
        if (fresh) {
            TrackMeshGenerator::Vertex v;
            v.pos = source_.positions[sourceIndex];
            // A source with fewer normals or texture coordinates than positions leaves the zero
            // defaults of Vertex.
            if (sourceIndex < source_.normals.size()) v.normal = source_.normals[sourceIndex];
            if (sourceIndex < source_.uvs.size()) v.uv = source_.uvs[sourceIndex];
            part_.verts.push_back(v);
        }
        return it->second;
    }
    const engine::Mesh& source_;
    TrackMeshGenerator::MiniMesh part_;
    std::unordered_map<std::uint32_t, int> index_;
};

}  // namespace

void TrackMeshGenerator::SetMeshes(std::shared_ptr<engine::Mesh> sourceRail, std::shared_ptr<engine::Mesh> tie) {
    tieMesh = std::move(tie);
    // Compared by pointer, so an unchanged source keeps its parts, while a null one falls through
    // and clears both.
    if (sourceRail == sourceRailMesh) return;
    sourceRailMesh = std::move(sourceRail);
    railMesh.reset();
    capMesh.reset();
    if (sourceRailMesh) split(*sourceRailMesh);
}

void TrackMeshGenerator::split(const engine::Mesh& source) {
    PartBuilder rails(source), caps(source);
    const auto& idx = source.indices;
    // Testing t + 2 drops an incomplete last triangle and copes with an empty list without
    // unsigned underflow.
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        // Counts the corners at z <= 0. Corners at -0.5, -0.5 and 0.5 give 2, a rail triangle;
        // three at 0.5 give 0, a cap.
        int behind = 0;
        for (int k = 0; k < 3; ++k)
            if (source.positions[idx[t + k]].z <= 0) ++behind;
        if (behind == 1 || behind == 2)
            rails.addTriangle(&idx[t]);
        else
            caps.addTriangle(&idx[t]);
    }
    railMesh = rails.take();
    capMesh = caps.take();
}

int TrackMeshGenerator::StepCount(float length, float resolution) {
    float steps = std::nearbyint(length * resolution);  // the default rounding mode rounds halves to even
    // Written as a negation so that NaN also ends up as one step, along with zero and negative
    // products.
    if (!(steps >= 1)) return 1;
    // The limit is applied before the cast, because converting a float too large for int is
    // undefined. A length of 10 at resolution 0.25 gives 2.5, hence 2 steps.
    return steps > MaxRailSteps ? MaxRailSteps : int(steps);
}

namespace {

// Largest distance between the rails as the curve carries them and as `steps` straight segments place them.
float stepError(const TrackCurve& curve, int steps, float railOffset) {
    constexpr int kProbes = 8;  // per step
    float worst = 0;
    SimpleTransform prev = curve.GetPointAt(0);
    for (int i = 1; i <= steps; ++i) {
        SimpleTransform cur = curve.GetPointAt(float(i) / float(steps));
        // In a bend the two rails follow different arcs, so both are measured and the worse one
        // counts.
        for (float side : {-railOffset, railOffset}) {
            Vec3 rail(side, 0, 0);
            Vec3 a = prev * rail, b = cur * rail;
            // Probes run from 1 to 7, as the step's two ends lie on the segment by construction.
            // For step 2 of 4, probe 4 samples the curve at (1 + 0.5) / 4 = 0.375.
            for (int k = 1; k < kProbes; ++k) {
                float f = (float(i - 1) + float(k) / kProbes) / float(steps);
                worst = std::max(worst, TrackCurve::DistanceFromSegment(curve.GetPointAt(f) * rail, a, b));
            }
        }
        prev = cur;
    }
    return worst;
}

}  // namespace

int TrackMeshGenerator::StepsWithin(const TrackCurve& curve, float maxError, float railOffset) {
    // The error shrinks with the square of the step count, so doubling finds the range and halving the count.
    int low = 0, high = 1;
    // From here on low is a count that failed (or 0) and high is one that passed or the limit.
    while (high < MaxRailSteps && stepError(curve, high, railOffset) > maxError) {
        low = high;
        high = std::min(MaxRailSteps, high * 2);
    }
    // If 11 steps are needed, doubling stops at low 8, high 16; then 12 passes, 10 fails, 11
    // passes, and 11 is returned. When even the limit misses the tolerance, low climbs to 299 and
    // the result is 300.
    while (high - low > 1) {
        int mid = (low + high) / 2;
        (stepError(curve, mid, railOffset) > maxError ? low : high) = mid;
    }
    return high;
}

std::vector<float> TrackMeshGenerator::GetSteps(Track& track) {
    int steps = StepCount(track.Length(), track.resolution);
    // One more fraction than steps, because both ends are included: 4 steps give 0, 0.25, 0.5,
    // 0.75 and 1.
    std::vector<float> fractions(std::size_t(steps) + 1);
    for (int i = 0; i <= steps; ++i) fractions[i] = float(i) / float(steps);
    return fractions;
}

void TrackMeshGenerator::addRails(Output& out, Track& track) {
    const MiniMesh& rail = *railMesh;
    std::vector<float> fractions = GetSteps(track);
    out.reserve((fractions.size() - 1) * rail.verts.size(), (fractions.size() - 1) * rail.tris.size());
    const TrackCurve& curve = track.Curve();
    SimpleTransform prev = curve.GetPointAt(fractions[0]);
    for (std::size_t i = 1; i < fractions.size(); ++i) {
        SimpleTransform cur = curve.GetPointAt(fractions[i]);
        // Each step gets its own copy of the rail vertices, so the part's indices are shifted by
        // the count before it.
        auto base = std::uint32_t(out.positions.size());
        for (const Vertex& v : rail.verts) {
            // The half-unit shift puts the source's end faces exactly on the poses: z = -0.5
            // becomes 0 at prev, z = 0.5 becomes 0 at cur. Neighbouring copies thus meet on a
            // shared pose without a gap.
            if (v.pos.z < 0)
                out.add(prev, Vec3(v.pos.x, v.pos.y, v.pos.z + 0.5f), v.normal, v.uv);
            else
                out.add(cur, Vec3(v.pos.x, v.pos.y, v.pos.z - 0.5f), v.normal, v.uv);
        }
        for (int t : rail.tris) out.indices.push_back(base + std::uint32_t(t));
        prev = cur;
    }
}

void TrackMeshGenerator::addCaps(Output& out, Track& track) {
    const MiniMesh& cap = *capMesh;
    bool startCap = !track.PrevTrack() || track.forceEndCaps;
    bool endCap = !track.NextTrack() || track.forceEndCaps;
    if (!startCap && !endCap) return;
    std::size_t missing = std::size_t(startCap) + std::size_t(endCap);
    // A capacity estimate that takes half of the cap geometry for each end; the lists still grow
    // if it falls short.
    out.reserve(cap.verts.size() / 2 * missing, cap.tris.size() / 2 * missing);

    // The start cap uses the piece's own origin without asking the curve, which relies on the
    // curve beginning there.
    const SimpleTransform startPose = SimpleTransform::identity;
    const SimpleTransform endPose = track.Curve().GetPointAt(1);
    for (std::size_t t = 0; t + 2 < cap.tris.size(); t += 3) {
        // One corner decides for the whole triangle, which relies on split keeping crossing
        // triangles out of this part.
        bool atStart = cap.verts[cap.tris[t]].pos.z < 0;
        if (atStart ? !startCap : !endCap) continue;
        const SimpleTransform& pose = atStart ? startPose : endPose;
        float offset = atStart ? 0.5f : -0.5f;
        for (int k = 0; k < 3; ++k) {
            const Vertex& v = cap.verts[cap.tris[t + k]];
            // The index is read before add, so it names the vertex about to be appended. Cap
            // corners are not shared between triangles.
            out.indices.push_back(std::uint32_t(out.positions.size()));
            out.add(pose, Vec3(v.pos.x, v.pos.y, v.pos.z + offset), v.normal, v.uv);
        }
    }
}

namespace {

// What the tie band needs of the tie mesh: its top, its extent across the line and along it, and the
// texture coordinate of its top face.
struct TieShape {
    float top = 0, left = 0, right = 0, depth = 0;
    Vec2 topUv{0};
};

TieShape tieShape(const engine::Mesh& tie) {
    // Infinite starting values let the first vertex set every bound. With no vertices they would
    // remain, so addTies returns before calling this for an empty tie.
    TieShape shape{-INFINITY, INFINITY, -INFINITY, 0, Vec2(0)};
    float front = INFINITY, back = -INFINITY;
    for (const Vec3& p : tie.positions) {
        shape.top = std::max(shape.top, p.y);
        shape.left = std::min(shape.left, p.x);
        shape.right = std::max(shape.right, p.x);
        front = std::min(front, p.z);
        back = std::max(back, p.z);
    }
    shape.depth = back - front;
    int topVertices = 0;
    for (std::size_t v = 0; v < tie.positions.size() && v < tie.uvs.size(); ++v) {
        // The small tolerance keeps top vertices that differ by rounding; their coordinates are
        // then averaged.
        if (tie.positions[v].y < shape.top - 1e-4f) continue;
        shape.topUv += tie.uvs[v];
        ++topVertices;
    }
    if (topVertices > 0) shape.topUv /= float(topVertices);
    return shape;
}

}  // namespace

void TrackMeshGenerator::addTies(Output& out, std::vector<std::uint32_t>& band, Track& track) {
    const engine::Mesh& tie = *tieMesh;
    float length = track.Length();
    // A zero or negative interval means no ties and avoids the division. Length 10 at interval 3
    // gives 3 ties.
    int n = track.tieInterval > 0 ? int(std::floor(length / track.tieInterval)) : 0;
    if (n > MaxTiesCount) n = MaxTiesCount;
    if (n <= 0 || tie.positions.empty()) return;
    out.reserve(std::size_t(n) * (tie.positions.size() + 2), std::size_t(n) * (tie.indices.size() + 6));

    // Spacing comes from the final count, not from tieInterval, so the ties still fill the whole
    // length: 10 / 3 is about 3.33.
    float spacing = length / float(n);
    // The band darkens the line as much as the ties do on average: as wide across as the ties times the
    // share of the line they cover, from one end of the piece to the other.
    const TieShape shape = tieShape(tie);
    // Ties 0.25 deep at spacing 1 cover a quarter, so a tie 2.6 wide gives a band 0.65 wide. Ties
    // deeper than the spacing count as full cover.
    const float coverage = std::clamp(shape.depth / spacing, 0.f, 1.f);
    const float middle = (shape.left + shape.right) / 2, halfWidth = (shape.right - shape.left) / 2 * coverage;
    const bool withBand = halfWidth > 0;  // ties without depth leave no shade to keep
    // Appends the left vertex first, then the right; joinBand depends on that order.
    auto addBandEdge = [&](const SimpleTransform& pose, float along) {
        for (float x : {middle - halfWidth, middle + halfWidth})
            out.add(pose, Vec3(x, shape.top, along), Vec3(0, 1, 0), shape.topUv);
    };
    std::uint32_t previousEdge = 0;  // index of the left vertex of the band's last edge
    // Must directly follow addBandEdge, since it takes the last two vertices as the new edge.
    auto joinBand = [&]() {
        const auto next = std::uint32_t(out.positions.size()) - 2;
        // Facing up: left, next left, next right; left, next right, right.
        for (std::uint32_t i : {previousEdge, next, next + 1, previousEdge, next + 1, previousEdge + 1}) band.push_back(i);
        previousEdge = next;
    };

    // Starting half a spacing in puts ties at the middles: length 10 with 4 ties gives 1.25, 3.75,
    // 6.25 and 8.75.
    TrackCurve::Intervals poses = track.Curve().GetIntervals(spacing / 2, spacing);
    for (int k = 0; k < n; ++k) {
        SimpleTransform pose;
        // If the curve yields fewer poses than counted, the ties and band already appended stay
        // and the rest are left out.
        if (!poses.next(pose)) {
            engine::Log::warning("Tie count didn't match up on " + track.object().name());
            return;
        }
        auto base = std::uint32_t(out.positions.size());
        for (std::size_t v = 0; v < tie.positions.size(); ++v)
            out.add(pose, tie.positions[v], v < tie.normals.size() ? tie.normals[v] : Vec3(0, 1, 0),
                    v < tie.uvs.size() ? tie.uvs[v] : Vec2(0));
        for (std::uint32_t i : tie.indices) out.indices.push_back(base + i);
        if (!withBand) continue;
        if (k == 0) {
            previousEdge = std::uint32_t(out.positions.size());
            addBandEdge(pose, -spacing / 2);
        }
        // Inner edges sit at the tie, while the first and last are pushed out half a spacing to
        // reach the piece's ends. Three ties make four edges and three quads; a single tie makes
        // one quad.
        addBandEdge(pose, k == n - 1 ? spacing / 2 : 0);
        joinBand();
    }
}

void TrackMeshGenerator::GenerateMesh(engine::Mesh& mesh, Track& track) {
    Output out;
    if (railMesh) addRails(out, track);
    if (capMesh && (!track.PrevTrack() || !track.NextTrack() || track.forceEndCaps)) addCaps(out, track);
    // Taken after the caps and before the ties, so it covers exactly the rails and caps.
    railIndexCount_ = std::uint32_t(out.indices.size());
    std::vector<std::uint32_t> band;
    if (tieMesh) addTies(out, band, track);
    bandIndexCount_ = std::uint32_t(band.size());
    // The target is first touched here, so an exception from an earlier stage leaves its geometry
    // as it was.
    mesh.clear();
    mesh.positions = std::move(out.positions);
    mesh.normals = std::move(out.normals);
    mesh.uvs = std::move(out.uvs);
    mesh.indices = std::move(band);
    // Band indices go first and need no shift, because they address the same vertex lists as the
    // rest.
    mesh.indices.insert(mesh.indices.end(), out.indices.begin(), out.indices.end());
    mesh.markChanged();
}

}  // namespace Oxbrin::Track
