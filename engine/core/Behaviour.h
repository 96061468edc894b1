#pragma once
// engine::Behaviour — the base of every component, engine and game alike. Override the hooks you need.
//
// Lifecycle (written down in docs/engine.md and pinned by tests/core/LifecycleTest.cpp):
// - awake(): once, when the behaviour is created on an object that is active in hierarchy, or when its object
//   first becomes active. For a loaded scene every awake() (in hierarchy order) runs before any start().
// - onEnable(): after awake() and whenever the behaviour becomes enabled while its object is active.
// - start(): once, before the behaviour's first fixedUpdate() or update(), only while enabled.
// - fixedUpdate(): each physics step, before the physics world steps. update(): each frame.
//   lateUpdate(): each frame after every update(), routine and timed call.
// - onDisable(): when it stops being enabled-and-active (disabled, object deactivated, destroyed).
// - onDestroy(): once, when destroyed (after onDisable), if awake() ran.
// - Trigger, collision and joint-break hooks are called by engine/physics after each physics step.
// Only behaviours that override a per-step hook are called for it: the base versions unsubscribe on
// their first call, so per-frame work is opt-in.
//
// Routines (resumable, C++20 coroutines) stop when the object is deactivated or the behaviour destroyed;
// disabling the behaviour lets them run on. Timed calls by name run on while disabled or deactivated and are
// cancelled only by cancelInvoke() or destruction. Both follow the scaled clock unless they wait real time.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;    // engine/physics
struct Collision;  // engine/physics

class Behaviour : public detail::Trackable {
public:
    Behaviour() = default;
    ~Behaviour() override = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    Object& object() const { return *object_; }
    Scene& scene() const { return object_->scene(); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and its object active in hierarchy.
    bool isActiveAndEnabled() const;

    // --- hooks ---
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() { unsubscribe(kFixedUpdate); }
    virtual void update() { unsubscribe(kUpdate); }
    virtual void lateUpdate() { unsubscribe(kLateUpdate); }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onJointBreak(float /*breakForce*/) {}
    // While watchTransform(true) is in force: called at once whenever the world pose of this behaviour's object
    // changes, by a move of the object or of an ancestor. Engine systems use it to keep lists of what moved
    // instead of polling every object each step. It must not move objects.
    virtual void onTransformChanged() {}

    // --- resumable routines ---
    // Starts `routine` at once: it runs until its first co_await in this call.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

    // --- timed calls of a registered operation by name (see TypeRegistry) ---
    // An unknown name logs one warning and schedules nothing.
    void invoke(const std::string& operation, float delaySeconds);
    void invokeRepeating(const std::string& operation, float delaySeconds, float repeatSeconds);
    void cancelInvoke(const std::string& operation);
    void cancelInvoke();  // all of this behaviour's timed calls
    bool isInvoking(const std::string& operation) const;

    // Name of the registered type of this behaviour ("" when unregistered).
    const std::string& typeName() const;

    // Internal state for Scene and the frame loop.
    enum Hook : unsigned { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
    bool subscribed(Hook h) const { return (hooks_ & h) != 0; }
    int hierarchyIndex() const { return hierarchyIndex_; }
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

protected:
    // Takes this behaviour off, or back onto, the scene's list for a per-frame or per-step hook it overrides, for
    // behaviours that have nothing to do most of the time (a track piece rebuilds its mesh only when dirty).
    // Off the list it costs nothing in that phase. The base versions of the hooks take themselves off.
    void setHookActive(Hook hook, bool active);
    void watchTransform(bool on);
    bool watchingTransform() const { return watching_; }

private:
    friend class Object;
    friend class Scene;

    void unsubscribe(Hook h) { setHookActive(h, false); }
    // Lifecycle steps, each safe to call when it does not apply.
    void runAwake();
    void runEnable();
    void runDisable();

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
    bool watching_ = false;       // hears onTransformChanged
    unsigned hooks_ = kFixedUpdate | kUpdate | kLateUpdate;
    int hierarchyIndex_ = 0;  // place in the scene's hierarchy order, kept by the scene
};

}  // namespace engine
