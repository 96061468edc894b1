/*
 * Builds an AnimatorController from a JSON document and samples its tracks. The parse helpers
 * report bad input by throwing, and AnimatorController::parse() turns what they throw into one
 * error text and a null result, so a half-built controller does not get out. Names are checked
 * against each other only after everything is read, which lets a transition mention states in any
 * order. Playback builds on what parsing ensures: at least one state, and tracks with sorted keys
 * whose values are not empty.
 */
#include "engine/render/AnimatorController.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Serialization.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Derives from std::runtime_error so that the single std::exception handler in parse() catches it
// along with the JSON library's own errors.
struct BadEntry : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A number member that must fit a float, or `fallback` when it is missing.
float numberOr(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it == j.end() ? fallback : floatNumber(*it);
}

// Matching is exact, including case. `what` only names the kind of word in the error text.
template <class E>
E lookup(const std::string& name, std::initializer_list<std::pair<const char*, E>> table, const char* what) {
    for (const auto& [key, value] : table)
        if (name == key) return value;
    throw BadEntry(std::string("unknown ") + what + " \"" + name + "\"");
}

int parseChannel(const Json& j) {
    if (!j.contains("channel")) return -1;
    std::string c = j.at("channel").get<std::string>();
    if (c.size() == 1) {
        const std::string names = "xyzwrgba";
        auto at = names.find(c[0]);
        // The names form two groups of four, so the remainder maps both onto the same index: "y"
        // is at 1 and "g" at 5, and both give 1. A missing channel gives -1, meaning the whole
        // value.
        if (at != std::string::npos) return int(at % 4);
    }
    throw BadEntry("unknown channel \"" + c + "\" (use x, y, z, w or r, g, b, a)");
}

AnimationTarget parseTarget(const Json& j) {
    AnimationTarget t;
    t.path = j.value("path", "");
    t.channel = parseChannel(j);
    // The presence of "component" decides the kind of target: then "field" is required and
    // "property" is not looked at. Without it, "property" must be one of the four names below.
    if (j.contains("component")) {
        t.kind = AnimationTarget::Kind::Field;
        t.component = j.at("component").get<std::string>();
        t.field = j.at("field").get<std::string>();
        return t;
    }
    t.kind = lookup<AnimationTarget::Kind>(j.at("property").get<std::string>(),
                                          {{"localPosition", AnimationTarget::Kind::LocalPosition},
                                           {"localScale", AnimationTarget::Kind::LocalScale},
                                           {"localEulerAngles", AnimationTarget::Kind::LocalEulerAngles},
                                           {"active", AnimationTarget::Kind::Active}},
                                          "property");
    return t;
}

// A key value: a number, a bool or an array of numbers.
std::vector<float> parseValue(const Json& v, bool& boolean) {
    if (v.is_boolean()) {
        // The flag is only raised here and not lowered, so one bool among the keys makes the whole
        // track step instead of blend.
        boolean = true;
        return {v.get<bool>() ? 1.f : 0.f};
    }
    if (v.is_number()) return {floatNumber(v)};
    if (v.is_array()) {
        std::vector<float> out;
        for (const Json& e : v) out.push_back(floatNumber(e));
        // An empty list falls through to the error. Code that applies a sample reads v[0] without
        // checking, so a value needs at least one number.
        if (!out.empty()) return out;
    }
    throw BadEntry("a key value must be a number, a bool or a list of numbers");
}

AnimationTrack parseTrack(const Json& j) {
    AnimationTrack track;
    track.target = parseTarget(j);
    // Activation steps between keys even when they are written as the numbers 0 and 1.
    track.boolean = track.target.kind == AnimationTarget::Kind::Active;
    for (const Json& k : j.at("keys")) {
        if (!k.is_array() || k.size() != 2) throw BadEntry("a key is [time, value]");
        track.keys.push_back({floatNumber(k[0]), parseValue(k[1], track.boolean)});
    }
    if (track.keys.empty()) throw BadEntry("a track needs at least one key");
    // sample() needs the keys in time order. The sort is stable so that two keys at the same time
    // make a jump in document order: with [1, 0] then [1, 5], values approach 0 before time 1 and
    // start from 5 at time 1.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    return track;
}

AnimationEvent parseEvent(const Json& j) {
    AnimationEvent e;
    e.time = floatNumber(j.at("time"));
    e.component = j.value("component", "");
    e.operation = j.at("operation").get<std::string>();
    if (j.contains("arg")) {
        ReadContext ctx;
        FieldCodec<OpArg>::read(e.arg, j.at("arg"), ctx);
    }
    return e;
}

AnimatorState parseState(const Json& j) {
    AnimatorState s;
    s.name = j.at("name").get<std::string>();
    s.speed = numberOr(j, "speed", 1.f);
    s.clip.loop = j.value("loop", false);
    for (const Json& t : j.value("tracks", Json::array())) s.clip.tracks.push_back(parseTrack(t));
    for (const Json& e : j.value("events", Json::array())) s.clip.events.push_back(parseEvent(e));
    // Without a "length" the clip ends at the latest key of its tracks: last keys at 0.5 and 1.2
    // give 1.2. Events do not count, so a state with events alone has length 0 unless one is
    // given. The keys are already sorted, so back() is the latest.
    float lastKey = 0;
    for (const AnimationTrack& t : s.clip.tracks) lastKey = std::max(lastKey, t.keys.back().time);
    s.clip.length = numberOr(j, "length", lastKey);
    return s;
}

AnimatorCondition parseCondition(const Json& j) {
    AnimatorCondition c;
    c.parameter = j.at("parameter").get<std::string>();
    // A condition with only a parameter name means "is set", the usual form for bools and
    // triggers.
    c.mode = lookup<AnimatorConditionMode>(j.value("mode", "if"),
                                           {{"if", AnimatorConditionMode::If},
                                            {"ifNot", AnimatorConditionMode::IfNot},
                                            {"equals", AnimatorConditionMode::Equals},
                                            {"notEquals", AnimatorConditionMode::NotEquals},
                                            {"greater", AnimatorConditionMode::Greater},
                                            {"less", AnimatorConditionMode::Less}},
                                           "condition mode");
    c.threshold = numberOr(j, "value", 0.f);
    return c;
}

AnimatorParameter parseParameter(const Json& j) {
    AnimatorParameter p;
    p.name = j.at("name").get<std::string>();
    p.type = lookup<AnimatorParameterType>(j.at("type").get<std::string>(),
                                           {{"bool", AnimatorParameterType::Bool},
                                            {"int", AnimatorParameterType::Int},
                                            {"float", AnimatorParameterType::Float},
                                            {"trigger", AnimatorParameterType::Trigger}},
                                           "parameter type");
    if (j.contains("default")) {
        const Json& d = j.at("default");
        // Bool defaults become 1 or 0, the same form the Animator stores; without "default" the
        // member keeps its initial value.
        p.defaultValue = d.is_boolean() ? (d.get<bool>() ? 1.f : 0.f) : floatNumber(d);
    }
    return p;
}

// Checks what playback takes for granted: advance() uses the first state when no default is named
// and enters the target of a transition without testing it for null. "any" is a reserved source
// and need not be a state.
void check(const AnimatorController& c) {
    if (c.states.empty()) throw BadEntry("no states");
    if (!c.defaultState.empty() && !c.state(c.defaultState))
        throw BadEntry("default state \"" + c.defaultState + "\" is not a state");
    for (const AnimatorTransition& t : c.transitions) {
        if (!c.state(t.to)) throw BadEntry("transition to unknown state \"" + t.to + "\"");
        if (t.from != "any" && !c.state(t.from)) throw BadEntry("transition from unknown state \"" + t.from + "\"");
        // Such a transition would be open at all times and leave its source state on the first
        // advance that reaches it.
        if (t.conditions.empty() && t.exitTime < 0)
            throw BadEntry("transition " + t.from + " -> " + t.to + " needs conditions or an exit time");
        for (const AnimatorCondition& cond : t.conditions)
            if (!c.parameter(cond.parameter))
                throw BadEntry("transition " + t.from + " -> " + t.to + " tests unknown parameter \"" +
                               cond.parameter + "\"");
    }
}

}  // namespace

// Times outside the keys hold the first or last value. Past these two checks, time lies strictly
// between the ends, so upper_bound() finds a key that is neither the first nor the end, and next -
// 1 is valid.
std::vector<float> AnimationTrack::sample(float time) const {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationKey& k) { return t < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    // Stepping tracks keep the earlier key's value until the next key is reached.
    if (boolean) return a.value;
    // Keys of 10 at time 1 and 20 at time 3, sampled at 1.5, give f = 0.25 and the value 12.5. If
    // the two lists differ in length, the result has the shorter one.
    float f = (time - a.time) / std::max(b.time - a.time, 1e-6f);
    std::vector<float> out(std::min(a.value.size(), b.value.size()));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
    return out;
}

std::shared_ptr<AnimatorController> AnimatorController::parse(const Json& doc, std::string& error) {
    auto c = std::make_shared<AnimatorController>();
    try {
        for (const Json& p : doc.value("parameters", Json::array())) c->parameters.push_back(parseParameter(p));
        for (const Json& s : doc.at("states")) c->states.push_back(parseState(s));
        c->defaultState = doc.value("defaultState", "");
        for (const Json& t : doc.value("transitions", Json::array())) {
            AnimatorTransition tr;
            tr.from = t.value("from", "any");
            tr.to = t.at("to").get<std::string>();
            // A negative exit time means none, so the transition depends on its conditions alone.
            tr.exitTime = numberOr(t, "exitTime", -1.f);
            for (const Json& cond : t.value("conditions", Json::array())) tr.conditions.push_back(parseCondition(cond));
            c->transitions.push_back(std::move(tr));
        }
        // Must come last, as it looks up the states and parameters collected above.
        check(*c);
    } catch (const std::exception& e) {
        error = std::string("animator controller: ") + e.what();
        return nullptr;
    }
    return c;
}

// The first of several states with the same name is found. The pointer leads into the states
// vector, so it holds only while that vector is unchanged and the controller lives.
const AnimatorState* AnimatorController::state(const std::string& name) const {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimatorParameter* AnimatorController::parameter(const std::string& name) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace engine
