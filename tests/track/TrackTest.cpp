/*
 * Exercises a track piece alone, next to its neighbours and through a save and load. The fixture
 * creates pieces in a scene, and `run` advances that scene, which is when dirty pieces rebuild
 * their meshes. Several tests therefore run a step first, to start from a piece that isn't dirty,
 * then make one change and look at the dirty flag, the cached curve or the links. Unless a test
 * gives an end of its own, a piece is 5 u long and runs along its local +Z. Logged messages are
 * checked through a capture that must exist before the step or call that writes them.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/Serialization.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "game/track/TrackSourceMeshes.h"
#include "tests/track/TrackFixture.h"

namespace track_test {
namespace {

namespace math = engine::math;
using Direction = Track::SpeedAndForce::ActDirection;

// The result is 1 for a push forward, -1 for a push backward and 0 for none. A block without force
// gives 0 whatever its direction.
TEST(SpeedAndForce, IsActiveByForceDirectionAndSpeed) {
    struct Case {
        float maxForce;
        Direction direction;
        float forwardSpeed;  // u/s
        int expected;
    };
    // Speeds of 0.0009 u/s against the block's direction still count as standing, those of 0.002
    // don't. So a forward block at -0.0009 still pushes and at -0.002 is off, and the backward
    // block mirrors this. `Both` follows the motion but treats standing as forward, hence 1 at 0
    // and at -0.0009. The last row holds a value that is none of the named directions and yields
    // 0.
    const Case cases[] = {
        {0, Direction::Both, 5, 0},           {0, Direction::Forward, 5, 0},
        {0, Direction::Backward, -5, 0},      {100, Direction::Both, 3, 1},
        {100, Direction::Both, 0, 1},         {100, Direction::Both, -0.0009f, 1},
        {100, Direction::Both, -0.002f, -1},  {100, Direction::Forward, 2, 1},
        {100, Direction::Forward, -0.0009f, 1}, {100, Direction::Forward, -0.002f, 0},
        {100, Direction::Backward, 0, -1},    {100, Direction::Backward, 0.0009f, -1},
        {100, Direction::Backward, 0.002f, 0}, {100, Direction::Backward, -3, -1},
        {100, Direction(7), 0, 0},
    };
    for (const Case& c : cases) {
        Track::SpeedAndForce block;
        block.maxForce = c.maxForce;
        block.direction = c.direction;
        EXPECT_EQ(block.IsActive(c.forwardSpeed), c.expected)
            << "force " << c.maxForce << " direction " << int(c.direction) << " speed " << c.forwardSpeed;
    }
}

using TrackPiece = TrackFixture;

// A turn of 90° about Y points local +Z along world +X, so a piece at (1,0,2) ends at (6,0,2) and
// has its middle at (3.5,0,2). The start is the identity because it is given in the piece's own
// frame.
TEST_F(TrackPiece, DefaultPieceGeometry) {
    Track* t = piece("a", Vec3(1, 0, 2), math::euler(0, 90, 0));
    EXPECT_NEAR(t->Length(), 5, 1e-5f);
    EXPECT_FLOAT_EQ(t->Distance(), 5);
    EXPECT_TRUE(t->TrackStart() == SimpleTransform::identity);
    EXPECT_TRUE(t->TrackAbsoluteEnd() == SimpleTransform(Vec3(6, 0, 2), math::euler(0, 90, 0)));
    EXPECT_NEAR(glm::distance(t->Centeroid(), Vec3(3.5f, 0, 2)), 0, 1e-5f);
    // Wake-up gave it empty force blocks and a mesh shared with its filter.
    ASSERT_TRUE(t->acceleration && t->brakes);
    EXPECT_EQ(t->brakes->maxForce, 0);
    // Compares pointers, not contents: a rebuilt mesh shows up in the filter only because both
    // hold the same object.
    EXPECT_EQ(t->object().getComponent<engine::MeshFilter>()->mesh, t->generatedMesh);
}

// The end is kept relative to the piece, so moving the start has to recompute it for the world
// position (0,0,5) to hold. The move must also mark the piece dirty, since its shape has changed.
TEST_F(TrackPiece, MovingTheStartKeepsTheWorldEnd) {
    Track* t = piece("a");
    SimpleTransform end = t->TrackAbsoluteEnd();
    t->SetTrackAbsoluteStart(SimpleTransform(Vec3(-3, 1, 0), math::euler(0, 30, 0)));
    EXPECT_TRUE(t->TrackAbsoluteEnd() == end);
    EXPECT_TRUE(t->Dirty());
    SimpleTransform newEnd(Vec3(4, 0, 9), math::euler(0, 45, 0));
    t->SetTrackAbsoluteEnd(newEnd);
    EXPECT_TRUE(t->TrackAbsoluteEnd() == newEnd);
}

TEST_F(TrackPiece, NeighbourAppearingOrDisappearingMarksDirty) {
    Track* a = piece("a");
    Track* b = piece("b");
    Track* c = piece("c");
    run(1);  // start-up builds the meshes
    ASSERT_FALSE(a->Dirty());
    // Fills the cached curve, so that the check below can tell that gaining a neighbour drops it.
    a->Curve();
    a->SetNextTrack(b);
    EXPECT_TRUE(a->Dirty()) << "first neighbour";
    EXPECT_FALSE(a->_curve.has_value());
    // The rebuild clears the dirty flag and the next call fills the cache again. Without both, the
    // checks after the replacement could not tell a kept state from one left by the first
    // neighbour.
    a->UpdatePath();
    a->Curve();
    a->SetNextTrack(c);
    EXPECT_FALSE(a->Dirty()) << "replaced neighbour";
    EXPECT_TRUE(a->_curve.has_value());
    a->SetNextTrack(nullptr);
    EXPECT_TRUE(a->Dirty()) << "neighbour gone";
    a->UpdatePath();
    a->SetPrevTrack(b);
    EXPECT_TRUE(a->Dirty()) << "first previous neighbour";
}

// The call takes the piece one comes from and returns the neighbour on the other side, so it
// serves travel in both directions: from `a` it gives `c`, from `c` it gives `a`. Null is compared
// like a piece: it matches while the previous side is empty, and stops matching once `a` is linked
// there.
TEST_F(TrackPiece, GetNextAcrossTheNeighbours) {
    Track* a = piece("a");
    Track* b = piece("b");
    Track* c = piece("c");
    Track* stranger = piece("stranger");
    b->SetNextTrack(c);
    EXPECT_EQ(b->GetNext(nullptr), c) << "no previous piece: none matches it";
    b->SetPrevTrack(a);
    EXPECT_EQ(b->GetNext(a), c);
    EXPECT_EQ(b->GetNext(c), a);
    // Opened only now, so the count of two covers exactly the two failing calls below, the
    // stranger and the null.
    engine::LogCapture log;
    EXPECT_EQ(b->GetNext(stranger), nullptr);
    EXPECT_EQ(b->GetNext(nullptr), nullptr);
    EXPECT_EQ(log.count("called Track.getNext with a previous track that's not connected - b"), 2);
}

// The piece runs from z 10 to z 15 with its middle at 12.5, and a tie goes to the end. At 12.4 the
// distances are 2.4 to the start and 2.6 to the end; at 12.6 they are swapped.
TEST_F(TrackPiece, StartIsNearestOnlyWhenStrictlyNearer) {
    Track* t = piece("a", Vec3(0, 0, 10));
    EXPECT_FALSE(t->IsStartNearest(Vec3(3, 0, 12.5f))) << "mid-way";
    EXPECT_TRUE(t->IsStartNearest(Vec3(0, 0, 12.4f)));
    EXPECT_FALSE(t->IsStartNearest(Vec3(0, 0, 12.6f)));
}

// `snapMe` chooses which piece moves, `snapEnd` which ends meet: the end of `me` with the target's
// start, or the start of `me` with the target's end. The moving piece shifts only the end that
// meets the other piece; its far end keeps its place in the world.
TEST_F(TrackPiece, SnappingMovesOneEndAndLinksBoth) {
    struct Case {
        bool snapMe, snapEnd;
    };
    // Each case makes its own two pieces, because a snap changes both geometry and links and would
    // spoil the next case.
    for (const Case& k : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        Track* me = piece("me", Vec3(0), math::identity(), SimpleTransform(Vec3(2, 0, 8), math::euler(0, 20, 0)));
        Track* target = piece("target", Vec3(10, 0, 3), math::euler(0, 70, 0));
        SimpleTransform meStart = me->TrackAbsoluteStart(), meEnd = me->TrackAbsoluteEnd();
        SimpleTransform targetStart = target->TrackAbsoluteStart(), targetEnd = target->TrackAbsoluteEnd();

        me->SnapTogether(target, k.snapMe, k.snapEnd);

        SCOPED_TRACE(testing::Message() << "snapMe " << k.snapMe << " snapEnd " << k.snapEnd);
        if (k.snapMe && k.snapEnd) {
            EXPECT_TRUE(Track::IsAligned(me->TrackAbsoluteEnd(), targetStart));
            EXPECT_TRUE(me->TrackAbsoluteStart() == meStart);
            EXPECT_TRUE(target->TrackAbsoluteStart() == targetStart);
        } else if (k.snapMe) {
            EXPECT_TRUE(Track::IsAligned(me->TrackAbsoluteStart(), targetEnd));
            EXPECT_TRUE(Track::IsAligned(me->TrackAbsoluteEnd(), meEnd)) << "the end stays put";
        } else if (k.snapEnd) {
            EXPECT_TRUE(Track::IsAligned(target->TrackAbsoluteStart(), meEnd));
            EXPECT_TRUE(Track::IsAligned(target->TrackAbsoluteEnd(), targetEnd));
            EXPECT_TRUE(me->TrackAbsoluteEnd() == meEnd);
        } else {
            EXPECT_TRUE(Track::IsAligned(target->TrackAbsoluteEnd(), meStart));
            EXPECT_TRUE(target->TrackAbsoluteStart() == targetStart);
        }
        // The links depend on `snapEnd` alone; which of the two pieces moved makes no difference
        // to them. The side that was not joined must stay empty.
        if (k.snapEnd) {
            EXPECT_EQ(me->NextTrack(), target);
            EXPECT_EQ(target->PrevTrack(), me);
            EXPECT_EQ(me->PrevTrack(), nullptr);
        } else {
            EXPECT_EQ(me->PrevTrack(), target);
            EXPECT_EQ(target->NextTrack(), me);
            EXPECT_EQ(me->NextTrack(), nullptr);
        }
    }
}

// Two ends count as aligned when both position and rotation are close. An offset of 0.0009 u
// passes and 0.002 u fails; a turn of 0.05° passes and 0.2° fails. The table leaves open where
// between these values the limits lie.
TEST_F(TrackPiece, AlignmentTolerances) {
    SimpleTransform a(Vec3(1, 2, 3), math::euler(0, 10, 0));
    struct Case {
        SimpleTransform b;
        bool aligned;
    };
    const Case cases[] = {
        {a, true},
        {SimpleTransform(Vec3(1.0009f, 2, 3), a.rotation), true},
        {SimpleTransform(Vec3(1.002f, 2, 3), a.rotation), false},
        {SimpleTransform(a.position, math::euler(0, 10.05f, 0)), true},
        {SimpleTransform(a.position, math::euler(0, 10.2f, 0)), false},
    };
    for (const Case& c : cases) EXPECT_EQ(Track::IsAligned(a, c.b), c.aligned) << c.b.ToString();
}

// A point behind the start gives the start with its rotation, and one past the end gives (5,0,10).
// Beside the piece the point is projected: (2.5,3,10) loses its height and becomes (2.5,0,10).
TEST_F(TrackPiece, NearestPointClampsToTheEnds) {
    Track* t = piece("a", Vec3(0, 0, 10), math::euler(0, 90, 0));  // runs from (0,0,10) towards +X
    EXPECT_TRUE(t->NearestPointAbsolute(Vec3(-4, 0, 10)) == t->TrackAbsoluteStart());
    EXPECT_NEAR(glm::distance(t->NearestPointAbsolute(Vec3(9, 0, 11)).position, Vec3(5, 0, 10)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(t->NearestPointAbsolute(Vec3(2.5f, 3, 10)).position, Vec3(2.5f, 0, 10)), 0, 1e-4f);
}

TEST_F(TrackPiece, PointCurveIsLoggedAndLeavesAnEmptyMesh) {
    Track* t = piece("broken", Vec3(0), math::identity(), SimpleTransform(Vec3(0), math::identity()));
    // Given a source mesh so that the empty result can be put down to the curve and not to a lack
    // of anything to build from.
    t->railMesh = Oxbrin::Track::TrackSourceMeshes::Rail(1.5f);
    engine::LogCapture log;
    // Two steps but a single message: the failed rebuild still clears the dirty flag, so the
    // second step doesn't try again. The direct call to Curve below throws to its caller and adds
    // no line to the log.
    run(2);
    EXPECT_THROW(t->Curve(), Oxbrin::Track::ArgumentOutOfRange);
    EXPECT_FALSE(t->_curve.has_value());
    EXPECT_EQ(log.count("Track piece broken: end: This curve is a point. Move the start and end apart."), 1);
    EXPECT_EQ(t->generatedMesh->vertexCount(), 0u);
    EXPECT_FALSE(t->Dirty());
}

// The scale of 2 must not reach the geometry: the end stays at (5,0,0) and does not move to
// (10,0,0). Three steps run to show that the warning isn't repeated with each of them.
TEST_F(TrackPiece, ScaledPieceIsReportedOnceAndUsedAtScaleOne) {
    engine::LogCapture log;
    Track* t = piece("stretched", Vec3(0, 0, 0), math::euler(0, 90, 0));
    t->object().setLocalScale(Vec3(2));
    run(3);
    int warnings = 0;
    for (const auto& line : log.lines())
        if (line.level == engine::LogLevel::Warning && line.text.find("stretched") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(log.contains("Track piece stretched has world scale (2.00, 2.00, 2.00); track pieces are used at scale 1"));
    // Both directions of the local-frame conversion ignore the scale, so they agree.
    EXPECT_TRUE(t->TrackAbsoluteEnd() == SimpleTransform(Vec3(5, 0, 0), math::euler(0, 90, 0)));
    EXPECT_NEAR(t->Length(), 5, 1e-4f);
    // World x 2.5 is half of the 5 u length. If the way into the local frame divided by the scale
    // while the way out ignored it, the point would come out at a quarter instead.
    EXPECT_NEAR(t->Curve().GetFraction(t->ToLocal(Vec3(2.5f, 1, 0))), 0.5f, 1e-4f);
    EXPECT_NEAR(glm::distance(t->NearestPointAbsolute(Vec3(2.5f, 1, 0)).position, Vec3(2.5f, 0, 0)), 0, 1e-4f);
    SimpleTransform world(Vec3(3, 0, 4), math::euler(0, 45, 0));
    // Setting the end converts world to local and reading it converts back, so the value returns
    // unchanged only if both treat the scale alike.
    t->SetTrackAbsoluteEnd(world);
    EXPECT_TRUE(t->TrackAbsoluteEnd() == world);
}

// A piece rebuilds the mesh it holds, so it must not write into one that another object's filter
// shows. `first` has a filter but no track piece, and that is enough for the mesh to count as
// taken. The second half is the opposite case: a mesh shown by no other filter is kept.
TEST_F(TrackPiece, DuplicatedPieceGetsItsOwnMesh) {
    auto shown = std::make_shared<engine::Mesh>();
    engine::Object* first = scene.createObject("first");
    first->addComponent<engine::MeshFilter>()->mesh = shown;
    engine::Object* copy = scene.createObject("copy");
    copy->addComponent<engine::MeshFilter>()->mesh = shown;
    Track* t = copy->addComponent<Track>();
    EXPECT_NE(t->generatedMesh, shown);
    EXPECT_EQ(copy->getComponent<engine::MeshFilter>()->mesh, t->generatedMesh);

    engine::Object* alone = scene.createObject("alone");
    auto own = std::make_shared<engine::Mesh>();
    alone->addComponent<engine::MeshFilter>()->mesh = own;
    EXPECT_EQ(alone->addComponent<Track>()->generatedMesh, own);
}

// The step and the two assertions come first so that a dirty flag seen afterwards can only stem
// from the destruction. `b` must not be used after that call, as its object is gone.
TEST_F(TrackPiece, DestroyingAPieceMarksItsNeighboursDirty) {
    Track* a = piece("a");
    Track* b = piece("b", Vec3(0, 0, 5));
    Track* c = piece("c", Vec3(0, 0, 10));
    a->ConnectTo(b);
    b->ConnectTo(c);
    run(1);
    ASSERT_FALSE(a->Dirty());
    ASSERT_FALSE(c->Dirty());
    scene.destroyImmediate(&b->object());
    EXPECT_TRUE(a->Dirty());
    EXPECT_TRUE(c->Dirty());
}

// The chain is `a`, `b`, `far`, so `far` is two links from the piece that is asked to ignore the
// box. The pieces are put under `line` before the source meshes are added there, and one step then
// builds meshes and colliders.
TEST_F(TrackPiece, IgnoredCollidersCoverThePieceAndItsNeighbours) {
    engine::Object* line = scene.createObject("line");
    Track* a = piece("a");
    Track* b = piece("b", Vec3(0, 0, 5));
    Track* far = piece("far", Vec3(0, 0, 10));
    for (Track* t : {a, b, far}) t->object().setParent(line);
    a->ConnectTo(b);
    b->ConnectTo(far);
    engine::Object* cart = scene.createObject("cart");
    auto* box = cart->addComponent<engine::BoxCollider>();
    line->addComponent<Oxbrin::Track::TrackSourceMeshes>();  // hands the pieces their source meshes
    run(1);
    auto* colA = a->object().getComponent<engine::MeshCollider>();
    auto* colB = b->object().getComponent<engine::MeshCollider>();
    auto* colFar = far->object().getComponent<engine::MeshCollider>();
    // These are assertions because the calls below dereference the colliders; a null one has to
    // end the test here.
    ASSERT_TRUE(colA && colB && colFar);
    ASSERT_TRUE(a->railMesh) << "sources handed out";
    ASSERT_GT(a->generatedMesh->vertexCount(), 0u);
    ASSERT_GT(colA->mesh()->vertexCount(), 0u);

    a->IgnoreCollisionsWith(*box);
    EXPECT_TRUE(engine::Physics::getIgnoreCollision(*colA, *box));
    EXPECT_TRUE(engine::Physics::getIgnoreCollision(*colB, *box)) << "the next piece ignores it too";
    EXPECT_FALSE(engine::Physics::getIgnoreCollision(*colFar, *box));

    // Undoes the call above for the neighbour as well as for the piece itself, so both must be
    // checked.
    a->ResumeCollisionsWith(*box);
    EXPECT_FALSE(engine::Physics::getIgnoreCollision(*colA, *box));
    EXPECT_FALSE(engine::Physics::getIgnoreCollision(*colB, *box)) << "no list holds the collider any more";
    EXPECT_TRUE(a->ignoredColliders.empty());
}

// Enumerations are written by name, which the text searches confirm. The loaded link has to lead
// to the second piece of the new scene, so it is compared with the pieces found there.
TEST_F(TrackPiece, FieldsRoundTripThroughTheSceneFormat) {
    Track* a = piece("a");
    Track* b = piece("b", Vec3(0, 0, 5));
    a->SetNextTrack(b);
    a->outOfTrack = Track::EndOfLineBehavior::EndStop;
    a->curveType = Oxbrin::Track::TrackCurve::CurveType::Hermite;
    a->endTransform = SimpleTransform(Vec3(1, 2, 3), math::euler(0, 30, 0));
    a->acceleration->maxForce = 1500;
    a->acceleration->direction = Direction::Backward;
    a->tieInterval = 3.5f;

    engine::WriteContext out;
    engine::Json doc = engine::writeScene(scene, out);
    std::string text = doc.dump();
    EXPECT_NE(text.find("\"Oxbrin.Track.Track\""), std::string::npos);
    EXPECT_NE(text.find("\"EndStop\""), std::string::npos);
    EXPECT_NE(text.find("\"Backward\""), std::string::npos);

    // The original scene goes away with the reset: keep what the copy is compared with.
    const SimpleTransform expectedEnd = a->endTransform;
    // Destroys the old objects, so `a` and `b` must not be touched below; from here on only the
    // document and the saved end are used.
    engine::Scene& copy = rt.resetScene("copy");
    engine::ReadContext in;
    engine::readObjects(copy, doc, in);
    auto pieces = copy.findComponents<Track>();
    ASSERT_EQ(pieces.size(), 2u);
    Track* ra = pieces[0];
    EXPECT_EQ(ra->outOfTrack, Track::EndOfLineBehavior::EndStop);
    EXPECT_EQ(ra->curveType, Oxbrin::Track::TrackCurve::CurveType::Hermite);
    EXPECT_TRUE(ra->endTransform == expectedEnd);
    EXPECT_EQ(ra->acceleration->maxForce, 1500);
    EXPECT_EQ(ra->acceleration->direction, Direction::Backward);
    EXPECT_EQ(ra->brakes->maxForce, 0);
    EXPECT_EQ(ra->tieInterval, 3.5f);
    EXPECT_EQ(ra->NextTrack(), pieces[1]);
}

}  // namespace
}  // namespace track_test
