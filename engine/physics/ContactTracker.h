#pragma once
// engine::ContactTracker — remembers which collider pairs overlap (triggers) or touch (collisions) from one
// physics step to the next and turns the differences into the behaviours' callbacks.
//
// Order of the callbacks after a step: exits caused by colliders leaving the world since the last step (in the
// order they left), then exits of pairs that stopped overlapping, then enters and stays, then collision enters;
// each group in pair order (by the lower collider id, then the higher; ids follow registration). Each event goes first to the side with the lower id, then to the other; on
// each side to the collider's object and, for a child collider of a body, also to the body's object. Only
// enabled behaviours on active objects receive events. A pair whose collider left the world during the
// dispatch gets no further enter/stay; it receives its exit after the next step.
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;

class ContactTracker {
public:
    // Start collecting the overlaps and contacts of a new step.
    void beginStep();
    void addOverlap(Collider& a, Collider& b);
    // One contact point of a touching pair; `normal` points from b towards a, `relativeVelocity` is b's velocity
    // minus a's at the point, before the step.
    void addContact(Collider& a, Collider& b, const Vec3& point, const Vec3& normal, float separation,
                    const Vec3& relativeVelocity);
    // Calls the callbacks for the differences to the previous step.
    void dispatch();
    // The collider leaves the world: its overlaps end (exits follow after the next step) and its contacts are
    // forgotten, so that it enters again when it returns.
    void forget(const Collider& collider);
    bool overlapping(const Collider& a, const Collider& b) const;

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    struct Pair {
        Ref<Collider> a, b;  // a has the lower id
    };
    struct Touch {
        Ref<Collider> a, b;
        std::vector<ContactPoint> contacts;  // seen from a
        Vec3 relativeVelocity{0};            // b minus a
    };
    static Key keyOf(const Collider& a, const Collider& b);

    std::map<Key, Pair> overlaps_, newOverlaps_;
    std::set<Key> touching_;
    std::map<Key, Touch> newTouches_;
    std::vector<Pair> pendingExits_;
};

}  // namespace engine
