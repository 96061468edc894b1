/*
 * Holds the play state of each source and a process-wide registry of the sources alive. Calls such
 * as play(), stop() and setTime() touch no OpenAL: they change state_, time_ and restart_. The
 * next audio update brings the voice in line, or advances the state itself when there is no voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::vector<AudioSource*>& registry() {
    static std::vector<AudioSource*> sources;
    return sources;
}

}  // namespace

AudioSource::AudioSource() { registry().push_back(this); }

AudioSource::~AudioSource() {
    auto& list = registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Creating or destroying a source changes this vector, so neither may happen during a walk over
// it.
const std::vector<AudioSource*>& AudioSource::all() { return registry(); }

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        Log::warning("AudioSource on \"" + object().name() + "\": cannot play a disabled audio source");
        return;
    }
    if (!clip) return;
    playingClip_ = clip;
    state_ = State::Playing;
    time_ = 0;
    restart_ = true;
}

void AudioSource::stop() {
    state_ = State::Stopped;
    time_ = 0;
    playingClip_.reset();
}

void AudioSource::pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::unPause() {
    if (state_ == State::Paused) state_ = State::Playing;
}

bool AudioSource::isPlaying() const { return state_ == State::Playing && clip && clip == playingClip_; }

void AudioSource::setTime(float seconds) {
    const AudioClip* c = playingClip_ ? playingClip_.get() : clip.get();
    float length = c ? c->length() : 0.f;
    time_ = std::clamp(seconds, 0.f, length);
    restart_ = state_ != State::Stopped;
}

float AudioSource::distanceGain(float distance) const {
    float minD = std::max(minDistance, 1e-3f);
    float maxD = std::max(maxDistance, minD);
    float d = std::clamp(distance, minD, maxD);
    // Linear from 10 to 110 u gives 0.5 at 60 u; equal limits would divide by 0 and read as 1.
    if (rolloff == AudioRolloff::Linear) return maxD > minD ? 1.f - (d - minD) / (maxD - minD) : 1.f;
    // With minDistance 1, a distance of 4 u gives 0.25.
    return minD / d;
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace engine
