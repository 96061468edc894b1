/*
 * Keeps one process-wide record of the enabled listeners, the pause flag and the master volume,
 * which the audio service reads at each update. Enabling a listener puts it at the back of the
 * list, where active() looks. Disabling or destroying it takes it out, so the one enabled before
 * it takes over again.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct ListenerState {
    std::vector<AudioListener*> enabled;  // in the order they were enabled; the last one is in use
    bool paused = false;
    float volume = 1;
};

ListenerState& state() {
    static ListenerState s;
    return s;
}

void forget(AudioListener* listener) {
    auto& list = state().enabled;
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

}  // namespace

AudioListener::AudioListener() = default;
AudioListener::~AudioListener() { forget(this); }

void AudioListener::setPause(bool paused) { state().paused = paused; }
bool AudioListener::paused() { return state().paused; }
void AudioListener::setVolume(float volume) { state().volume = std::clamp(volume, 0.f, 1.f); }
float AudioListener::volume() { return state().volume; }

AudioListener* AudioListener::active() {
    auto& list = state().enabled;
    return list.empty() ? nullptr : list.back();
}

void AudioListener::onEnable() {
    // Taking itself out first keeps a listener in the list once and out of the check for others
    // below.
    forget(this);
    if (!state().enabled.empty())
        Log::warning("AudioListener on \"" + object().name() + "\": more than one listener is enabled; using this one");
    state().enabled.push_back(this);
}

void AudioListener::onDisable() { forget(this); }

}  // namespace engine
