#include "engine/physics/StaticSet.h"

#include <algorithm>

#include "engine/physics/Collider.h"

namespace engine {

// Below this many leaves a branch is built bottom-up, pair by closest pair: the better tree, but its cost grows
// with the cube of the count (Bullet's default of 128 added 7 ms to the driving scene's second frame).
constexpr int kBottomUpLeaves = 16;
// How far beyond its box a mover's query looks, so that the next few steps' queries are answered from it.
constexpr float kReachSlack = 4.0f;

struct Finder : btDbvt::ICollide {
    std::vector<Collider*>& found;
    explicit Finder(std::vector<Collider*>& f) : found(f) {}
    void Process(const btDbvtNode* leaf) override { found.push_back(static_cast<Collider*>(leaf->data)); }
};

struct StaticSet::Reacher : btDbvt::ICollide {
    StaticSet* set;
    explicit Reacher(StaticSet* s) : set(s) {}
    void Process(const btDbvtNode* leaf) override { set->bring(*static_cast<Collider*>(leaf->data)); }
};

StaticSet::~StaticSet() {
    for (Collider* c : present_) world_.removeCollisionObject(c->object_.get());
}

// Reads the Bullet object's own transform, so a new pose must be set there before add() or
// moved().
btDbvtVolume StaticSet::boxOf(const Collider& collider) {
    btVector3 min, max;
    const btCollisionObject& o = *collider.object_;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), min, max);
    return btDbvtVolume::FromMM(min, max);
}

void StaticSet::add(Collider& collider, int group, int mask) {
    collider.staticGroup_ = group;
    collider.staticMask_ = mask;
    collider.staticLeaf_ = tree_.insert(boxOf(collider), &collider);
    collider.present_ = false;
    ++changesSinceBalanced_;
    ++version_;
}

void StaticSet::remove(Collider& collider) {
    if (!collider.staticLeaf_) return;
    tree_.remove(collider.staticLeaf_);
    collider.staticLeaf_ = nullptr;
    ++changesSinceBalanced_;
    ++version_;
    if (collider.present_) {
        world_.removeCollisionObject(collider.object_.get());
        std::erase(present_, &collider);
        collider.present_ = false;
    }
}

void StaticSet::moved(Collider& collider) {
    if (!collider.staticLeaf_) return;
    btDbvtVolume box = boxOf(collider);
    tree_.update(collider.staticLeaf_, box);
    ++changesSinceBalanced_;
    ++version_;
    if (collider.present_) world_.updateSingleAabb(collider.object_.get());
}

void StaticSet::bring(Collider& collider) {
    // Stamped even when already present, which restarts the linger count.
    collider.reachedAt_ = step_;
    if (collider.present_) return;
    collider.present_ = true;
    present_.push_back(&collider);
    world_.addCollisionObject(collider.object_.get(), collider.staticGroup_, collider.staticMask_);
}

void StaticSet::balance() {
    // Colliders arrive in scene order, which runs along the line, and the tree's inserts then stack them into
    // one long branch that every query walks. Rebuilt once an eighth of it has changed: a few changes leave
    // it good enough, and a toggled collider does not rebuild it each step.
    if (changesSinceBalanced_ == 0 || changesSinceBalanced_ * 8 < tree_.m_leaves) return;
    tree_.optimizeTopDown(kBottomUpLeaves);
    changesSinceBalanced_ = 0;
    ++version_;
}

void StaticSet::reach(const btVector3& min, const btVector3& max, StaticReach& last) {
    balance();
    btDbvtVolume box = btDbvtVolume::FromMM(min, max);
    if (last.set != this || last.version != version_ || !last.box.Contain(box)) {
        const btVector3 slack(kReachSlack, kReachSlack, kReachSlack);
        last.box = btDbvtVolume::FromMM(min - slack, max + slack);
        last.found.clear();
        Finder finder(last.found);
        tree_.collideTV(tree_.m_root, last.box, finder);
        last.set = this;
        last.version = version_;
    }
    // The same leaves, in the same order, as a query of this box: the tree is unchanged and walked alike.
    for (Collider* c : last.found)
        if (Intersect(c->staticLeaf_->volume, box)) bring(*c);
}

void StaticSet::reachAlong(const btVector3& from, const btVector3& to) {
    balance();
    Reacher reacher(this);
    btDbvt::rayTest(tree_.m_root, from, to, reacher);
}

void StaticSet::endStep(int lingerSteps) {
    std::erase_if(present_, [&](Collider* c) {
        // With lingerSteps 3, a collider last reached in step 10 stays through steps 10 to 12 and
        // leaves at the end of 13.
        if (step_ - c->reachedAt_ < lingerSteps) return false;
        world_.removeCollisionObject(c->object_.get());
        c->present_ = false;
        return true;
    });
    ++step_;
}

}  // namespace engine
