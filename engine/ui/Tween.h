#pragma once
// engine::Tween — a pulse on a UI object: its scale or its alpha swings from `from` to `to` and back, smoothly,
// each half-swing taking `duration` seconds. play() starts (or resumes) it, pause() stops it and puts the
// object back at rest (the `from` value), so a paused warning never stays half-enlarged.
// A pulse with loops > 0 stops by itself after that many swings and raises onComplete.
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Tween : public Behaviour {
public:
    TweenMode mode = TweenMode::Scale;
    float from = 1;            // scale factor or alpha at rest
    float to = 1.15f;          // at the height of the pulse
    float duration = 0.35f;    // s, from -> to
    int loops = -1;            // full swings (from -> to -> from); -1 = forever
    bool playOnStart = false;
    bool ignoreTimeScale = false;  // pulse on while the game is paused
    std::vector<EventBinding> onComplete;

    void play();
    void pause();
    void restart();
    bool isPlaying() const { return playing_; }
    // The alpha factor this tween applies to its object's UI (1 for scale pulses).
    float alpha() const { return mode == TweenMode::Alpha ? current_ : 1.f; }

    // Bindable names for scene events.
    void Play() { play(); }
    void Pause() { pause(); }
    void Restart() { restart(); }

    void start() override;
    void update() override;

private:
    void settle();
    void apply();

    bool playing_ = false;
    bool atRest_ = true;
    float phase_ = 0;     // s since the pulse began
    float current_ = 1;
    Vec3 restScale_{1};
};

}  // namespace engine
