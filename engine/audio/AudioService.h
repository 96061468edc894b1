#pragma once
// engine::AudioService — the process's audio output. Add it to the Runtime once (Runtime::addService); it
// opens the output device when constructed and, at the end of every frame, mirrors each AudioSource's state
// onto an OpenAL voice: clip, position relative to the AudioListener, volume, pitch, pause, Doppler.
//
// Without an output device it logs one line and runs silent: sources keep and advance their state exactly
// as they would with sound, so game logic cannot tell the difference. Sources work without any service too,
// but then nothing advances their play position (clips never end); the app always adds one.
//
// Outputs: Device (the default sound card, or OpenAL's null output where ALSOFT_DRIVERS=null); Silent (no
// OpenAL at all: play positions follow the frame clock exactly, which keeps fixed-step headless runs
// repeatable); Loopback (tests: nothing reaches a sound card, renderLoopback() mixes what is playing into a
// buffer, and play positions advance only as far as has been rendered).
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

class AudioService : public Service {
public:
    enum class Output { Device, Silent, Loopback };
    static constexpr int kLoopbackRate = 48000;  // Hz, stereo float frames

    explicit AudioService(Output output = Output::Device);
    ~AudioService() override;
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    // The service alive now, or nullptr. Only one may exist at a time.
    static AudioService* current();

    bool hasOutput() const;  // false: running silent
    int voicesInUse() const;

    // Loopback output only: mixes `frames` stereo frames into `out` (interleaved left/right, -1..1).
    // Returns false without loopback output.
    bool renderLoopback(int frames, std::vector<float>& out);

    void endFrame(Runtime& runtime) override;
    // One audio update over `realDeltaSeconds` of real time; endFrame calls it with the frame's real time.
    void update(float realDeltaSeconds);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
