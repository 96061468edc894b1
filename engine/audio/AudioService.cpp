/*
 * Drives OpenAL from the state the sources keep. An update runs in a fixed order: check the
 * device, reclaim voices whose source is gone, read the listener's pose, walk the sources, drop
 * the buffers of dead clips. A playing source gets a voice from a pool, and its play position is
 * then read back from that voice; with no context or no voice to be had, the position advances by
 * the elapsed time instead. Both ways end a one-shot clip through the source's own stop().
 */
#include "engine/audio/AudioService.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

AudioService* gCurrent = nullptr;

constexpr float kTeleportSpeed = 1000;  // u/s; a faster jump is a teleport and gets no Doppler shift
constexpr float kMinPitch = 0.01f;      // OpenAL rejects a pitch of 0

// ALSA's error handler: its complaints go to the debug log instead of stderr.
void alsaToDebugLog(const char* file, int line, const char* function, int err, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Log::debug(std::string("ALSA: ") + text + " (" + file + ":" + std::to_string(line) + " " + function +
               (err ? ", error " + std::to_string(err) : std::string()) + ")");
}

// Without a sound card OpenAL Soft and the ALSA library it loads print about ten lines of their own on stderr
// before the engine's one line. OpenAL is quietened through its log level (unless the user chose one), ALSA
// through its error handler, looked up by name so that the engine does not need ALSA to build or run.
void quietenSoundLibraries() {
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);  // kept open: the handler stays installed
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(alsaToDebugLog);
}

// Engine frame (left-handed, +Z forward) to OpenAL's listener frame (right-handed, -Z forward).
std::array<ALfloat, 3> toAl(const Vec3& v) { return {v.x, v.y, -v.z}; }

}  // namespace

struct AudioService::Impl {
    struct Voice {
        Ref<AudioSource> owner;
        ALuint id = 0;
    };
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        ALuint id = 0;
    };
    struct Ears {  // the active listener's pose this update
        bool present = false;
        Vec3 position{0};  // u
        Quat rotation{1, 0, 0, 0};
        Vec3 velocity{0};  // u/s
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;  // set with loopback output
    bool reportsDisconnect = false;                  // the device can tell that it was unplugged
    std::vector<ALuint> freeVoices;
    std::vector<Voice> voices;
    std::unordered_map<const AudioClip*, Buffer> buffers;
    Ears ears;
    Vec3 lastListenerPosition{0};
    bool hasLastListenerPosition = false;

    bool open(Output output);
    bool openLoopback();
    void close();
    bool lostDevice() const;

    void update(float dt);
    void updateListener(float dt);
    void updateSource(AudioSource& s, float dt);
    void driveVoice(AudioSource& s);
    void applyParameters(AudioSource& s, const Vec3& velocity);
    static void advanceSilently(AudioSource& s, float dt);
    static bool held(const AudioSource& s);

    bool acquireVoice(AudioSource& s);
    ALuint newVoice(int priority);
    void releaseVoice(AudioSource& s);
    void releaseOrphanVoices();
    ALuint bufferFor(const std::shared_ptr<AudioClip>& clip);
    void purgeBuffers();
};

// ---- device ----

bool AudioService::Impl::open(Output output) {
    if (output == Output::Loopback) return openLoopback();
    device = alcOpenDevice(nullptr);
    if (!device) return false;
    context = alcCreateContext(device, nullptr);
    // On failure a device may be left open without a context; the constructor then calls close()
    // to release it.
    return context != nullptr;
}

bool AudioService::Impl::openLoopback() {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    auto openDevice = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openDevice || !renderSamples) return false;
    device = openDevice(nullptr);
    if (!device) return false;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, kLoopbackRate, 0};
    context = alcCreateContext(device, attributes);
    return context != nullptr;
}

void AudioService::Impl::close() {
    // The names are about to be deleted, so each source has to forget its own; time_ is untouched
    // and the silent path carries on from there.
    for (AudioSource* s : AudioSource::all()) s->voice_ = 0;
    if (context) {
        // Sources go before buffers, because OpenAL refuses to delete a buffer that is still
        // attached to a source.
        for (auto& v : voices) alDeleteSources(1, &v.id);
        if (!freeVoices.empty()) alDeleteSources(ALsizei(freeVoices.size()), freeVoices.data());
        for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
    voices.clear();
    freeVoices.clear();
    buffers.clear();
    context = nullptr;
    device = nullptr;
}

// ---- per-frame update ----

bool AudioService::Impl::held(const AudioSource& s) {
    return s.state_ == AudioSource::State::Paused || (AudioListener::paused() && !s.ignoreListenerPause) ||
           s.pitch <= 0;
}

bool AudioService::Impl::lostDevice() const {
    if (!reportsDisconnect) return false;
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
    return connected == ALC_FALSE;
}

void AudioService::Impl::update(float dt) {
    // An unplugged device stops every voice; going silent keeps the sources' state (a stopped voice would
    // otherwise read as a clip that ended).
    if (context && lostDevice()) {
        close();
        Log::warning("Audio: output device lost, running silent");
    }
    if (context) {
        alcMakeContextCurrent(context);
        releaseOrphanVoices();
    }
    updateListener(dt);
    for (AudioSource* s : AudioSource::all())
        if (!s->isDestroyed()) updateSource(*s, dt);
    // Comes after the walk, when sources that stopped have given back their voices and detached
    // them from the buffers.
    if (context) purgeBuffers();
}

void AudioService::Impl::updateListener(float dt) {
    AudioListener* listener = AudioListener::active();
    ears.present = listener != nullptr;
    if (!listener) {
        // Forgetting the position keeps the next listener from getting a velocity measured from
        // where an earlier one stood.
        hasLastListenerPosition = false;
        return;
    }
    ears.position = listener->object().position();
    ears.rotation = listener->object().rotation();
    ears.velocity = Vec3(0);
    if (hasLastListenerPosition && dt > 0) {
        Vec3 v = (ears.position - lastListenerPosition) / dt;
        // With dt 0.02 s, a move of 15 u gives 750 u/s and is kept; 30 u gives 1500 u/s, so the
        // velocity stays 0.
        if (glm::length(v) < kTeleportSpeed) ears.velocity = v;
    }
    lastListenerPosition = ears.position;
    hasLastListenerPosition = true;
}

void AudioService::Impl::updateSource(AudioSource& s, float dt) {
    if (s.state_ != AudioSource::State::Stopped && s.clip != s.playingClip_) s.stop();
    if (s.state_ == AudioSource::State::Stopped) {
        s.hasLastPosition_ = false;
        if (s.voice_) releaseVoice(s);
        return;
    }
    Vec3 position = s.object().position();
    Vec3 velocity(0);
    if (s.hasLastPosition_ && dt > 0) {
        Vec3 v = (position - s.lastPosition_) / dt;
        if (glm::length(v) < kTeleportSpeed) velocity = v;
    }
    s.lastPosition_ = position;
    s.hasLastPosition_ = true;
    // A source without a voice asks again at each update, so one that lost out can get its sound
    // back once a voice is free or a less important source holds one.
    if (context && (s.voice_ || acquireVoice(s))) {
        applyParameters(s, velocity);
        driveVoice(s);
        return;
    }
    advanceSilently(s, dt);
}

void AudioService::Impl::advanceSilently(AudioSource& s, float dt) {
    if (held(s)) return;
    s.restart_ = false;
    s.time_ += double(dt) * double(s.pitch);
    double length = s.playingClip_->length();
    if (s.time_ < length) return;
    if (s.loop && length > 0) {
        // Keeps the overshoot: at 1.9 s of a 2 s clip, a step of 0.2 s at pitch 1 gives 2.1 and
        // wraps to 0.1. A clip of length 0 does not get here and stops even when looping, since
        // fmod by 0 is NaN.
        s.time_ = std::fmod(s.time_, length);
        return;
    }
    s.stop();
}

// Brings the voice in line with the source's state, in an order that matters: a pending restart,
// then the hold, then the end of the clip. As the hold is tested before AL_STOPPED, a clip that
// ran out just before a pause is ended only once the hold is over.
void AudioService::Impl::driveVoice(AudioSource& s) {
    ALuint v = s.voice_;
    if (s.restart_) {
        // Rewinding puts the voice in the initial state, where the offset is kept until the next
        // play. The state read below is then neither playing nor stopped, so a restarted one-shot
        // is not mistaken for one that ended.
        alSourceRewind(v);
        alSourcef(v, AL_SEC_OFFSET, float(s.time_));
        s.restart_ = false;
    }
    ALint state = AL_INITIAL;
    alGetSourcei(v, AL_SOURCE_STATE, &state);
    if (held(s)) {
        if (state == AL_PLAYING) alSourcePause(v);
        return;
    }
    if (state == AL_STOPPED) {  // a one-shot clip ran out
        s.stop();
        releaseVoice(s);
        return;
    }
    // Covers a voice that was rewound and one that was paused; alSourcePlay starts the first at
    // its offset and resumes the second where it was paused.
    if (state != AL_PLAYING) {
        alSourcePlay(v);
        return;
    }
    ALfloat offset = 0;
    alGetSourcef(v, AL_SEC_OFFSET, &offset);
    s.time_ = offset;
}

// Turns the source's settings and pose into OpenAL parameters. Everything is computed in the
// active listener's frame, and the position passed on only carries a direction of about unit
// length, since loudness by distance goes into the gain.
void AudioService::Impl::applyParameters(AudioSource& s, const Vec3& velocity) {
    ALuint v = s.voice_;
    float blend = std::clamp(s.spatialBlend, 0.f, 1.f);
    float pan = std::clamp(s.stereoPan, -1.f, 1.f);
    // Unit length for any pan: 0.6 gives (0.6, 0, 0.8).
    Vec3 flat(pan, 0, std::sqrt(1 - pan * pan));  // 2D sounds sit in front of the ears, panned
    Vec3 direction = flat;
    Vec3 relativeVelocity(0);
    float attenuation = 1;
    if (ears.present && blend > 0) {
        Quat toEars = glm::inverse(ears.rotation);
        Vec3 offset = toEars * (s.object().position() - ears.position);
        float distance = glm::length(offset);
        // Fades between no attenuation and the full curve: a gain of 0.25 at blend 0.5 gives
        // 0.625.
        attenuation = 1 + (s.distanceGain(distance) - 1) * blend;
        Vec3 spatial = distance > 1e-4f ? offset / distance : flat;
        Vec3 mixed = flat + (spatial - flat) * blend;
        // A source straight behind with pan 0 and blend 0.5 cancels out to a zero vector, which
        // cannot be normalized; the true direction is used then.
        direction = glm::length(mixed) > 1e-4f ? glm::normalize(mixed) : spatial;
        relativeVelocity = toEars * (velocity - ears.velocity) * (s.dopplerLevel * blend);
    }
    float master = s.ignoreListenerVolume ? 1.f : AudioListener::volume();
    float gain = s.mute ? 0.f : std::clamp(s.volume, 0.f, 1.f) * master * attenuation;
    alSourcef(v, AL_GAIN, gain);
    alSourcef(v, AL_PITCH, std::max(s.pitch, kMinPitch));
    alSourcei(v, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    alSourcefv(v, AL_POSITION, toAl(direction).data());
    alSourcefv(v, AL_VELOCITY, toAl(relativeVelocity).data());
}

// ---- voices and buffers ----

bool AudioService::Impl::acquireVoice(AudioSource& s) {
    ALuint id = newVoice(s.priority);
    if (!id) return false;
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);  // positions are given relative to the listener
    alSourcef(id, AL_ROLLOFF_FACTOR, 0);         // distance attenuation is computed here, per roll-off mode
    alSourcei(id, AL_BUFFER, ALint(bufferFor(s.playingClip_)));
    s.voice_ = id;
    s.restart_ = true;  // start at the source's own position in the clip
    voices.push_back({Ref<AudioSource>(&s), id});
    return true;
}

ALuint AudioService::Impl::newVoice(int priority) {
    if (!freeVoices.empty()) {
        ALuint id = freeVoices.back();
        freeVoices.pop_back();
        return id;
    }
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() == AL_NO_ERROR) return id;
    // Out of voices: take one from the least important source that matters less than this one; it plays on
    // silently and gets a voice back when one frees up.
    Voice* victim = nullptr;
    // Larger numbers matter less: for a newcomer at 128 with holders at 128, 200 and 256, the one
    // at 256 loses its voice. The strict comparison keeps sources of equal priority from taking
    // voices from each other at each update.
    for (auto& v : voices)
        if (v.owner && v.owner->priority > priority && (!victim || v.owner->priority > victim->owner->priority))
            victim = &v;
    if (!victim) return 0;
    // Bound to the source itself, because releaseVoice() erases the entry victim points to.
    AudioSource& loser = *victim->owner;
    releaseVoice(loser);
    // The voice just released is in the pool, so this call returns at its first test and goes no
    // deeper.
    return newVoice(priority);
}

void AudioService::Impl::releaseVoice(AudioSource& s) {
    ALuint id = s.voice_;
    s.voice_ = 0;
    // Stopping comes first, as OpenAL does not allow the buffer of a playing source to be changed;
    // detaching it leaves the buffer free to be deleted.
    alSourceStop(id);
    alSourcei(id, AL_BUFFER, 0);
    freeVoices.push_back(id);
    std::erase_if(voices, [id](const Voice& v) { return v.id == id; });
}

void AudioService::Impl::releaseOrphanVoices() {
    for (auto it = voices.begin(); it != voices.end();) {
        if (it->owner) {
            ++it;
            continue;
        }
        alSourceStop(it->id);
        alSourcei(it->id, AL_BUFFER, 0);
        freeVoices.push_back(it->id);
        it = voices.erase(it);
    }
}

ALuint AudioService::Impl::bufferFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end() && it->second.clip.lock() == clip) return it->second.id;
    if (it != buffers.end()) {  // an old clip at the same address
        alDeleteBuffers(1, &it->second.id);
        buffers.erase(it);
    }
    ALuint id = 0;
    alGenBuffers(1, &id);
    ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto& data = clip->data();
    alBufferData(id, format, data.data(), ALsizei(data.size() * sizeof(data[0])), clip->frequency());
    buffers[clip.get()] = {clip, id};
    return id;
}

void AudioService::Impl::purgeBuffers() {
    for (auto it = buffers.begin(); it != buffers.end();) {
        if (!it->second.clip.expired()) {
            ++it;
            continue;
        }
        alDeleteBuffers(1, &it->second.id);
        it = buffers.erase(it);
    }
}

// ---- the service ----

AudioService::AudioService(Output output) : impl_(std::make_unique<Impl>()) {
    assert(!gCurrent && "only one AudioService may exist at a time");
    gCurrent = this;
    if (output == Output::Silent) return;
    quietenSoundLibraries();
    if (!impl_->open(output)) {
        impl_->close();
        Log::warning("Audio: no output device, running silent");
        return;
    }
    alcMakeContextCurrent(impl_->context);
    impl_->reportsDisconnect = alcIsExtensionPresent(impl_->device, "ALC_EXT_disconnect");
}

AudioService::~AudioService() {
    impl_->close();
    gCurrent = nullptr;
}

AudioService* AudioService::current() { return gCurrent; }

bool AudioService::hasOutput() const { return impl_->context != nullptr; }

int AudioService::voicesInUse() const { return int(impl_->voices.size()); }

bool AudioService::renderLoopback(int frames, std::vector<float>& out) {
    // renderSamples outlives close(), so the device is tested as well; out is left as it was when
    // this returns false.
    if (!impl_->renderSamples || !impl_->device || frames <= 0) return false;
    // Two floats per frame: 480 frames fill 960 floats and advance the sound by 10 ms at
    // kLoopbackRate.
    out.assign(std::size_t(frames) * 2, 0.f);
    impl_->renderSamples(impl_->device, out.data(), frames);
    return true;
}

void AudioService::endFrame(Runtime& runtime) { update(runtime.clock().unscaledDeltaTime); }

// A negative step would run silent sources backwards, so it counts as 0.
void AudioService::update(float realDeltaSeconds) { impl_->update(std::max(realDeltaSeconds, 0.f)); }

}  // namespace engine
