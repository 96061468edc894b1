/*
 * Collects the current step's overlaps and contact points in newOverlaps_ and newTouches_, keyed
 * by the ordered id pair, between beginStep and dispatch. dispatch compares them with overlaps_
 * and touching_, stores the new state, and only then runs the callbacks from local lists. A
 * callback can therefore reach forget, which edits the stored state and queues exits for the next
 * dispatch, without disturbing the loops. Colliders are held through Ref and tested again between
 * callbacks, because a callback can destroy them.
 */
#include "engine/physics/ContactTracker.h"

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Calls `fn` on the enabled behaviours of the collider's object and, for a child collider, of its body's object.
void deliver(Collider& receiver, const std::function<void(Behaviour&)>& fn) {
    std::vector<Object*> objects{&receiver.object()};
    if (Rigidbody* body = receiver.attachedRigidbody(); body && &body->object() != &receiver.object())
        objects.push_back(&body->object());
    for (Object* o : objects) {
        // The targets are copied before the first call, because a callback may add or remove
        // components and so change the list being walked.
        std::vector<Ref<Behaviour>> targets;
        for (auto& b : o->components()) targets.emplace_back(b.get());
        // The enabled test runs just before each call, so a behaviour switched off by an earlier
        // one in this list is skipped.
        for (auto& ref : targets)
            if (Behaviour* b = ref.get(); b && b->isActiveAndEnabled()) fn(*b);
    }
}

bool inWorld(const Ref<Collider>& c) { return c && c->world(); }

void deliverTrigger(const Ref<Collider>& a, const Ref<Collider>& b, void (Behaviour::*hook)(Collider&)) {
    if (!a || !b) return;
    deliver(*a, [&](Behaviour& target) {
        if (b) (target.*hook)(*b);
    });
    // The callbacks on a's side may have destroyed either collider.
    if (!a || !b) return;
    deliver(*b, [&](Behaviour& target) {
        if (a) (target.*hook)(*a);
    });
}

}  // namespace

// The lower id comes first, so ids 7 and 3 give {3, 7} in either argument order.
ContactTracker::Key ContactTracker::keyOf(const Collider& a, const Collider& b) {
    return a.id() < b.id() ? Key{a.id(), b.id()} : Key{b.id(), a.id()};
}

// dispatch leaves newTouches_ filled, so without this clearing the last step's contacts would
// count as touching again.
void ContactTracker::beginStep() {
    newOverlaps_.clear();
    newTouches_.clear();
}

void ContactTracker::addOverlap(Collider& a, Collider& b) {
    Key key = keyOf(a, b);
    // A pair reported more than once in a step keeps its first entry and so yields one event.
    if (newOverlaps_.count(key)) return;
    bool aFirst = a.id() < b.id();
    newOverlaps_.emplace(key, Pair{aFirst ? &a : &b, aFirst ? &b : &a});
}

void ContactTracker::addContact(Collider& a, Collider& b, const Vec3& point, const Vec3& normal, float separation,
                                const Vec3& relativeVelocity) {
    Key key = keyOf(a, b);
    bool aFirst = a.id() < b.id();
    // The first point of a pair creates the touch and fixes its relative velocity; later points
    // only add to contacts.
    auto [it, fresh] = newTouches_.try_emplace(key);
    Touch& t = it->second;
    if (fresh) {
        t.a = aFirst ? &a : &b;
        t.b = aFirst ? &b : &a;
        t.relativeVelocity = aFirst ? relativeVelocity : -relativeVelocity;
    }
    Collider& first = aFirst ? a : b;
    Collider& second = aFirst ? b : a;
    // Contacts are stored as seen from the lower id. If a has id 9 and b has id 4, the sides swap,
    // so a normal of (0, 1, 0) is stored as (0, -1, 0).
    t.contacts.push_back({point, aFirst ? normal : -normal, separation, &first, &second});
}

void ContactTracker::dispatch() {
    enum class Kind { Exit, Enter, Stay };
    struct Event {
        Kind kind;
        Pair pair;
    };
    std::vector<Event> events;
    // forget has already erased these pairs from overlaps_, so a collider that left and came back
    // between steps gets its exit here and a fresh enter below.
    for (auto& p : pendingExits_) events.push_back({Kind::Exit, p});
    pendingExits_.clear();
    for (auto& [key, pair] : overlaps_)
        if (!newOverlaps_.count(key)) events.push_back({Kind::Exit, pair});
    // Enter and stay are told apart by the previous step's overlaps_, so this must run before the
    // move below.
    for (auto& [key, pair] : newOverlaps_) events.push_back({overlaps_.count(key) ? Kind::Stay : Kind::Enter, pair});
    std::vector<Touch> enters;
    for (auto& [key, touch] : newTouches_)
        if (!touching_.count(key)) enters.push_back(touch);

    // The state is replaced before any callback runs, so that overlapping answers for this step
    // and forget queues exits for pairs that have just entered.
    overlaps_ = std::move(newOverlaps_);
    newOverlaps_.clear();
    touching_.clear();
    for (auto& [key, touch] : newTouches_) touching_.insert(key);

    for (Event& e : events) {
        switch (e.kind) {
            case Kind::Exit: deliverTrigger(e.pair.a, e.pair.b, &Behaviour::onTriggerExit); break;
            case Kind::Enter:
            case Kind::Stay:
                // Exits skip this test, since a collider that has left the world must still get
                // them.
                if (!inWorld(e.pair.a) || !inWorld(e.pair.b)) break;
                deliverTrigger(e.pair.a, e.pair.b, e.kind == Kind::Enter ? &Behaviour::onTriggerEnter : &Behaviour::onTriggerStay);
                break;
        }
    }
    for (Touch& t : enters) {
        if (!inWorld(t.a) || !inWorld(t.b)) continue;
        auto collisionFor = [&t](Collider& self, Collider& other, bool flip) {
            // The contacts are copied, so flipping the normals for b's side leaves the touch as
            // seen from a.
            Collision c{&self, &other, &other.object(), other.attachedRigidbody(), t.contacts, flip ? -t.relativeVelocity : t.relativeVelocity};
            for (ContactPoint& p : c.contacts) {
                if (flip) p.normal = -p.normal;
                p.thisCollider = &self;
                p.otherCollider = &other;
            }
            return c;
        };
        Collision forA = collisionFor(*t.a, *t.b, false);
        deliver(*t.a, [&](Behaviour& b) { b.onCollisionEnter(forA); });
        if (!t.a || !t.b) continue;
        Collision forB = collisionFor(*t.b, *t.a, true);
        deliver(*t.b, [&](Behaviour& b) { b.onCollisionEnter(forB); });
    }
}

void ContactTracker::forget(const Collider& collider) {
    auto involves = [&collider](const Key& k) { return k.first == collider.id() || k.second == collider.id(); };
    for (auto it = overlaps_.begin(); it != overlaps_.end();) {
        if (involves(it->first)) {
            pendingExits_.push_back(it->second);
            it = overlaps_.erase(it);
        } else {
            ++it;
        }
    }
    // Touches have no exit event, so they are dropped without queuing anything.
    for (auto it = touching_.begin(); it != touching_.end();) it = involves(*it) ? touching_.erase(it) : std::next(it);
}

// Reads the state of the last dispatch; overlaps added since then do not show yet.
bool ContactTracker::overlapping(const Collider& a, const Collider& b) const { return overlaps_.count(keyOf(a, b)) != 0; }

}  // namespace engine
