#pragma once
// engine::AnimatorController — the state machine an Animator plays, read from a small JSON asset
// (*.animator.json, format in docs/engine.md): parameters, states each holding one clip of property tracks,
// and transitions taken on parameter conditions or at the end of a clip.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

// What a track drives on the object at `path` (child names joined by '/', empty = the animator's object):
// a built-in transform or activation property, or a registered field of a component on it.
struct AnimationTarget {
    enum class Kind { LocalPosition, LocalScale, LocalEulerAngles, Active, Field };
    std::string path;
    Kind kind = Kind::LocalPosition;
    std::string component;  // Field: registered type name
    std::string field;      // Field: registered field name
    int channel = -1;       // one component (x/y/z/w or r/g/b/a) of a vector or colour; -1 = the whole value
};

struct AnimationKey {
    float time = 0;            // s from the start of the clip
    std::vector<float> value;  // one number per channel
};

struct AnimationTrack {
    AnimationTarget target;
    bool boolean = false;  // values are true/false and change in steps
    std::vector<AnimationKey> keys;  // sorted by time
    // Linear between keys, held before the first and after the last.
    std::vector<float> sample(float time) const;
};

// An operation called when playback passes `time`, on the animator's object (as UI events are bound).
struct AnimationEvent {
    float time = 0;  // s
    std::string component;
    std::string operation;
    OpArg arg;
};

struct AnimationClip {
    float length = 0;  // s
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1;
};

enum class AnimatorConditionMode { If, IfNot, Equals, NotEquals, Greater, Less };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // a state name, or "any" (any state but the destination)
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold; triggers tested here are consumed
    float exitTime = -1;  // fraction of the clip that must have played (>= 0), or -1 for none
};

class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // the first state when empty

    // Reads the JSON form; nullptr with `error` naming the bad entry.
    static std::shared_ptr<AnimatorController> parse(const nlohmann::json& doc, std::string& error);

    const AnimatorState* state(const std::string& name) const;
    const AnimatorParameter* parameter(const std::string& name) const;
};

}  // namespace engine
