/*
 * Plays one state of a controller at a time and writes its sampled tracks onto the object and its
 * children. Parameters of every type are kept as floats in values_, which transitions test and
 * triggers are cleared in. bound_ remembers the controller that values_ and state_ belong to; when
 * it differs from the public controller, the next set, play or advance rebuilds the parameters and
 * forgets the state. state_ is a plain pointer into that controller, kept alive by bound_.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Serialization.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Walks child names from the root: "" is the root itself, "a/b" is child b of child a. Among
// siblings with the same name the first wins, and a missing step gives null.
Object* resolve(Object& root, const std::string& path) {
    Object* o = &root;
    std::size_t begin = 0;
    while (o && begin < path.size()) {
        std::size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        std::string name = path.substr(begin, end - begin);
        Object* next = nullptr;
        for (Object* c : o->children())
            if (c->name() == name) {
                next = c;
                break;
            }
        o = next;
        begin = end + 1;
    }
    return o;
}

// With channel 1, (1, 2, 3) and {5} give (1, 5, 3). With channel -1, the list overwrites from x on
// and leaves the rest: {5, 6} gives (5, 6, 3).
Vec3 withChannel(Vec3 current, const std::vector<float>& v, int channel) {
    if (channel >= 0 && channel < 3) {
        current[channel] = v[0];
        return current;
    }
    for (std::size_t i = 0; i < 3 && i < v.size(); ++i) current[int(i)] = v[i];
    return current;
}

// Writes a value into a registered field through its JSON form, so any field kind the registry knows works.
void writeField(Object& target, const AnimationTarget& t, const std::vector<float>& v, bool boolean) {
    for (const auto& b : target.components()) {
        if (b->isDestroyed() || b->typeName() != t.component) continue;
        const TypeInfo* info = TypeRegistry::instance().find(t.component);
        const FieldInfo* field = info ? info->field(t.field) : nullptr;
        if (!field) return;
        WriteContext wctx;
        // The current value is read first so that only the animated part changes: channel 3 of a
        // four-element array replaces the last element and writes the other three back as they
        // were.
        Json value = field->write(b.get(), wctx);
        // Keeps integer fields integers by rounding, so 2.6 is written as 3.
        auto number = [&](const Json& old, float x) { return old.is_number_integer() ? Json(int(std::lround(x))) : Json(x); };
        if (t.channel >= 0 && value.is_array() && std::size_t(t.channel) < value.size())
            value[std::size_t(t.channel)] = number(value[std::size_t(t.channel)], v[0]);
        else if (value.is_array())
            for (std::size_t i = 0; i < value.size() && i < v.size(); ++i) value[i] = number(value[i], v[i]);
        else if (boolean || value.is_boolean())
            value = v[0] >= 0.5f;
        else
            value = number(value, v[0]);
        ReadContext rctx;
        try {
            field->read(b.get(), value, rctx);
        } catch (const FieldError& e) {
            Log::warning("Animator: cannot write " + t.component + "." + t.field + ": " + e.what());
        }
        // Only the first live component of the named type is animated, even if the object has
        // several.
        return;
    }
}

void applyTrack(Object& root, const AnimationTrack& track, float time) {
    Object* o = resolve(root, track.target.path);
    if (!o) return;
    std::vector<float> v = track.sample(time);
    const AnimationTarget& t = track.target;
    switch (t.kind) {
        case AnimationTarget::Kind::LocalPosition: o->setLocalPosition(withChannel(o->localPosition(), v, t.channel)); break;
        case AnimationTarget::Kind::LocalScale: o->setLocalScale(withChannel(o->localScale(), v, t.channel)); break;
        case AnimationTarget::Kind::LocalEulerAngles:
            o->setLocalEulerAngles(withChannel(o->localEulerAngles(), v, t.channel));
            break;
        case AnimationTarget::Kind::Active:
            // Tracks are written on every advance, so setActive() is called only when the state
            // really differs.
            if (o->activeSelf() != (v[0] >= 0.5f)) o->setActive(v[0] >= 0.5f);
            break;
        case AnimationTarget::Kind::Field: writeField(*o, t, v, track.boolean); break;
    }
}

}  // namespace

void Animator::update() { advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

// The state must go together with the values, because it points into the controller that bound_
// has just let go of. With state_ null, the next advance() enters the default state.
void Animator::resetParameters() {
    bound_ = controller;
    values_.clear();
    state_ = nullptr;
    if (!controller) return;
    for (const AnimatorParameter& p : controller->parameters) values_[p.name] = p.defaultValue;
}

// warned_ outlives a change of controller, so a name already reported stays quiet. Only setFloat()
// asks; reading an undeclared name just gives 0.
bool Animator::known(const std::string& name) const {
    if (controller && controller->parameter(name)) return true;
    if (!warned_[name]) {
        warned_[name] = true;
        Log::warning("Animator on \"" + object().name() + "\": no parameter \"" + name + "\"");
    }
    return false;
}

// The typed setters all store floats: true and a set trigger are 1, false and a reset trigger are
// 0. Integers are therefore exact only up to 16777216 in size.
void Animator::setBool(const std::string& name, bool value) { setFloat(name, value ? 1.f : 0.f); }
bool Animator::getBool(const std::string& name) const { return getFloat(name) >= 0.5f; }
void Animator::setInteger(const std::string& name, int value) { setFloat(name, float(value)); }
int Animator::getInteger(const std::string& name) const { return int(std::lround(getFloat(name))); }
void Animator::setTrigger(const std::string& name) { setFloat(name, 1); }
void Animator::resetTrigger(const std::string& name) { setFloat(name, 0); }

void Animator::setFloat(const std::string& name, float value) {
    if (bound_ != controller) resetParameters();
    if (known(name)) values_[name] = value;
}

float Animator::getFloat(const std::string& name) const {
    if (bound_ != controller) {  // not played yet, or the controller was swapped: its defaults hold
        const AnimatorParameter* p = controller ? controller->parameter(name) : nullptr;
        return p ? p->defaultValue : 0.f;
    }
    auto it = values_.find(name);
    return it == values_.end() ? 0.f : it->second;
}

void Animator::play(const std::string& stateName) {
    if (bound_ != controller) resetParameters();
    const AnimatorState* s = controller ? controller->state(stateName) : nullptr;
    if (!s) {
        Log::warning("Animator on \"" + object().name() + "\": no state \"" + stateName + "\"");
        return;
    }
    enter(s);
    // Writes the first pose at once, so the object does not show the old state until the next
    // update.
    apply();
}

void Animator::enter(const AnimatorState* state) {
    state_ = state;
    time_ = 0;
    // fireEvents() leaves out its lower bound, so the range has to begin just below 0 to include
    // an event at time 0.
    fireEvents(-1e-6f, 0);  // events at the very start of the clip
}

// time_ itself is not wrapped, since exit times and events need the total: a looping clip of
// length 1.5 at time_ 4 is sampled at 1. A clip that does not loop runs past its end, where
// sample() holds the last key.
float Animator::clipTime() const {
    const AnimationClip& clip = state_->clip;
    if (clip.loop && clip.length > 0) return std::fmod(time_, clip.length);
    return time_;
}

bool Animator::holds(const AnimatorCondition& c) const {
    float v = getFloat(c.parameter);
    switch (c.mode) {
        case AnimatorConditionMode::If: return v >= 0.5f;
        case AnimatorConditionMode::IfNot: return v < 0.5f;
        case AnimatorConditionMode::Equals: return std::lround(v) == std::lround(c.threshold);
        case AnimatorConditionMode::NotEquals: return std::lround(v) != std::lround(c.threshold);
        case AnimatorConditionMode::Greater: return v > c.threshold;
        case AnimatorConditionMode::Less: return v < c.threshold;
    }
    return false;
}

// The first match in list order wins, so the order of transitions is their priority. An "any"
// transition skips the state it leads to; otherwise it would restart that state on each advance
// while its conditions hold.
const AnimatorTransition* Animator::pickTransition() const {
    for (const AnimatorTransition& t : controller->transitions) {
        if (t.from == "any" ? t.to == state_->name : t.from != state_->name) continue;
        if (t.exitTime >= 0) {
            float length = state_->clip.length;
            // Exit time counts in clip lengths and may exceed 1 on a loop: with length 2 and
            // exitTime 1.5 the transition opens at time_ 3. A clip of length 0 counts as played
            // once.
            float played = length > 0 ? time_ / length : 1.f;
            if (played < t.exitTime) continue;
        }
        bool all = true;
        for (const AnimatorCondition& c : t.conditions) all = all && holds(c);
        if (all) return &t;
    }
    return nullptr;
}

void Animator::fireEvents(float from, float to) const {
    const AnimationClip& clip = state_->clip;
    if (clip.events.empty() || to <= from) return;
    float length = clip.length;
    for (const AnimationEvent& e : clip.events) {
        bool crossed = false;
        if (clip.loop && length > 0) {
            // Count the passes over e.time in (from, to] across loop wraps.
            float first = std::floor((from - e.time) / length) + 1;
            // `first` is the lowest loop number that puts the event after `from`. With length 2,
            // an event at 0.5 and the range (1.9, 2.6], it is 1, and 0.5 + 2 = 2.5 lies inside. An
            // event fires once per call, even when a long step covers several loops.
            crossed = e.time + first * length <= to;
        } else {
            crossed = e.time > from && e.time <= to;
        }
        if (crossed) EventBinding{Ref<Object>(&object()), e.component, e.operation, e.arg}.invoke();
    }
}

void Animator::advance(float dt) {
    if (bound_ != controller) resetParameters();
    if (!controller) return;
    if (!state_) {
        const std::string& first = controller->defaultState.empty() ? controller->states.front().name
                                                                      : controller->defaultState;
        // The first call only enters the starting state and does not add dt, so the clip is shown
        // from time 0.
        enter(controller->state(first));
    } else {
        float before = time_;
        time_ += dt * speed * state_->speed;
        fireEvents(before, time_);
    }
    if (const AnimatorTransition* t = pickTransition()) {
        // Only triggers tested by the chosen transition are used up; others stay set until a
        // transition takes them or they are reset. This happens before enter(), so a trigger set
        // by a start event of the new state is not wiped.
        for (const AnimatorCondition& c : t->conditions) {
            const AnimatorParameter* p = controller->parameter(c.parameter);
            if (p && p->type == AnimatorParameterType::Trigger) values_[c.parameter] = 0;
        }
        enter(controller->state(t->to));
    }
    apply();
}

void Animator::apply() const {
    float t = clipTime();
    // Tracks are applied in list order, so a later track wins where two write the same value.
    for (const AnimationTrack& track : state_->clip.tracks) applyTrack(object(), track, t);
}

}  // namespace engine
