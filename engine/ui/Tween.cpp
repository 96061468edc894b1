/*
 * Runs a phase clock through update() and turns it into a value between `from` and `to`. Scale
 * pulses write it onto the object as a multiple of the scale that play() saved at rest, while
 * alpha pulses leave it for alpha() to report.
 */
#include "engine/ui/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

void Tween::start() {
    current_ = from;
    if (playOnStart) play();
}

void Tween::play() {
    if (playing_) return;
    if (atRest_) {
        restScale_ = object().localScale();
        phase_ = 0;
        atRest_ = false;
    }
    playing_ = true;
}

void Tween::pause() {
    playing_ = false;
    settle();
}

void Tween::restart() {
    pause();
    play();
}

void Tween::settle() {
    if (atRest_) return;
    phase_ = 0;
    current_ = from;
    apply();
    atRest_ = true;
}

void Tween::apply() {
    if (mode == TweenMode::Scale) object().setLocalScale(restScale_ * current_);
}

void Tween::update() {
    if (!playing_) return;
    float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    phase_ += dt;
    const float swing = 2 * std::max(duration, 1e-3f);
    if (loops >= 0 && phase_ >= swing * float(loops)) {
        playing_ = false;
        settle();
        // Settling first and looping over a copy lets a handler call play() again or edit
        // onComplete without upsetting this loop.
        auto bindings = onComplete;
        for (const EventBinding& b : bindings) b.invoke();
        return;
    }
    // 0 -> 1 -> 0 over one swing, eased at both ends.
    float s = 0.5f - 0.5f * std::cos(2 * math::kPi * phase_ / swing);
    current_ = from + (to - from) * s;
    apply();
}

}  // namespace engine
