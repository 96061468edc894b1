/*
 * Checks how a track piece's rail, cap and tie sources become one mesh. Small hand-made sources
 * with known vertex counts let the tests find each part in the output by its position in the
 * vertex and index lists. The first tests need no scene and check the number of steps alone; the
 * next ones set sources on a generator and build into a mesh directly. The last two go through the
 * piece's UpdatePath instead, because they also check the detail levels that its renderer ends up
 * with.
 */
#include "game/track/TrackMeshGenerator.h"

#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "game/track/TrackSourceMeshes.h"
#include "tests/track/TrackFixture.h"

namespace track_test {
namespace {

using Oxbrin::Track::TrackMeshGenerator;
using Oxbrin::Track::TrackSourceMeshes;

// A rail source made of a crossing quad (the rail surface) and, optionally, one triangle per end cap.
std::shared_ptr<engine::Mesh> railSource(bool crossing, bool startCap, bool endCap) {
    auto m = std::make_shared<engine::Mesh>();
    // Adds three vertices of its own per triangle, taking each index from the vertex count before
    // the push, so caps can follow whatever is already in the mesh.
    auto tri = [&](Vec3 a, Vec3 b, Vec3 c) {
        for (const Vec3& p : {a, b, c}) {
            m->indices.push_back(std::uint32_t(m->positions.size()));
            m->positions.push_back(p);
            m->normals.push_back(Vec3(0, 1, 0));
            m->uvs.push_back(engine::Vec2(p.x, p.z + 0.5f));
        }
    };
    // Has to come before the caps: it assigns the lists as a whole and would wipe out triangles
    // added earlier. Vertices 0 and 3 lie at the back (z = -0.5), 1 and 2 at the front, so both
    // triangles cross z = 0.
    if (crossing) {
        m->positions = {{0, 0, -0.5f}, {0, 0, 0.5f}, {1, 0, 0.5f}, {1, 0, -0.5f}};
        m->normals.assign(4, Vec3(0, 1, 0));
        m->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        m->indices = {0, 1, 2, 0, 2, 3};
    }
    // A cap triangle lies wholly at one end of the source, so it never crosses z = 0. That is what
    // sets it apart from the rail faces.
    if (startCap) tri({0, 0, -0.5f}, {0, 1, -0.5f}, {1, 0, -0.5f});
    if (endCap) tri({0, 0, 0.5f}, {0, 1, 0.5f}, {1, 0, 0.5f});
    return m;
}

// A tie whose first vertex marks its centre.
std::shared_ptr<engine::Mesh> tieMarker() {
    auto m = std::make_shared<engine::Mesh>();
    // Three vertices per tie: the tests step through the output by threes to visit one tie at a
    // time.
    m->positions = {{0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}};
    m->normals.assign(3, Vec3(0, 1, 0));
    m->uvs.assign(3, engine::Vec2(0));
    m->indices = {0, 1, 2};
    return m;
}

TEST(TrackMeshGeneratorSteps, RoundedHalfToEvenAndClamped) {
    struct Case {
        float length, resolution;
        int steps;
    };
    // 10 x 0.23 gives 2.3, so 2 steps. 2.5 and 4.5 go down to 2 and 4 while 3.5 goes up to 4,
    // which rounding halves upwards would not give. Tiny lengths and a resolution of 0 still give
    // 1 step, and 500 is cut to 300.
    const Case cases[] = {
        {10, 1, 10}, {10, 0.23f, 2}, {0.2f, 1, 1}, {0.0001f, 1, 1}, {500, 1, 300}, {2.5f, 1, 2}, {3.5f, 1, 4}, {4.5f, 1, 4},
        {10, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrackMeshGenerator::StepCount(c.length, c.resolution), c.steps) << c.length << " x " << c.resolution;
}

// A piece bending by `degrees` over `length` u of arc, built as the scene generator builds one.
Oxbrin::Track::TrackCurve arc(float length, float degrees, float rollDegrees = 0) {
    // Takes bends from 0 degrees up. A bend of 0 has no radius, so each value below has its own
    // straight case to keep clear of a division by zero.
    float angle = degrees * engine::math::kDeg2Rad;
    float radius = angle > 0 ? length / angle : 0;
    Vec3 end = angle > 0 ? Vec3(radius * (1 - std::cos(angle)), 0, radius * std::sin(angle)) : Vec3(0, 0, length);
    // Times the chord 2R sin(a/2) this comes to 4R tan(a/4), the tangent length with which a cubic
    // Hermite curve passes through the middle of the arc. It is 2 for a half circle and tends to 1
    // as the bend vanishes, which matches the straight case.
    float strength = angle > 0 ? 2 * std::tan(angle / 4) / std::sin(angle / 2) : 1;
    return {Oxbrin::Track::TrackCurve::CurveType::HermiteV2, SimpleTransform(end, engine::math::euler(0, degrees, rollDegrees)),
            strength, strength};
}

TEST(TrackMeshGeneratorSteps, AsManyAsTheBendNeeds) {
    struct Case {
        const char* what;
        Oxbrin::Track::TrackCurve curve;
        int steps;  // by the sagitta of each step's chord, L^2 / (8 N^2 R) <= 0.005 on the outer rail
    };
    // Length over radius is the angle in radians, here turned into degrees. arc() divides the
    // length by that angle again and so gets back the radius of 1800 u.
    const float degreesOf25uAt1800 = 25.0f / 1800 / engine::math::kDeg2Rad;
    const float degreesOf25uAt500 = 25.0f / 500 / engine::math::kDeg2Rad;
    // For the 1800 u curve, 25^2 / (8 x 0.005 x 1800.82) is about 8.7, whose root 2.95 rounds up
    // to 3 steps. For 500 u it is about 31.2, with root 5.6, hence 6. A straight needs 1 step
    // however long it is.
    const Case cases[] = {
        {"straight 25 u", arc(25, 0), 1},
        {"straight 800 u", arc(800, 0), 1},
        {"25 u of an 1800 u curve", arc(25, degreesOf25uAt1800), 3},
        {"25 u of a 500 u curve", arc(25, degreesOf25uAt500), 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrackMeshGenerator::StepsWithin(c.curve, 0.005f, 0.82f), c.steps) << c.what;
    // A half circle of 20 u radius needs at least the 69 steps of a true arc; the Hermite curve runs unevenly
    // along its parameter and needs some more.
    int halfCircle = TrackMeshGenerator::StepsWithin(arc(62.83f, 180), 0.005f, 0.82f);
    EXPECT_GE(halfCircle, 69);
    EXPECT_LE(halfCircle, 90);
    // The rail 0.82 u off the centre winds around it as the piece rolls, so straight chords miss
    // it. At an offset of 0 there is nothing to wind.
    EXPECT_GT(TrackMeshGenerator::StepsWithin(arc(25, 0, 30), 0.005f, 0.82f), 1) << "a straight piece that rolls";
    EXPECT_EQ(TrackMeshGenerator::StepsWithin(arc(25, 0, 30), 0.005f, 0), 1) << "the centre line does not roll";
    // By the same formula this curve would want about 2800 steps, so the result is the upper
    // limit.
    EXPECT_EQ(TrackMeshGenerator::StepsWithin(arc(2000, 180), 0.0001f, 0.82f), TrackMeshGenerator::MaxRailSteps);
}

using MeshGeneration = TrackFixture;

TEST_F(MeshGeneration, StepFractionsOfAPiece) {
    struct Case {
        float length, resolution;
        std::size_t fractions;
    };
    // One fraction more than there are steps, since both ends count: 10 steps have 11 fractions,
    // and the limit of 300 steps gives 301.
    for (const Case& c : {Case{10, 1, 11}, Case{10, 0.23f, 3}, Case{0.3f, 1, 2}, Case{500, 1, 301}}) {
        Track* t = piece("p", Vec3(0), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, c.length), Quat(1, 0, 0, 0)));
        t->resolution = c.resolution;
        TrackMeshGenerator gen;
        std::vector<float> f = gen.GetSteps(*t);
        ASSERT_EQ(f.size(), c.fractions) << c.length;
        // Compared exactly: the steps must reach both ends of the piece, with no rounding left
        // over.
        EXPECT_EQ(f.front(), 0);
        EXPECT_EQ(f.back(), 1);
    }
}

TEST_F(MeshGeneration, RailSegmentsPinHalvesToNeighbouringPoses) {
    Track* t = piece("p", Vec3(0), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 10), Quat(1, 0, 0, 0)));
    // With a neighbour on both sides the piece has no free end, so only rail segments are in
    // question.
    t->SetPrevTrack(piece("before"));
    t->SetNextTrack(piece("after"));
    TrackMeshGenerator gen;
    gen.SetMeshes(railSource(true, false, false), nullptr);
    engine::Mesh out;
    gen.GenerateMesh(out, *t);
    ASSERT_EQ(out.vertexCount(), 40u);  // 10 segments of the 4-vertex quad
    ASSERT_EQ(out.indices.size(), 60u);
    // Segment s owns vertices 4s to 4s + 3. Source vertex 0, from the back half, must sit at the
    // curve point s/10 and vertex 1, from the front half, at (s + 1)/10: for segment 3 these are
    // 0.3 and 0.4. Adjoining segments thus meet without sharing vertices, which is what lets the
    // texture start again in each one.
    for (std::size_t s = 0; s < 10; ++s) {
        float back = t->Curve().GetPointAt(float(s) / 10).position.z;
        float front = t->Curve().GetPointAt(float(s + 1) / 10).position.z;
        EXPECT_NEAR(out.positions[s * 4 + 0].z, back, 1e-4f);
        EXPECT_NEAR(out.positions[s * 4 + 1].z, front, 1e-4f);
        EXPECT_EQ(out.uvs[s * 4 + 1], engine::Vec2(0, 1)) << "coordinates repeat, never stretch";
        EXPECT_EQ(out.indices[s * 6], s * 4);
    }
}

std::vector<float> tieCentres(Track& t) {
    TrackMeshGenerator gen;
    // Without a rail source the output holds ties alone, so every third vertex from the first is a
    // tie's centre.
    gen.SetMeshes(nullptr, tieMarker());
    engine::Mesh out;
    gen.GenerateMesh(out, t);
    std::vector<float> z;
    for (std::size_t v = 0; v < out.vertexCount(); v += 3) z.push_back(out.positions[v].z);
    return z;
}

TEST_F(MeshGeneration, TiesSitAtTheMiddlesOfEqualStretches) {
    struct Case {
        float interval;
        std::vector<float> expected;  // u from the start
    };
    // On 10 u an interval of 4 gives 2 ties, so the stretches are 5 u long with middles at 2.5 and
    // 7.5. The interval sets the number of ties, not their exact spacing. An interval longer than
    // the piece by this much, or one of 0 or below, gives no ties.
    const Case cases[] = {{4, {2.5f, 7.5f}}, {3, {1.6667f, 5, 8.3333f}}, {0, {}}, {-1, {}}, {20, {}}};
    for (const Case& c : cases) {
        Track* t = piece("p", Vec3(0), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 10), Quat(1, 0, 0, 0)));
        t->tieInterval = c.interval;
        std::vector<float> z = tieCentres(*t);
        // Must stop the test on a mismatch, as the loop below indexes both lists by the same
        // count.
        ASSERT_EQ(z.size(), c.expected.size()) << "interval " << c.interval;
        for (std::size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(z[i], c.expected[i], 0.06f) << "interval " << c.interval;
    }
}

TEST_F(MeshGeneration, CapsOnlyAtFreeEnds) {
    struct Case {
        const char* what;
        bool prev, next, force;
        int startCaps, endCaps;
    };
    const Case cases[] = {
        {"both neighbours", true, true, false, 0, 0},
        {"only a next piece", false, true, false, 1, 0},
        {"only a previous piece", true, false, false, 0, 1},
        {"free piece", false, false, false, 1, 1},
        {"forced caps", true, true, true, 1, 1},
    };
    for (const Case& c : cases) {
        Track* t = piece(c.what);
        if (c.prev) t->SetPrevTrack(piece("before"));
        if (c.next) t->SetNextTrack(piece("after"));
        t->forceEndCaps = c.force;
        t->resolution = 1;
        TrackMeshGenerator gen;
        gen.SetMeshes(railSource(true, true, true), nullptr);
        ASSERT_TRUE(gen.railMesh && gen.capMesh);
        engine::Mesh out;
        gen.GenerateMesh(out, *t);
        // The default piece is 5 u long, so at resolution 1 it has 5 segments of 4 vertices.
        // Whatever follows these 20 vertices belongs to caps.
        std::size_t railVerts = 5 * 4;
        ASSERT_EQ(out.vertexCount(), railVerts + 3u * (c.startCaps + c.endCaps)) << c.what;
        int starts = 0, ends = 0;
        // Each cap has 3 vertices at one z, so its first vertex tells which end it closes: 0 for
        // the start, 5 for the end.
        for (std::size_t v = railVerts; v < out.vertexCount(); v += 3) {
            if (std::fabs(out.positions[v].z) < 1e-4f) ++starts;
            if (std::fabs(out.positions[v].z - 5) < 1e-4f) ++ends;
        }
        EXPECT_EQ(starts, c.startCaps) << c.what;
        EXPECT_EQ(ends, c.endCaps) << c.what;
        // The cap source counts its vertices from 0, so its indices must be shifted past the
        // rails. Without caps the check still holds, as the quad's last index is its last vertex.
        EXPECT_EQ(out.indices.back(), out.vertexCount() - 1) << "cap indices follow the rail vertices";
    }
}

TEST_F(MeshGeneration, SplittingTheRailSource) {
    Track* t = piece("free");
    t->tieInterval = 2;  // 2 ties on 5 u
    TrackMeshGenerator gen;
    gen.SetMeshes(railSource(true, false, false), tieMarker());
    EXPECT_TRUE(gen.railMesh.has_value());
    EXPECT_FALSE(gen.capMesh.has_value()) << "every face crosses z = 0";

    // Uses the same generator again: the rail part kept from the first source must be gone, not
    // left beside the new caps.
    gen.SetMeshes(railSource(false, true, true), tieMarker());
    EXPECT_FALSE(gen.railMesh.has_value()) << "no face crosses z = 0";
    ASSERT_TRUE(gen.capMesh.has_value());
    engine::Mesh out;
    gen.GenerateMesh(out, *t);
    EXPECT_EQ(out.vertexCount(), 6u + 2 * 3u) << "two caps and two ties, no rails";

    // The output still holds the 12 vertices of the build before, so this also shows that
    // generating empties the mesh it is given, even when there is nothing to put in.
    gen.SetMeshes(nullptr, nullptr);
    gen.GenerateMesh(out, *t);
    EXPECT_EQ(out.vertexCount(), 0u);
    EXPECT_TRUE(out.indices.empty());
}

TEST_F(MeshGeneration, BuiltInSourcesSplitIntoRailsAndCaps) {
    auto rail = TrackSourceMeshes::Rail(1.5f);
    TrackMeshGenerator gen;
    gen.SetMeshes(rail, TrackSourceMeshes::Tie());
    ASSERT_TRUE(gen.railMesh && gen.capMesh);
    // The last factor of 3 is for the corners of each triangle, as the list holds one entry per
    // corner.
    EXPECT_EQ(gen.railMesh->tris.size(), 2u * 3 * 4 * 2 * 3);  // 2 rails x 3 bars x 4 sides x 2 triangles
    EXPECT_EQ(gen.capMesh->tris.size(), 2u * 3 * 2 * 2 * 3);   // 2 rails x 3 bars x 2 ends x 2 triangles
    // Half the 1.5 u between the rails plus 0.07 u makes 0.82 u, the offset of the outer rail used
    // in the step tests above.
    for (const auto& v : gen.railMesh->verts) EXPECT_LE(std::fabs(v.pos.x), 0.75f + 0.07f + 1e-5f);

    // A bent piece, so that the checks cover segments and ties that are turned and not merely
    // moved along z.
    Track* t = piece("shown", Vec3(0), Quat(1, 0, 0, 0), SimpleTransform(Vec3(10, 0, 20), engine::math::euler(0, 60, 0)));
    engine::Mesh out;
    gen.GenerateMesh(out, *t);
    EXPECT_GT(out.vertexCount(), 0u);
    EXPECT_EQ(out.normals.size(), out.vertexCount());
    EXPECT_EQ(out.uvs.size(), out.vertexCount());
    for (std::uint32_t i : out.indices) ASSERT_LT(i, out.vertexCount());
}

// Far away a piece is drawn from the first stretch of its indices alone: that stretch must hold every rail and
// cap triangle and no tie, and the piece's renderer must switch to it.
TEST_F(MeshGeneration, RailsAndCapsComeFirstAndTheFarLevelLeavesOutTheTies) {
    struct Case {
        const char* what;
        bool caps, ties;
    };
    const Case cases[] = {{"rails, caps and ties", true, true}, {"rails and ties", false, true}, {"no ties", true, false}};
    for (const Case& c : cases) {
        Track* t = piece(c.what);
        t->tieInterval = 2;
        t->resolution = 1;
        t->railMesh = railSource(true, c.caps, c.caps);
        t->tieMesh = c.ties ? tieMarker() : nullptr;
        // The renderer has to be on the object before UpdatePath runs, as its detail levels are
        // read straight afterwards.
        auto* renderer = t->object().addComponent<engine::MeshRenderer>();
        t->UpdatePath();
        const engine::Mesh& mesh = *t->generatedMesh;
        const std::uint32_t rails = t->meshGenerator->RailIndexCount();
        // 5 segments of 2 triangles, one triangle for each of the 2 caps, and one for each of the
        // 2 ties that an interval of 2 gives on 5 u. The full case has 12 rail and cap triangles,
        // 36 indices, before its first tie.
        const std::size_t railTriangles = 5 * 2 + (c.caps ? 2 : 0), tieTriangles = c.ties ? 2 : 0;
        EXPECT_EQ(rails, railTriangles * 3) << c.what;
        EXPECT_EQ(mesh.indices.size(), (railTriangles + tieTriangles) * 3) << c.what;
        // Tie vertices come after the 20 of the rails and the 6 of the caps, so a smaller index
        // here would mean a rail or cap triangle that is lost far away.
        for (std::size_t i = rails; i < mesh.indices.size(); ++i)
            EXPECT_GE(mesh.indices[i], 5 * 4 + (c.caps ? 6 : 0)) << c.what << ": index " << i << " is no tie's";
        if (!c.ties) {
            EXPECT_TRUE(renderer->lods.empty()) << c.what << ": nothing to leave out";
            continue;
        }
        // One level is enough here because no band comes before the rails: up close the whole mesh
        // is drawn, which is why lodAt gives null there.
        ASSERT_EQ(renderer->lods.size(), 1u) << c.what;
        EXPECT_EQ(renderer->lods[0].firstIndex, 0u);
        EXPECT_EQ(renderer->lods[0].indexCount, rails);
        EXPECT_EQ(renderer->lodAt(Track::TiesDrawnWithin - 1), nullptr) << "ties drawn near the camera";
        EXPECT_EQ(renderer->lodAt(Track::TiesDrawnWithin + 1), &renderer->lods[0]);
    }
}

// A tie 2 u across (x from -1 to 1), 0.25 u deep along the line and 0.2 u high, its top face at uv (0.5, 0.9).
std::shared_ptr<engine::Mesh> tieBlock() {
    auto m = std::make_shared<engine::Mesh>();
    m->positions = {{-1, 0, -0.125f}, {1, 0, -0.125f}, {-1, 0.2f, -0.125f}, {1, 0.2f, 0.125f}, {-1, 0.2f, 0.125f}};
    m->normals.assign(5, Vec3(0, 1, 0));
    // Only the vertices at the top height carry the texture point (0.5, 0.9); the two at the
    // bottom differ, so a band that picked up their texture would be noticed.
    m->uvs = {{0, 0}, {1, 0}, {0.5f, 0.9f}, {0.5f, 0.9f}, {0.5f, 0.9f}};
    m->indices = {0, 1, 2, 2, 3, 4};
    return m;
}

// Far away a piece shows a flat band instead of its ties: first in the mesh, at the ties' top, with their top's
// texture, along the whole piece, as wide as the ties times the share of the line they cover.
TEST_F(MeshGeneration, FarAwayABandInTheTiesPlaceKeepsTheLinesShade) {
    Track* t = piece("banded");  // 5 u long
    t->tieInterval = 1;           // 5 ties, 0.25 u deep every 1 u: a quarter of the line
    t->resolution = 1;
    t->railMesh = railSource(true, false, false);
    t->tieMesh = tieBlock();
    auto* renderer = t->object().addComponent<engine::MeshRenderer>();
    t->UpdatePath();
    const engine::Mesh& mesh = *t->generatedMesh;
    const std::uint32_t band = t->meshGenerator->BandIndexCount(), rails = t->meshGenerator->RailIndexCount();
    ASSERT_EQ(band, 5u * 6) << "two triangles from tie to tie and to each end";
    // Both start values lie outside the piece's 0 to 5 u, so the first vertex replaces them.
    float nearest = 10, farthest = -10;
    for (std::uint32_t i = 0; i < band; ++i) {
        const Vec3& p = mesh.positions[mesh.indices[i]];
        EXPECT_NEAR(p.y, 0.2f, 1e-4f);
        // The ties are 2 u wide and cover a quarter of the line, so the band is 0.5 u wide and its
        // edges lie 0.25 u to either side of the centre.
        EXPECT_NEAR(std::abs(p.x), 0.25f, 1e-4f) << "2 u times a quarter";
        EXPECT_NEAR(mesh.uvs[mesh.indices[i]].y, 0.9f, 1e-4f);
        nearest = std::min(nearest, p.z);
        farthest = std::max(farthest, p.z);
    }
    EXPECT_NEAR(nearest, 0, 0.06f);
    EXPECT_NEAR(farthest, 5, 0.06f);
    // Its triangles face up: wound as the engine's primitives wind their front faces.
    const Vec3 a = mesh.positions[mesh.indices[0]], b = mesh.positions[mesh.indices[1]], c = mesh.positions[mesh.indices[2]];
    EXPECT_GT(glm::cross(b - a, c - a).y, 0);

    const std::uint32_t all = std::uint32_t(mesh.indices.size());
    // Two levels are needed now, since drawing the whole mesh up close would show the band
    // together with the ties it stands for.
    ASSERT_EQ(renderer->lods.size(), 2u);
    const engine::MeshLod* nearLevel = renderer->lodAt(Track::TiesDrawnWithin - 1);
    const engine::MeshLod* farLevel = renderer->lodAt(Track::TiesDrawnWithin + 1);
    ASSERT_TRUE(nearLevel && farLevel);
    // The indices run band, rails, ties, with 30 of each here. Near draws the 60 from index 30 on
    // and far the first 60, so both levels are a single unbroken range and share the rails in the
    // middle.
    EXPECT_EQ(nearLevel->firstIndex, band) << "near: rails and ties, no band";
    EXPECT_EQ(nearLevel->indexCount, all - band);
    EXPECT_EQ(farLevel->firstIndex, 0u) << "far: band and rails, no ties";
    EXPECT_EQ(farLevel->indexCount, band + rails);
}

}  // namespace
}  // namespace track_test
