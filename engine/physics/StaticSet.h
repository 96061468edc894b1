#pragma once
// The static colliders of a physics world (no body; solid or trigger). Bullet visits every object of its world
// in several loops each step, so a static collider joins Bullet's world only while something that moves (or a
// ray) comes near it, and leaves again once nothing has for a while; until then it is a box in this set's own
// bounding-volume tree, which nothing visits unless asked. Internal to engine/physics.
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletCollisionCommon.h>

namespace engine {

class Collider;

// What one mover's last query of the set found, in a box grown beyond what it asked for: while it asks within
// that box, and the set is unchanged, the answer is filtered from these.
struct StaticReach {
    btDbvtVolume box;
    std::vector<Collider*> found;
    const void* set = nullptr;
    long version = -1;
};

class StaticSet {
public:
    explicit StaticSet(btCollisionWorld& world) : world_(world) {}
    ~StaticSet();
    StaticSet(const StaticSet&) = delete;
    StaticSet& operator=(const StaticSet&) = delete;

    // The collider's Bullet object is made, posed and flagged; it joins Bullet's world with this group and
    // mask whenever it is reached.
    void add(Collider& collider, int group, int mask);
    void remove(Collider& collider);
    // Its object moved or changed shape: its box follows (and Bullet's, while it is in the world).
    void moved(Collider& collider);

    // Every static collider whose box meets the volume joins Bullet's world and stays for this step.
    void reach(const btVector3& min, const btVector3& max, StaticReach& last);
    void reachAlong(const btVector3& from, const btVector3& to);
    // Once per step, after it: those nothing reached for `lingerSteps` steps leave Bullet's world.
    void endStep(int lingerSteps);

    std::size_t present() const { return present_.size(); }

private:
    struct Reacher;
    void bring(Collider& collider);
    void balance();
    static btDbvtVolume boxOf(const Collider& collider);

    btCollisionWorld& world_;
    btDbvt tree_;
    std::vector<Collider*> present_;  // in Bullet's world now
    long step_ = 0;
    int changesSinceBalanced_ = 0;  // leaves inserted, removed or moved
    long version_ = 0;               // counts every change of the tree
};

}  // namespace engine
