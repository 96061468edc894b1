#pragma once
// engine::AudioSource — plays an AudioClip from its object's position.
//
// The source keeps its own play state (playing, paused, stopped, position in the clip) and the AudioService
// mirrors it onto an OpenAL voice once per frame. Without an output device the same state advances in real
// time, so isPlaying() and time() behave identically on a silent machine: a one-shot clip still ends after
// its length. Audio follows real time: the time scale does not slow or stop it; the listener's pause does.
//
// play() takes effect in the current frame's end-of-frame audio update. Disabling or destroying the source
// stops it; with playOnAwake the clip starts each time the source becomes enabled.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

enum class AudioRolloff { Logarithmic = 0, Linear = 1 };

class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;  // changing it while playing stops the source
    float volume = 1;                 // 0..1
    float pitch = 1;                  // playback rate factor; at or below 0 the source is held silent
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;                // silent, but time runs on
    bool ignoreListenerPause = false; // keeps playing while AudioListener::paused() (menu sounds)
    bool ignoreListenerVolume = false;
    float stereoPan = 0;              // -1 left .. 1 right, for the 2D part of the blend
    float spatialBlend = 0;           // 0 = 2D (no distance or direction), 1 = fully 3D
    float minDistance = 1;            // u; full volume within this distance
    float maxDistance = 500;          // u; linear roll-off reaches 0 here, logarithmic stops falling here
    AudioRolloff rolloff = AudioRolloff::Logarithmic;
    float dopplerLevel = 1;           // 0 = no Doppler shift
    int priority = 128;               // 0 most important .. 256 least; decides who keeps a voice when they run out

    // Starts the clip from the beginning (a playing source restarts). Logs a warning and does nothing when the
    // source is not active and enabled; does nothing without a clip.
    void play();
    void stop();
    void pause();    // keeps the position; unPause() continues from it
    void unPause();
    bool isPlaying() const;  // true also while held by the listener's pause
    bool isPaused() const { return state_ == State::Paused; }
    float time() const { return float(time_); }  // s into the clip
    void setTime(float seconds);                   // clamped to the clip's length

    // Gain (0..1) of this source heard by a listener `distance` units away, before volume and blend.
    float distanceGain(float distance) const;

    void onEnable() override;
    void onDisable() override;

    // Every AudioSource alive in the process (the AudioService walks it each frame).
    static const std::vector<AudioSource*>& all();

private:
    friend class AudioService;
    enum class State { Stopped, Playing, Paused };

    State state_ = State::Stopped;
    double time_ = 0;                          // s into playingClip_
    std::shared_ptr<AudioClip> playingClip_;   // the clip play() started
    bool restart_ = false;                     // the voice must (re)start from time_
    unsigned voice_ = 0;                       // OpenAL source name while it holds a voice, else 0
    Vec3 lastPosition_{0};                     // u, world position at the previous audio update
    bool hasLastPosition_ = false;
};

}  // namespace engine
