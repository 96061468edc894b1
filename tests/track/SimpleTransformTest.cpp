/*
 * Pins down the pose type that track pieces are built from: a position and a rotation without
 * scale. The tests cover its axes, the repair of broken values, blending, composition with other
 * poses, points and scene objects, and its tolerant equality. Several methods come in pairs, one
 * that changes the pose in place and returns it and one that returns a changed copy, and the tests
 * check which is which. Later checks compare whole poses with ==, so they depend on the tolerance
 * tested near the end.
 */
#include "game/track/SimpleTransform.h"

#include <cmath>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

using engine::Quat;
using engine::Vec3;
using Oxbrin::Track::SimpleTransform;
namespace math = engine::math;

namespace {

// Turned about all three axes and away from the origin, so a mixed-up axis or a lost position
// shows.
SimpleTransform somePose() { return {Vec3(1, 2, 3), math::euler(10, 20, 30)}; }

// Compares each component on its own, so a failure tells which axis is off. A NaN in either vector
// fails too, because no comparison with NaN holds.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(SimpleTransform, BlankRotationReadsAsIdentity) {
    // A quaternion of four zeros is no rotation at all and would collapse any vector it turned, so
    // the constructor replaces it with the identity.
    SimpleTransform t(Vec3(1, 0, 0), Quat(0, 0, 0, 0));
    EXPECT_EQ(t.rotation, math::identity());
    EXPECT_EQ(SimpleTransform::identity.position, Vec3(0));
    EXPECT_EQ(SimpleTransform::identity.rotation, math::identity());
}

TEST(SimpleTransform, AxesFollowTheRotation) {
    SimpleTransform t(Vec3(0), math::euler(0, 90, 0));  // facing +X
    expectNear(t.forward(), Vec3(1, 0, 0));
    expectNear(t.backward(), Vec3(-1, 0, 0));
    // A quarter turn about Y takes +Z to +X and +X to -Z, so right now points along -Z.
    expectNear(t.right(), Vec3(0, 0, -1));
    expectNear(t.left(), Vec3(0, 0, 1));
    expectNear(t.up(), Vec3(0, 1, 0));
    expectNear(t.down(), Vec3(0, -1, 0));
}

TEST(SimpleTransform, AboutFaceTurnsAboutOwnUpAndTwiceIsNoChange) {
    SimpleTransform t = somePose();
    SimpleTransform once = t.AboutFaced();
    expectNear(once.forward(), -t.forward());
    expectNear(once.up(), t.up());
    EXPECT_EQ(once.position, t.position);
    EXPECT_FALSE(once == t);
    // AboutFace turns the pose in place and returns it, so from here on this pose faces the
    // original way again.
    EXPECT_TRUE(once.AboutFace() == t);
    EXPECT_TRUE(t == somePose());  // AboutFaced left the original alone
}

// Position is repaired per component: (1, -inf, inf) becomes (1, 0, 0) and keeps its good x. A
// rotation with a NaN in it is replaced as a whole, since its remaining numbers mean nothing
// alone, while one of the wrong length is brought back to length 1.
TEST(SimpleTransform, MakeValidRepairsBrokenPoses) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        Vec3 position;
        Quat rotation;
        Vec3 expectedPosition;
        Quat expectedRotation;
    };
    const Quat turned = math::euler(0, 90, 0);
    const Case cases[] = {
        {"valid pose unchanged", Vec3(1, 2, 3), turned, Vec3(1, 2, 3), turned},
        {"zero rotation", Vec3(1, 2, 3), Quat(0, 0, 0, 0), Vec3(1, 2, 3), math::identity()},
        {"nan position", Vec3(nan, 2, 3), turned, Vec3(0, 2, 3), turned},
        {"infinite position", Vec3(1, -inf, inf), turned, Vec3(1, 0, 0), turned},
        {"nan rotation", Vec3(1, 2, 3), Quat(nan, 0, 1, 0), Vec3(1, 2, 3), math::identity()},
        {"unnormalised rotation", Vec3(0), Quat(2, 0, 0, 0), Vec3(0), math::identity()},
    };
    for (const Case& c : cases) {
        SimpleTransform t;
        t.position = c.position;
        t.rotation = c.rotation;  // bypass the constructor's repair
        SimpleTransform& r = t.MakeValid();
        // The call must return the very pose it repaired, not a copy, so that it can be chained.
        EXPECT_EQ(&r, &t) << c.what;
        expectNear(t.position, c.expectedPosition);
        // For two unit quaternions the dot product is 1 when they are equal. A NaN left in the
        // rotation makes this comparison false and so fails the case.
        EXPECT_GT(math::dot(t.rotation, c.expectedRotation), 0.999999f) << c.what;
    }
}

TEST(SimpleTransform, LerpInterpolatesAndClamps) {
    SimpleTransform a(Vec3(0), math::identity());
    SimpleTransform b(Vec3(10, 0, 0), math::euler(0, 90, 0));
    SimpleTransform half = SimpleTransform::Lerp(a, b, 0.5f);
    expectNear(half.position, Vec3(5, 0, 0));
    EXPECT_NEAR(math::angle(half.rotation, math::euler(0, 45, 0)), 0, 0.01f);
    // Factors outside 0 to 1 stop at the nearer end: 2 gives b and -1 gives a, with no overshoot.
    EXPECT_TRUE(SimpleTransform::Lerp(a, b, 2) == b);
    EXPECT_TRUE(SimpleTransform::Lerp(a, b, -1) == a);
}

TEST(SimpleTransform, CompositionAndPointTransform) {
    SimpleTransform a(Vec3(1, 0, 0), math::euler(0, 90, 0));
    SimpleTransform b(Vec3(0, 0, 2), math::euler(0, 90, 0));
    SimpleTransform ab = a * b;
    expectNear(ab.position, Vec3(3, 0, 0));  // b's +Z offset turned onto +X
    EXPECT_NEAR(math::angle(ab.rotation, math::euler(0, 180, 0)), 0, 0.01f);
    // The right-hand side is turned first and then shifted: (0, 0, 1) becomes (1, 0, 0), and
    // adding a's position gives (2, 0, 0).
    expectNear(a * Vec3(0, 0, 1), Vec3(2, 0, 0));
    EXPECT_TRUE(a * a.Inverse() == SimpleTransform::identity);
    // Going through the pose and back must give the same point. The looser tolerance allows for
    // the rounding of two transforms.
    expectNear(a.InverseTransformPoint(a * Vec3(4, 5, 6)), Vec3(4, 5, 6), 1e-4f);
}

TEST(SimpleTransform, ObjectsContributeTheirPoseButNotTheirScale) {
    engine::Runtime rt;
    engine::Scene& scene = rt.resetScene();
    engine::Object* o = scene.createObject("piece");
    o->setPosition(Vec3(0, 0, 5));
    o->setRotation(math::euler(0, 90, 0));
    o->setLocalScale(Vec3(3));
    SimpleTransform local(Vec3(0, 0, 1), math::identity());
    // The object's quarter turn takes the local 1 u along +Z to +X, giving (1, 0, 5). If the scale
    // of 3 counted, x would be 3.
    expectNear((*o * local).position, Vec3(1, 0, 5));
    // With the order swapped, the unturned local pose comes first and the positions simply add up:
    // 1 + 5 = 6 along Z.
    expectNear((local * *o).position, Vec3(0, 0, 6));

    SimpleTransform target(Vec3(7, 8, 9), math::euler(0, 0, 30));
    target.ApplyTo(*o);
    expectNear(o->position(), target.position);
    EXPECT_TRUE(SimpleTransform::Of(*o) == target);
}

TEST(SimpleTransform, EqualityToleratesRoundingAndAbsentPoses) {
    SimpleTransform a = somePose();
    SimpleTransform b = a;
    b.position.x += 5e-6f;  // squared distance 2.5e-11
    EXPECT_TRUE(a == b);
    // The offset is now about 1.05e-4, or 1.1e-8 squared, which is beyond what counts as rounding.
    b.position.x += 1e-4f;
    EXPECT_FALSE(a == b);
    SimpleTransform c = a;
    // Half a degree about one axis, with the same position, must already count as a different
    // pose.
    c.rotation = math::euler(10, 20, 30.5f);
    EXPECT_FALSE(a == c);

    // An absent pose equals another absent one but never a present one.
    std::optional<SimpleTransform> none, other = a;
    EXPECT_TRUE(none == std::optional<SimpleTransform>());
    EXPECT_FALSE(none == other);
    EXPECT_FALSE(bool(none));
    EXPECT_TRUE(bool(other));
}

TEST(SimpleTransform, ScaleAndTextForm) {
    SimpleTransform t(Vec3(1, 2, 3), math::identity());
    SimpleTransform s = t.Scaled(Vec3(2, 3, 4));
    EXPECT_EQ(s.position, Vec3(2, 6, 12));
    EXPECT_EQ(t.position, Vec3(1, 2, 3));
    // The text gives the position with two decimals and the rotation with five, in the order x, y,
    // z, w. The identity's 1 is therefore last here, although Quat's constructor takes w first.
    EXPECT_EQ(t.ToString(), "((1.00, 2.00, 3.00), (0.00000, 0.00000, 0.00000, 1.00000))");
    EXPECT_TRUE(t.SetIdentity() == SimpleTransform::identity);
}

}  // namespace
