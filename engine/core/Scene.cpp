/*
 * Keeps a scene's object tree and takes its behaviours through waking, start, the frame's phases,
 * routines, timed calls and destruction. owned_ holds the share that keeps an object alive; roots_
 * and the child lists only point at objects. Behaviour code can change the scene while a phase
 * runs, so phases work on snapshots and check entries again before use. Destroyed objects and
 * behaviours go to graveyard_ and are let go by flushDestroyed() at the end of the frame, so raw
 * pointers held by a phase stay valid.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/core/Serialization.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

Scene::Scene(Runtime* runtime, std::string name, int buildIndex, bool templateHolder)
    : runtime_(runtime), name_(std::move(name)), buildIndex_(buildIndex), templateHolder_(templateHolder) {}

Scene::~Scene() {
    // Objects go before the systems: components unregister from their systems in onDestroy.
    std::vector<Object*> roots = roots_;
    for (Object* r : roots)
        if (!r->isDestroyed()) destroyObjectNow(*r);
    graveyard_.clear();
    owned_.clear();
    systems_.clear();
}

// ---------------------------------------------------------------- objects

Object* Scene::createObject(std::string name, Object* parent) {
    // The new object belongs to this scene whatever its parent is, so the parent is expected to be
    // in this scene too.
    auto o = std::make_shared<Object>(*this, std::move(name));
    Object* raw = o.get();
    owned_.emplace(raw, std::move(o));
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
    } else {
        addRoot(raw);
    }
    hierarchyChanged();
    return raw;
}

void Scene::addRoot(Object* o, int index) {
    // An index outside the list appends: with three roots, both -1 and 7 become 3.
    if (index < 0 || index > int(roots_.size())) index = int(roots_.size());
    roots_.insert(roots_.begin() + index, o);
    hierarchyChanged();
}

void Scene::removeRoot(Object* o) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
    hierarchyChanged();
}

int Scene::rootIndex(const Object* o) const {
    auto it = std::find(roots_.begin(), roots_.end(), o);
    return it == roots_.end() ? -1 : int(it - roots_.begin());
}

// Only queues the object; flushDestroyed() does the work. The flag keeps a second call from
// queuing it again, and the queued share keeps its memory alive until then.
void Scene::destroy(Object* object) {
    if (!object || object->isDestroyed() || object->pendingDestroy_) return;
    object->pendingDestroy_ = true;
    pendingObjectDestroy_.push_back(std::static_pointer_cast<Object>(object->shared_from_this()));
}

void Scene::destroy(Behaviour* behaviour) {
    if (!behaviour || behaviour->isDestroyed()) return;
    // A behaviour has no pending flag and may be queued twice; the flush skips it the second time
    // because it is destroyed by then.
    pendingBehaviourDestroy_.push_back(std::static_pointer_cast<Behaviour>(behaviour->shared_from_this()));
}

// The callbacks run inside this call, but the memory is kept until the next flush. An object that
// was also queued by destroy() is skipped there.
void Scene::destroyImmediate(Object* object) {
    if (!object || object->isDestroyed()) return;
    destroyObjectNow(*object);
}

void Scene::destroyImmediate(Behaviour* behaviour) {
    if (!behaviour || behaviour->isDestroyed()) return;
    destroyBehaviourNow(*behaviour);
}

// The order matters. Disabling comes before onDestroy(), and a behaviour that never awoke gets no
// onDestroy(). Timed calls must be cancelled before markDestroyed(): they are matched through a
// Ref, which reads null once its target is marked, so a later cancel would find nothing.
void Scene::destroyBehaviourNow(Behaviour& b) {
    b.runDisable();
    b.watchTransform(false);
    stopRoutines(b);
    cancelTimedCalls(b, nullptr);
    if (b.awoken_) b.onDestroy();
    b.markDestroyed();
    Object& o = b.object();
    auto& comps = o.components_;
    auto it = std::find_if(comps.begin(), comps.end(), [&](auto& c) { return c.get() == &b; });
    if (it != comps.end()) {
        graveyard_.push_back(*it);  // freed at the end of the frame: a phase may still hold the pointer
        comps.erase(it);
    }
    hierarchyChanged();
}

void Scene::destroyObjectNow(Object& object) {
    // Children first, so a parent's onDestroy still sees a consistent (empty) subtree.
    std::vector<Object*> kids = object.children_;
    for (Object* c : kids)
        if (!c->isDestroyed()) destroyObjectNow(*c);
    std::vector<std::shared_ptr<Behaviour>> comps = object.components_;
    // The copied list holds shares, so the loop is not upset when destroyBehaviourNow() erases
    // from components_. The check skips a behaviour that another one's onDestroy() has already
    // destroyed.
    for (auto& b : comps)
        if (!b->isDestroyed()) destroyBehaviourNow(*b);
    object.detachFromParent();
    // Marked only after its components are gone, so Refs to the object still work inside their
    // onDestroy().
    object.markDestroyed();
    auto it = owned_.find(&object);
    if (it != owned_.end()) {
        // The share moves from owned_ to the graveyard, so the object leaves the scene now but its
        // memory lasts until the flush.
        graveyard_.push_back(it->second);
        owned_.erase(it);
    }
    hierarchyChanged();
}

// Roots are searched in list order and the first one with a match ends the search, so an equal
// name under a later root is not returned.
Object* Scene::find(const std::string& name) const {
    Object* found = nullptr;
    for (Object* r : roots_) {
        r->visit(false, [&](const Object& o) {
            if (o.name() == name) found = const_cast<Object*>(&o);
            return found == nullptr;
        });
        if (found) return found;
    }
    return nullptr;
}

Object* Scene::findWithTag(const std::string& tag) const {
    Object* found = nullptr;
    for (Object* r : roots_) {
        r->visit(false, [&](const Object& o) {
            if (o.tag() == tag) found = const_cast<Object*>(&o);
            return found == nullptr;
        });
        if (found) return found;
    }
    return nullptr;
}

std::vector<Object*> Scene::findAllWithTag(const std::string& tag) const {
    std::vector<Object*> out;
    for (Object* r : roots_)
        r->visit(false, [&](const Object& o) {
            if (o.tag() == tag) out.push_back(const_cast<Object*>(&o));
            return true;
        });
    return out;
}

void Scene::forEachObject(const std::function<void(Object&)>& fn) const {
    // A copy, so that fn may add or remove roots; roots added meanwhile are not visited.
    std::vector<Object*> roots = roots_;
    for (Object* r : roots)
        r->visit(true, [&](const Object& o) {
            fn(const_cast<Object&>(o));
            return true;
        });
}

// ---------------------------------------------------------------- copies

Object* Scene::instantiate(const Object& original, Object* parent) {
    WriteContext writer;
    writer.passThrough = true;
    Json doc = {{"objects", writeObjects(original, writer)}};
    ReadContext reader;
    reader.externalObjects = std::move(writer.externalObjects);
    reader.externalAssets = std::move(writer.externalAssets);
    beginBatch();
    std::vector<Object*> created;
    try {
        created = readObjects(*this, doc, reader, parent);
    } catch (const std::exception& e) {
        // The exits that wake nothing must lower the count raised by beginBatch() themselves, as
        // endBatch() is not reached.
        --batch_;
        Log::error(std::string("instantiate of \"") + original.name() + "\" failed: " + e.what());
        return nullptr;
    }
    if (created.empty()) {
        --batch_;
        return nullptr;
    }
    // Renamed before endBatch(), so awake() sees the final name: a copy of "Rock" is
    // "Rock(Clone)", and a copy of that copy is "Rock(Clone)(Clone)".
    created.front()->setName(original.name() + "(Clone)");
    endBatch(created);
    return created.front();
}

Object* Scene::instantiate(const Object& original, const Vec3& position, const Quat& rotation, Object* parent) {
    // Place the copy before it wakes, so awake() sees its final pose.
    beginBatch();
    // The batch opened above is still open when the inner call ends its own, which is what holds
    // back the waking.
    Object* copy = instantiate(original, parent);
    if (copy) copy->setPositionAndRotation(position, rotation);
    --batch_;
    if (copy) endBatch({copy});
    return copy;
}

Object* Scene::instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Object* parent) {
    Object* root = prefab.root();
    if (!root) {
        Log::error("instantiate: the template \"" + prefab.name() + "\" is empty");
        return nullptr;
    }
    return instantiate(*root, position, rotation, parent);
}

// Wakes the new objects unless waking is still suspended. The state of each object is checked just
// before its turn, because the awake() of an earlier one may have destroyed or deactivated it.
void Scene::endBatch(const std::vector<Object*>& created) {
    if (batch_ > 0) --batch_;
    if (awakeSuspended()) return;
    for (Object* o : created)
        if (o && !o->isDestroyed() && o->activeInHierarchy()) wakeSubtree(*o);
}

// The behaviours are collected first, as Refs: one that is destroyed by an earlier awake() reads
// as null and is skipped, and one added during the pass is not in the list.
void Scene::wakeSubtree(Object& root) {
    // Object by object in hierarchy order: each behaviour's awake() and then its onEnable().
    std::vector<Ref<Behaviour>> list;
    root.visit(false, [&](const Object& o) {
        for (auto& b : o.components()) list.push_back(b.get());
        return true;
    });
    for (auto& r : list) {
        Behaviour* b = r.get();
        if (!b || !b->object().activeInHierarchy()) continue;
        b->runAwake();
        b->runEnable();
    }
}

// Moves a tree to another scene without destroying it, so no onDestroy() runs. Ownership,
// routines, timed calls and pending starts all have to move along, because each scene serves only
// its own lists.
void Scene::transferTo(Object& root, Scene& target) {
    std::vector<Object*> subtree;
    root.visit(true, [&](const Object& o) {
        subtree.push_back(const_cast<Object*>(&o));
        return true;
    });
    root.detachFromParent();
    for (Object* o : subtree) {
        auto it = owned_.find(o);
        if (it == owned_.end()) continue;
        target.owned_.emplace(o, std::move(it->second));
        owned_.erase(it);
    }
    root.moveToScene(target);
    target.addRoot(&root);
    auto inSubtree = [&](const Behaviour* b) { return b && b->object_ && b->object_->isChildOf(root); };
    for (auto it = routines_.begin(); it != routines_.end();) {
        if (inSubtree((*it)->owner)) {
            target.routines_.push_back(*it);
            it = routines_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = timedCalls_.begin(); it != timedCalls_.end();) {
        if (inSubtree(it->target.get())) {
            target.timedCalls_.push_back(*it);
            it = timedCalls_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = pendingStarts_.begin(); it != pendingStarts_.end();) {
        if (inSubtree(it->get())) {
            target.pendingStarts_.push_back(*it);
            it = pendingStarts_.erase(it);
        } else {
            ++it;
        }
    }
    hierarchyChanged();
    target.hierarchyChanged();
    // Told last, when the tree has already left, and only in the scene it came from.
    for (SceneSystem* s : systemOrder_) s->objectsLeft();
}

// ---------------------------------------------------------------- phases

const std::vector<Behaviour*>& Scene::orderedBehaviours() {
    if (!orderDirty_) return ordered_;
    ordered_.clear();
    for (Object* r : roots_)
        r->visit(true, [&](const Object& o) {
            for (auto& b : o.components()) {
                b->hierarchyIndex_ = int(ordered_.size());
                ordered_.push_back(b.get());
            }
            return true;
        });
    orderDirty_ = false;
    for (HookList& list : hookLists_) list.dirty = true;
    return ordered_;
}

namespace {
int slotOf(Behaviour::Hook hook) { return hook == Behaviour::kFixedUpdate ? 0 : hook == Behaviour::kUpdate ? 1 : 2; }
}  // namespace

Scene::HookList& Scene::hookList(Behaviour::Hook hook) {
    // Must come before the dirty check, since a rebuild of the order is what marks this list
    // dirty.
    const std::vector<Behaviour*>& all = orderedBehaviours();
    HookList& list = hookLists_[slotOf(hook)];
    if (!list.dirty) return list;
    list.items.clear();
    for (Behaviour* b : all)
        if (b->subscribed(hook)) list.items.push_back(b);
    list.dirty = false;
    return list;
}

void Scene::hookChanged(Behaviour& b, Behaviour::Hook hook) {
    HookList& list = hookLists_[slotOf(hook)];
    if (list.dirty || orderDirty_) return;  // rebuilt before it is used
    if (!b.subscribed(hook)) {
        // Left in place: a phase skips it; the list drops it at its next rebuild.
        return;
    }
    // Back on: into its place in hierarchy order.
    auto at = std::lower_bound(list.items.begin(), list.items.end(), &b,
                               [](const Behaviour* x, const Behaviour* y) { return x->hierarchyIndex_ < y->hierarchyIndex_; });
    // It may still be in the list from before it unsubscribed; inserting it again would call it
    // twice per phase.
    if (at == list.items.end() || *at != &b) list.items.insert(at, &b);
}

void Scene::start() {
    if (running_ || templateHolder_) return;
    // Set before waking, so a start() call made from awake() returns at once.
    running_ = true;
    std::vector<Object*> roots = roots_;
    for (Object* r : roots)
        if (!r->isDestroyed() && r->activeInHierarchy()) wakeSubtree(*r);
}

void Scene::requestStart(Behaviour& b) { pendingStarts_.push_back(&b); }

// Repeats until the queue is empty, because start() may create behaviours that ask for their own
// start. An entry that is inactive or disabled is dropped and stays unstarted until it is
// requested again.
void Scene::runPendingStarts() {
    while (!pendingStarts_.empty()) {
        std::vector<Ref<Behaviour>> batch;
        batch.swap(pendingStarts_);
        for (auto& r : batch) {
            Behaviour* b = r.get();
            if (!b || b->started_ || !b->isActiveAndEnabled()) continue;
            // Set before the call, so a duplicate entry in the queue does not start it twice.
            b->started_ = true;
            b->start();
        }
    }
}

// Calls one hook on the subscribed behaviours, in hierarchy order. Those not yet started or not
// active are passed over but stay in the list, while destroyed or unsubscribed ones cause a
// rebuild before the next use.
template <class Fn>
void Scene::runPhase(Behaviour::Hook hook, Fn&& call) {
    // A snapshot in a reused list: behaviours created or subscribed during the phase join the next one.
    HookList& list = hookList(hook);
    phaseSnapshot_.assign(list.items.begin(), list.items.end());
    std::vector<Behaviour*> snapshot;
    // The buffer is taken out of the member while in use, so a nested phase would fill another
    // one; it is handed back at the end to save an allocation.
    snapshot.swap(phaseSnapshot_);
    std::size_t off = 0;
    for (Behaviour* b : snapshot) {
        // Destroyed behaviours stay in memory until the end of the frame, so the pointer is still valid.
        if (b->isDestroyed() || !b->subscribed(hook)) {
            ++off;
            continue;
        }
        if (!b->started_ || !b->isActiveAndEnabled()) continue;
        call(*b);
    }
    // Many left the list (the first call of a hook they do not override): drop them now rather than each phase.
    if (off > 0) list.dirty = true;
    snapshot.swap(phaseSnapshot_);
}

void Scene::fixedUpdate() {
    // Counted before the hooks run. A routine that suspends inside step 11 records 11 and waits
    // for step 12, while one that suspended after step 10 is due in step 11.
    ++fixedSteps_;
    runPhase(Behaviour::kFixedUpdate, [](Behaviour& b) { b.fixedUpdate(); });
}

void Scene::stepSystems(float dt) {
    std::vector<SceneSystem*> systems = systemOrder_;
    for (SceneSystem* s : systems) s->fixedStep(dt);
}

void Scene::update() {
    runPhase(Behaviour::kUpdate, [](Behaviour& b) { b.update(); });
}

void Scene::lateUpdate() {
    runPhase(Behaviour::kLateUpdate, [](Behaviour& b) { b.lateUpdate(); });
    std::vector<SceneSystem*> systems = systemOrder_;
    for (SceneSystem* s : systems) s->lateFrame();
}

// ---------------------------------------------------------------- routines

RoutineHandle Scene::addRoutine(Behaviour& owner, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->routine = std::move(routine);
    state->owner = &owner;
    // Listed before its first run, so that stopRoutines() can already find it if the routine's own
    // code stops its owner's routines.
    routines_.push_back(state);
    state->routine.resume();
    afterResume(*state);
    return RoutineHandle(state);
}

void Scene::afterResume(RoutineState& r) {
    if (r.routine.done()) {
        r.stopped = true;
        return;
    }
    const Clock& c = runtime_ ? runtime_->clock() : Runtime::current().clock();
    r.suspendedFrame = c.frameCount;
    r.suspendedStep = fixedSteps_;
    const RoutineWait& w = r.routine.wait();
    if (w.kind == WaitKind::ScaledSeconds) r.resumeAt = c.time + w.seconds;
    if (w.kind == WaitKind::RealSeconds) r.resumeAt = c.realTime + w.seconds;
}

bool Scene::routineDue(const RoutineState& r, WaitKind phase) const {
    const Clock& c = runtime_ ? runtime_->clock() : Runtime::current().clock();
    const RoutineWait& w = r.routine.wait();
    switch (phase) {
        case WaitKind::FixedStep:
            return w.kind == WaitKind::FixedStep && fixedSteps_ > r.suspendedStep;
        case WaitKind::EndOfFrame:
            // Needs no counter: a pass resumes a routine at most once, so a new end-of-frame wait
            // made during the pass holds until the next one.
            return w.kind == WaitKind::EndOfFrame;
        case WaitKind::NextFrame:
            // This phase also serves timed waits and conditions. The test keeps all of them from
            // resuming in the frame in which they suspended, even a wait of 0 seconds.
            if (c.frameCount <= r.suspendedFrame) return false;
            if (w.kind == WaitKind::NextFrame) return true;
            // Without the time scale test, a wait that is already due would resume while the game
            // is paused.
            if (w.kind == WaitKind::ScaledSeconds) return c.time + 1e-9 >= r.resumeAt && c.timeScale > 0;
            if (w.kind == WaitKind::RealSeconds) return c.realTime + 1e-9 >= r.resumeAt;
            if (w.kind == WaitKind::Until) return !w.condition || w.condition();
            return false;
        default:
            return false;
    }
}

void Scene::resumeRoutines(WaitKind phase) {
    if (routines_.empty()) return;
    // A snapshot in a reused list: a resumed routine may start or stop others.
    routineSnapshot_.assign(routines_.begin(), routines_.end());
    for (auto& r : routineSnapshot_) {
        // stopped is read again at each turn, so a routine stopped by an earlier one in this pass
        // does not run.
        if (r->stopped || !routineDue(*r, phase)) continue;
        r->routine.resume();
        afterResume(*r);
    }
    routineSnapshot_.clear();
    std::erase_if(routines_, [](const auto& r) { return r->stopped; });
}

// Only marks them. The caller may be one of these routines, and destroying a coroutine while it
// runs is undefined behaviour; resumeRoutines() erases them after its loop.
void Scene::stopRoutines(const Behaviour& owner) {
    for (auto& r : routines_)
        if (r->owner == &owner) r->stopped = true;
}

// ---------------------------------------------------------------- timed calls

void Scene::addTimedCall(TimedCall call) { timedCalls_.push_back(std::move(call)); }

// A null operation cancels all calls of the owner.
void Scene::cancelTimedCalls(const Behaviour& owner, const std::string* operation) {
    std::erase_if(timedCalls_, [&](const TimedCall& t) {
        return t.target.get() == &owner && (!operation || t.operation == *operation);
    });
}

bool Scene::hasTimedCall(const Behaviour& owner, const std::string& operation) const {
    return std::any_of(timedCalls_.begin(), timedCalls_.end(), [&](const TimedCall& t) {
        return t.target.get() == &owner && t.operation == operation;
    });
}

void Scene::runTimedCalls() {
    if (timedCalls_.empty()) return;
    const double now = Time::time();
    // Due calls move to a reused list first: an operation may schedule new calls while it runs.
    dueCalls_.clear();
    std::erase_if(timedCalls_, [&](TimedCall& t) {
        // A call whose target was destroyed is dropped here, whether it is due or not.
        if (!t.target) return true;
        if (t.dueAt > now + 1e-9) return false;
        dueCalls_.push_back(std::move(t));
        return true;
    });
    // Due calls run in order of their due time; ties keep the order in which they were made.
    std::stable_sort(dueCalls_.begin(), dueCalls_.end(),
                     [](const TimedCall& a, const TimedCall& b) { return a.dueAt < b.dueAt; });
    for (const TimedCall& t : dueCalls_) {
        // Looked up again, because a call made earlier in this loop may have destroyed the target.
        Behaviour* b = t.target.get();
        if (!b) continue;
        if (t.repeat > 0) {
            TimedCall next = t;
            // Counted from the due time, not from now, so delays do not add up: due at 1.0 with a
            // repeat of 0.5 and run at 1.02, it is next due at 1.5. A late call runs once per
            // pass, even when several periods have gone by.
            next.dueAt = t.dueAt + t.repeat;
            // Queued before the operation runs, so the operation can cancel its own repetition.
            timedCalls_.push_back(std::move(next));
        }
        TypeRegistry::instance().call(*b, t.operation);
    }
    dueCalls_.clear();
}

// ---------------------------------------------------------------- end of frame

void Scene::flushDestroyed() {
    // Loops because an onDestroy() may queue more. Each queue is moved out first, so new entries
    // land in an empty list and not in the one being walked.
    while (!pendingObjectDestroy_.empty() || !pendingBehaviourDestroy_.empty()) {
        auto objects = std::move(pendingObjectDestroy_);
        pendingObjectDestroy_.clear();
        for (auto& o : objects)
            if (!o->isDestroyed()) destroyObjectNow(*o);
        auto behaviours = std::move(pendingBehaviourDestroy_);
        pendingBehaviourDestroy_.clear();
        for (auto& b : behaviours)
            if (!b->isDestroyed()) destroyBehaviourNow(*b);
    }
    // The last step, as raw pointers to destroyed objects and behaviours may dangle from here on.
    graveyard_.clear();
}

}  // namespace engine
