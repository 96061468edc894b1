#pragma once
// A running scene for the sound behaviours: a fresh in-memory preference store, a player's locomotive that
// moves at the speed a test sets (a body without gravity), and helpers for sources and tone clips. No audio
// service runs, so a source keeps playing once started: the tests read what the rules asked of the sources.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/prefs/PreferenceStore.h"
#include "engine/platform/prefs/Prefs.h"
#include "game/data/PrefKeys.h"
#include "game/presentation/PresentationRegistry.h"

namespace sound_test {

using engine::AudioClip;
using engine::AudioSource;
using engine::Object;
using engine::Vec3;

class SoundFixture : public ::testing::Test {
protected:
    SoundFixture() {
        engine::Log::setEcho(false);
        registerPresentationTypes(engine::TypeRegistry::instance());  // timed calls find operations by name
        engine::Prefs::use(&store);
        engine::AudioListener::setVolume(1);
    }
    ~SoundFixture() override {
        engine::Prefs::use(nullptr);
        engine::AudioListener::setVolume(1);
    }

    // A short clip named `name` (the tests tell clips apart by name).
    static std::shared_ptr<AudioClip> clip(const std::string& name) {
        std::vector<float> samples(2205, 0.25f);
        return AudioClip::fromSamples(name, samples, 1, 22050);
    }
    static std::vector<std::shared_ptr<AudioClip>> clips(const std::string& prefix, int n) {
        std::vector<std::shared_ptr<AudioClip>> out;
        for (int i = 0; i < n; ++i) out.push_back(clip(prefix + std::to_string(i)));
        return out;
    }
    static std::string nameOf(const AudioSource* s) { return s && s->clip ? s->clip->name() : "none"; }

    // A source on a new child of `parent`, not playing.
    AudioSource* source(Object* parent, const std::string& name, std::shared_ptr<AudioClip> c = nullptr) {
        Object* o = scene.createObject(name, parent);
        auto* s = o->addComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = c ? std::move(c) : clip(name);
        return s;
    }

    // The player's locomotive at `at`, with its running-sound source and the idle engine below it.
    Object* locomotive(const Vec3& at = Vec3(0)) {
        Object* loco = scene.createObject("Locomotive");
        loco->setTag("player_engine");
        loco->setPosition(at);
        body = loco->addComponent<engine::Rigidbody>();
        body->setUseGravity(false);
        running = loco->addComponent<AudioSource>();
        running->playOnAwake = false;
        running->loop = true;
        Object* engineSound = scene.createObject("Engine Sound", loco);
        engineSound->setTag("engine_sound_tag");
        idle = engineSound->addComponent<AudioSource>();
        idle->playOnAwake = false;
        idle->clip = clip("idle");
        return loco;
    }

    void setSpeed(float v) { body->setVelocity({0, 0, v}); }
    // Frames of 1/50 s: one physics step each.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) rt.frame(0.02f);
    }

    engine::PreferenceStore store;  // in memory
    engine::Runtime rt;
    engine::Scene& scene = rt.resetScene("sound");
    engine::Rigidbody* body = nullptr;
    AudioSource* running = nullptr;
    AudioSource* idle = nullptr;
};

}  // namespace sound_test
