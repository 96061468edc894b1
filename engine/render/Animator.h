#pragma once
// engine::Animator — plays an AnimatorController on its object: parameters set by game code choose the state,
// and each frame the current state's clip writes its tracks (transform, activation or any registered field
// such as a UI image's colour alpha). One state plays at a time; transitions switch at once, without blending.
// Per frame: advance the clip, fire its events, take at most one transition, then write the tracks.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/render/AnimatorController.h"

namespace engine {

class Animator : public Behaviour {
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;            // playback speed multiplier
    bool unscaledTime = false;  // play on real time (menus shown while the game is paused)

    // Parameters; names the controller does not declare log one warning each and are ignored.
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setInteger(const std::string& name, int value);
    int getInteger(const std::string& name) const;
    void setFloat(const std::string& name, float value);
    float getFloat(const std::string& name) const;
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);

    // Jumps to a state and starts its clip from the beginning.
    void play(const std::string& stateName);
    const std::string& currentState() const { return state_ ? state_->name : empty_; }
    float stateTime() const { return time_; }  // s into the current clip

    // Advances playback by dt seconds; update() calls it with the frame time.
    void advance(float dt);
    void update() override;

private:
    void enter(const AnimatorState* state);
    void resetParameters();
    bool known(const std::string& name) const;
    bool holds(const AnimatorCondition& c) const;
    const AnimatorTransition* pickTransition() const;
    void fireEvents(float from, float to) const;
    void apply() const;
    float clipTime() const;

    std::shared_ptr<AnimatorController> bound_;  // the controller the parameters were made for
    const AnimatorState* state_ = nullptr;
    float time_ = 0;
    std::map<std::string, float> values_;
    mutable std::map<std::string, bool> warned_;
    static inline const std::string empty_;
};

}  // namespace engine
