#pragma once
// engine::Scene — owns a hierarchy of objects and runs their behaviours' phases for the Runtime.
//
// Call order within a phase is hierarchy order: roots in their order, each object before its children,
// behaviours of one object in the order they were added. Objects created during a phase join the next one.
// destroy() takes effect at the end of the frame; destroyImmediate() at once (Refs read null straight away).
//
// A scene may also be a template holder (Prefab): its objects are never awoken or updated and serve only as
// originals for instantiate().
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Runtime;
class Prefab;

// Per-scene engine systems (the physics world, the render lists) hang off the scene by type.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // Each physics step, after every fixedUpdate() and the routines waiting for the step.
    virtual void fixedStep(float /*dt*/) {}
    // Once per frame after lateUpdate().
    virtual void lateFrame() {}
    // Objects of this scene were moved to another one (kept across a scene load); their components may have to
    // follow them into that scene's systems.
    virtual void objectsLeft() {}
};

struct TimedCall {
    Ref<Behaviour> target;
    std::string operation;
    double dueAt = 0;      // scaled clock
    float repeat = -1;     // s; negative = once
};

class Scene {
public:
    Scene(Runtime* runtime, std::string name, int buildIndex, bool templateHolder = false);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isTemplateHolder() const { return templateHolder_; }
    Runtime* runtime() const { return runtime_; }
    // True from the moment the scene became the running one (behaviours awaken as they are created).
    bool isRunning() const { return running_; }

    // --- objects ---
    Object* createObject(std::string name, Object* parent = nullptr);
    const std::vector<Object*>& roots() const { return roots_; }
    void destroy(Object* object);
    void destroy(Behaviour* behaviour);
    void destroyImmediate(Object* object);
    void destroyImmediate(Behaviour* behaviour);
    // First object with this name that is active in hierarchy, in hierarchy order.
    Object* find(const std::string& name) const;
    Object* findWithTag(const std::string& tag) const;
    std::vector<Object*> findAllWithTag(const std::string& tag) const;
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        for (Object* r : roots_)
            if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Object* r : roots_)
            for (T* t : r->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }
    // Depth-first over every object in hierarchy order, active or not.
    void forEachObject(const std::function<void(Object&)>& fn) const;

    // Copies `original` and its descendants with all registered fields; references inside the copy point to
    // the copy, references to outside objects and assets are kept. The copy is placed at the world pose under
    // `parent` (nullptr = root) and wakes if active.
    Object* instantiate(const Object& original, Object* parent = nullptr);
    Object* instantiate(const Object& original, const Vec3& position, const Quat& rotation, Object* parent = nullptr);
    Object* instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Object* parent = nullptr);

    // --- systems ---
    template <class S>
    S& system() {
        auto it = systems_.find(typeid(S));
        if (it == systems_.end()) {
            it = systems_.emplace(typeid(S), std::make_unique<S>(*this)).first;
            systemOrder_.push_back(it->second.get());
        }
        return static_cast<S&>(*it->second);
    }
    template <class S>
    S* findSystem() const {
        auto it = systems_.find(typeid(S));
        return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
    }

    // --- frame phases, called by the Runtime in the order of the frame loop ---
    void start();  // the scene becomes the running one: wake every active object in hierarchy order
    void runPendingStarts();
    void fixedUpdate();
    void stepSystems(float dt);
    void update();
    void lateUpdate();
    void resumeRoutines(WaitKind kind);
    void runTimedCalls();
    void flushDestroyed();

    // --- used by Behaviour ---
    RoutineHandle addRoutine(Behaviour& owner, Routine routine);
    void stopRoutines(const Behaviour& owner);
    void addTimedCall(TimedCall call);
    void cancelTimedCalls(const Behaviour& owner, const std::string* operation);
    bool hasTimedCall(const Behaviour& owner, const std::string& operation) const;

    // --- used by Object, Behaviour and the Runtime ---
    void hierarchyChanged() { orderDirty_ = true; }
    // A behaviour came onto or went off the list of a hook (Behaviour::setHookActive).
    void hookChanged(Behaviour& b, Behaviour::Hook hook);
    void addRoot(Object* o, int index = -1);
    void removeRoot(Object* o);
    int rootIndex(const Object* o) const;
    void requestStart(Behaviour& b);
    // While a batch is open (loading or copying objects) new behaviours do not wake; endBatch wakes them.
    void beginBatch() { ++batch_; }
    void endBatch(const std::vector<Object*>& created);
    bool awakeSuspended() const { return batch_ > 0 || !running_ || templateHolder_; }
    // Moves `root` and its subtree, with their routines and timed calls, into `target`.
    void transferTo(Object& root, Scene& target);
    long fixedStepCount() const { return fixedSteps_; }

private:
    const std::vector<Behaviour*>& orderedBehaviours();
    void destroyObjectNow(Object& object);
    void destroyBehaviourNow(Behaviour& b);
    void wakeSubtree(Object& root);
    bool routineDue(const RoutineState& r, WaitKind phase) const;
    void afterResume(RoutineState& r);
    template <class Fn>
    void runPhase(Behaviour::Hook hook, Fn&& call);

    Runtime* runtime_;
    std::string name_;
    int buildIndex_;
    bool templateHolder_;
    bool running_ = false;

    std::unordered_map<const Object*, std::shared_ptr<Object>> owned_;
    std::vector<Object*> roots_;
    std::vector<std::shared_ptr<Object>> pendingObjectDestroy_;
    std::vector<std::shared_ptr<Behaviour>> pendingBehaviourDestroy_;
    std::vector<std::shared_ptr<detail::Trackable>> graveyard_;  // destroyed now, freed at the end of the frame

    std::vector<Behaviour*> ordered_;
    bool orderDirty_ = true;
    // Per hook, the behaviours subscribed to it, in hierarchy order: a phase visits only those.
    struct HookList {
        std::vector<Behaviour*> items;
        bool dirty = true;  // rebuilt from ordered_ before the next phase
    };
    HookList hookLists_[3];
    HookList& hookList(Behaviour::Hook hook);
    std::vector<Behaviour*> phaseSnapshot_;
    std::vector<Ref<Behaviour>> pendingStarts_;

    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<TimedCall> timedCalls_;
    std::vector<TimedCall> dueCalls_;                             // reused by runTimedCalls
    std::vector<std::shared_ptr<RoutineState>> routineSnapshot_;  // reused by resumeRoutines
    long fixedSteps_ = 0;
    int batch_ = 0;

    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> systemOrder_;
};

}  // namespace engine
