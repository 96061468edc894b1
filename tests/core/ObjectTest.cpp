/*
 * Checks the object tree of a scene: sibling order, reparenting, world and local poses, lookups,
 * activity, destruction and notices of movement. The fixture gives each test its own Runtime and
 * an empty scene, in which the test builds the objects it needs. Only deferred destruction needs a
 * frame to run; the other effects are checked right after the call that causes them.
 */
#include <gtest/gtest.h>

#include "ExpectVec.h"

#include "Probe.h"
#include "engine/core/Runtime.h"

using namespace engine;
using test::expectVec;

namespace {

class ObjectTest : public ::testing::Test {
protected:
    Runtime rt;
    // Members are initialised in declaration order, so rt has to stay above this line.
    Scene& scene = rt.resetScene("objects");
};
}  // namespace

TEST_F(ObjectTest, ChildrenKeepOrderAndMoveBetweenSiblings) {
    Object* root = scene.createObject("root");
    Object* a = scene.createObject("a", root);
    Object* b = scene.createObject("b", root);
    Object* c = scene.createObject("c", root);
    EXPECT_EQ(root->child(0), a);
    EXPECT_EQ(root->child(2), c);
    // An index past the end gives null.
    EXPECT_EQ(root->child(3), nullptr);
    c->setAsFirstSibling();
    EXPECT_EQ(root->child(0), c);
    EXPECT_EQ(root->child(1), a);
    // The order is now c, a, b.
    EXPECT_EQ(b->siblingIndex(), 2);
    // Too large an index is clamped to the last place, which gives c, b, a.
    a->setSiblingIndex(99);
    EXPECT_EQ(root->child(2), a);
}

TEST_F(ObjectTest, ReparentKeepsOrResetsWorldPose) {
    Object* parent = scene.createObject("parent");
    parent->setPosition({10, 0, 0});
    parent->setRotation(math::euler(0, 90, 0));
    Object* keep = scene.createObject("keep");
    keep->setPosition({10, 0, 5});
    // With true the world pose is kept and the local one is worked out anew from the parent's
    // pose.
    keep->setParent(parent, true);
    expectVec(keep->position(), {10, 0, 5});
    expectVec(keep->localPosition(), {-5, 0, 0});  // +5 along world Z is -5 along the parent's X

    Object* local = scene.createObject("local");
    local->setLocalPosition({0, 0, 1});
    // With false the local pose is kept, so the object jumps in the world.
    local->setParent(parent, false);
    expectVec(local->localPosition(), {0, 0, 1});
    // The parent's quarter turn takes local +Z to world +X, so the result is (10, 0, 0) + (1, 0,
    // 0).
    expectVec(local->position(), {11, 0, 0});
}

TEST_F(ObjectTest, ReparentingUnderOwnDescendantIsRefused) {
    Object* a = scene.createObject("a");
    Object* b = scene.createObject("b", a);
    // Swaps the two in an allowed order: b becomes a root first, and only then can a go under it.
    b->setParent(nullptr);
    a->setParent(b);
    EXPECT_EQ(a->parent(), b);
    b->setParent(a);  // would make a cycle
    // The refused call changes nothing, so b is still a root.
    EXPECT_EQ(b->parent(), nullptr);
}

TEST_F(ObjectTest, PointAndDirectionTransformsInvert) {
    Object* p = scene.createObject("p");
    p->setPosition({1, 2, 3});
    p->setRotation(math::euler(10, 20, 30));
    p->setLocalScale({2, 2, 2});
    Object* c = scene.createObject("c", p);
    c->setLocalPosition({1, 0, 0});
    Vec3 pt{0.5f, -1, 4};
    // Each round trip passes through the child's own offset and the parent's move, turn and scale,
    // so an inverse applied in the wrong order would show.
    expectVec(c->inverseTransformPoint(c->transformPoint(pt)), pt);
    expectVec(c->inverseTransformDirection(c->transformDirection(pt)), pt);
    expectVec(c->inverseTransformVector(c->transformVector(pt)), pt);
    // Directions ignore scale, points and vectors do not.
    EXPECT_NEAR(glm::length(p->transformDirection({1, 0, 0})), 1, 1e-5);
    EXPECT_NEAR(glm::length(p->transformVector({1, 0, 0})), 2, 1e-5);
    expectVec(c->lossyScale(), {2, 2, 2});
    // The w of 1 makes the translation count, as it must for a point.
    Vec3 viaMatrix = Vec3(c->localToWorld() * Vec4(pt, 1));
    expectVec(viaMatrix, c->transformPoint(pt));
}

TEST_F(ObjectTest, FindByNameAndTagInHierarchyOrderSkippingInactive) {
    Object* first = scene.createObject("first");
    // Lies under "first", so a walk down the tree meets it before the root that is also called
    // "dup".
    Object* dup1 = scene.createObject("dup", first);
    scene.createObject("dup");
    Object* hidden = scene.createObject("hidden");
    hidden->setActive(false);
    dup1->setTag("t");
    // Has the same tag as dup1 but is inactive, so the tag search below counts 1 and not 2.
    hidden->setTag("t");
    EXPECT_EQ(scene.find("dup"), dup1);
    EXPECT_EQ(scene.find("hidden"), nullptr);
    EXPECT_EQ(scene.findWithTag("t"), dup1);
    EXPECT_EQ(scene.findAllWithTag("t").size(), 1u);
    EXPECT_EQ(first->findChild("dup"), dup1);
}

TEST_F(ObjectTest, ComponentsOnSelfChildrenAndParents) {
    Object* root = scene.createObject("root");
    Object* mid = scene.createObject("mid", root);
    Object* leaf = scene.createObject("leaf", mid);
    auto* onMid = mid->addComponent<test::Probe>();
    auto* onLeaf = leaf->addComponent<test::Probe>();
    // getComponent() looks at the object itself and not below it.
    EXPECT_EQ(root->getComponent<test::Probe>(), nullptr);
    EXPECT_EQ(root->getComponentInChildren<test::Probe>(), onMid);
    EXPECT_EQ(root->getComponentsInChildren<test::Probe>().size(), 2u);
    // The upward search begins at the object itself, so leaf finds its own probe before the one on
    // mid.
    EXPECT_EQ(leaf->getComponentInParent<test::Probe>(), onLeaf);
    // Hides the probe on leaf as well, since leaf is inactive through its parent. Passing true
    // counts both again.
    mid->setActive(false);
    EXPECT_EQ(root->getComponentInChildren<test::Probe>(), nullptr);
    EXPECT_EQ(root->getComponentInChildren<test::Probe>(true), onMid);
    EXPECT_EQ(root->getComponentsInChildren<test::Probe>(true).size(), 2u);
}

TEST_F(ObjectTest, DestroyTakesEffectAtEndOfFrameImmediateAtOnce) {
    Object* later = scene.createObject("later");
    Object* child = scene.createObject("child", later);
    Object* now = scene.createObject("now");
    // A Ref turns false once its object is destroyed, so it can still be asked when the raw
    // pointer is stale.
    Ref<Object> laterRef = later, childRef = child, nowRef = now;
    scene.destroy(later);
    scene.destroyImmediate(now);
    EXPECT_TRUE(laterRef);
    EXPECT_FALSE(nowRef);
    // Only "later" is left: "now" is already gone and "child" is not a root.
    EXPECT_EQ(scene.roots().size(), 1u);
    rt.frame(1 / 60.f);
    EXPECT_FALSE(laterRef);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(scene.roots().empty());
}

TEST_F(ObjectTest, ActivityFollowsAncestors) {
    Object* a = scene.createObject("a");
    Object* b = scene.createObject("b", a);
    a->setActive(false);
    // activeSelf() is the object's own flag, while activeInHierarchy() depends on its ancestors
    // too.
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(b->activeInHierarchy());
    Object* c = scene.createObject("c");
    // Leaving the inactive parent makes b active again without a call to setActive().
    b->setParent(c);
    EXPECT_TRUE(b->activeInHierarchy());
}

TEST_F(ObjectTest, TransformVersionGrowsWhenAnAncestorMoves) {
    Object* a = scene.createObject("a");
    Object* b = scene.createObject("b", a);
    unsigned v = b->transformVersion();
    // The local pose of b stays the same, but its world pose moves, so its version has to grow.
    a->setPosition({1, 0, 0});
    EXPECT_GT(b->transformVersion(), v);
    v = b->transformVersion();
    b->position();  // reading changes nothing
    EXPECT_EQ(b->transformVersion(), v);
}

namespace {
// Counts the moves it hears of while it watches.
class PoseWatcher : public Behaviour {
public:
    int heard = 0;
    void watch(bool on) { watchTransform(on); }
    void onTransformChanged() override { ++heard; }
};
}  // namespace

TEST_F(ObjectTest, PoseWatchersHearMovesOfTheirObjectAndAncestorsOnly) {
    Object* line = scene.createObject("line");
    Object* other = scene.createObject("other");
    Object* piece = scene.createObject("piece", line);
    Object* sibling = scene.createObject("sibling", line);
    auto* w = piece->addComponent<PoseWatcher>();
    w->watch(true);

    piece->setPosition({1, 0, 0});
    line->setRotation(math::euler(0, 30, 0));
    sibling->setPosition({2, 0, 0});  // not an ancestor
    other->setPosition({3, 0, 0});
    // One for the piece's own move and one for the turn of its parent.
    EXPECT_EQ(w->heard, 2);

    // Under another parent it hears that one, and no longer the old.
    piece->setParent(other);
    // Read after setParent(), so the test holds whether or not the reparenting itself is heard as
    // a move.
    int afterMove = w->heard;
    line->setPosition({0, 5, 0});
    EXPECT_EQ(w->heard, afterMove);
    other->setPosition({4, 0, 0});
    EXPECT_EQ(w->heard, afterMove + 1);

    w->watch(false);
    other->setPosition({5, 0, 0});
    piece->setPosition({6, 0, 0});
    EXPECT_EQ(w->heard, afterMove + 1);
}
