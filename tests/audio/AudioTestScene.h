#pragma once
// A running scene with an AudioService for the source and listener tests. Device output frames sleep for
// their length, since OpenAL's null output plays in real time; silent and loopback frames do not.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/audio/TestSounds.h"

class AudioTestScene {
public:
    static constexpr float kFrame = 1 / 60.f;  // s

    explicit AudioTestScene(engine::AudioService::Output output) : output_(output), service_(prepare(output)) {
        engine::AudioListener::setPause(false);
        engine::AudioListener::setVolume(1);
        runtime_.addService(&service_);
        scene_ = &runtime_.resetScene("audio");
    }
    ~AudioTestScene() {
        engine::AudioListener::setPause(false);
        engine::AudioListener::setVolume(1);
    }

    engine::Scene& scene() { return *scene_; }
    engine::AudioService& service() { return service_; }

    // A mono tone clip of `seconds` at 440 Hz.
    static std::shared_ptr<engine::AudioClip> tone(float seconds, float amplitude = 0.5f) {
        return engine::AudioClip::fromSamples("tone", testsounds::sine(440, seconds, 1, 22050, amplitude), 1, 22050);
    }

    // A source on a new object, not playing yet.
    engine::AudioSource* source(std::shared_ptr<engine::AudioClip> clip, const engine::Vec3& position = {}) {
        engine::Object* o = scene_->createObject("speaker");
        o->setPosition(position);
        auto* s = o->addComponent<engine::AudioSource>();
        s->clip = std::move(clip);
        return s;
    }

    void frame() {
        if (output_ == engine::AudioService::Output::Device)
            std::this_thread::sleep_for(std::chrono::duration<float>(kFrame));
        runtime_.frame(kFrame);
    }
    void runFor(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) frame();
    }
    // Runs frames until `done` holds, at most `limit` seconds; returns the seconds run, or -1 when it never held.
    template <class Done>
    float runUntil(Done done, float limit = 5) {
        for (float t = 0; t < limit; t += kFrame) {
            if (done()) return t;
            frame();
        }
        return -1;
    }

private:
    // The test helper's environment list reaches ctest split apart, so ALSOFT_DRIVERS may be missing:
    // default it to OpenAL's null output here (a value already set wins).
    static engine::AudioService::Output prepare(engine::AudioService::Output output) {
        ::setenv("ALSOFT_DRIVERS", "null", 0);
        return output;
    }

    engine::AudioService::Output output_;
    engine::AudioService service_;  // outlives the runtime and its sources
    engine::Runtime runtime_;
    engine::Scene* scene_ = nullptr;
};
