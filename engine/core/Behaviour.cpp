/*
 * Runs a behaviour's life cycle and passes its routines, timed calls and hooks on to the scene.
 * runAwake() has to come first: until then setEnabled() only records the flag and runEnable() does
 * nothing. After that enabledCalled_ keeps onEnable() and onDisable() in strict alternation,
 * however often the object or the behaviour is switched.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && object_ && !isDestroyed() && object_->activeInHierarchy();
}

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!awoken_ || isDestroyed()) return;
    if (enabled)
        runEnable();
    else
        runDisable();
}

void Behaviour::runAwake() {
    if (awoken_) return;
    awoken_ = true;
    awake();
}

void Behaviour::runEnable() {
    if (!awoken_ || enabledCalled_ || !enabled_ || isDestroyed() || !object_->activeInHierarchy()) return;
    // Set before the call, so a behaviour that disables itself inside onEnable() still gets its
    // onDisable().
    enabledCalled_ = true;
    onEnable();
    if (!started_) scene().requestStart(*this);
}

void Behaviour::runDisable() {
    if (!enabledCalled_) return;
    enabledCalled_ = false;
    onDisable();
}

void Behaviour::setHookActive(Hook hook, bool active) {
    if (subscribed(hook) == active) return;
    // Hooks are bits of one mask: clearing 4 from 5 leaves 1. The mask changes before the scene is
    // told, so the scene can already read the new state.
    hooks_ = active ? hooks_ | unsigned(hook) : hooks_ & ~unsigned(hook);
    if (object_) object_->scene().hookChanged(*this, hook);
}

void Behaviour::watchTransform(bool on) {
    if (watching_ == on || !object_) return;
    watching_ = on;
    // The object counts its watchers; the test above keeps one behaviour from being counted twice.
    object_->addWatchers(on ? 1 : -1);
}

RoutineHandle Behaviour::startRoutine(Routine routine) {
    if (!object_ || isDestroyed() || !object_->activeInHierarchy()) {
        Log::warning("startRoutine on \"" + (object_ ? object_->name() : std::string("?")) +
                     "\" ignored: its object is inactive");
        return {};
    }
    return scene().addRoutine(*this, std::move(routine));
}

void Behaviour::stopRoutine(const RoutineHandle& handle) {
    if (auto s = handle.state(); s && s->owner == this) s->stopped = true;
}

void Behaviour::stopAllRoutines() { scene().stopRoutines(*this); }

void Behaviour::invoke(const std::string& operation, float delaySeconds) {
    invokeRepeating(operation, delaySeconds, -1);
}

void Behaviour::invokeRepeating(const std::string& operation, float delaySeconds, float repeatSeconds) {
    // typeid of *this gives the most derived type, so a subclass has to be registered itself for
    // its operations to be found.
    const TypeInfo* info = TypeRegistry::instance().find(typeid(*this));
    if (!info || !info->operation(operation)) {
        Log::warning("invoke: " + (info ? info->name : std::string("unregistered behaviour")) +
                     " has no operation \"" + operation + "\"");
        return;
    }
    TimedCall call;
    call.target = this;
    call.operation = operation;
    // At time 10 a delay of 1.5 is due at 11.5; a negative delay is due at once, at 10.
    call.dueAt = Time::time() + double(delaySeconds < 0 ? 0 : delaySeconds);
    call.repeat = repeatSeconds;
    scene().addTimedCall(std::move(call));
}

void Behaviour::cancelInvoke(const std::string& operation) { scene().cancelTimedCalls(*this, &operation); }
void Behaviour::cancelInvoke() { scene().cancelTimedCalls(*this, nullptr); }

bool Behaviour::isInvoking(const std::string& operation) const { return scene().hasTimedCall(*this, operation); }

const std::string& Behaviour::typeName() const {
    static const std::string none;
    const TypeInfo* info = TypeRegistry::instance().find(typeid(*this));
    return info ? info->name : none;
}

}  // namespace engine
