#pragma once
// engine::AudioClip — a sound held in memory as 16-bit PCM, referenced by asset path from scene files.
// Clips never change after creation, so one clip may be shared by any number of sources.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/core/Asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    explicit AudioClip(PcmSamples pcm);

    // A clip made in code (tones for built-in content). `samples` are interleaved, -1..1, `channels` 1 or 2;
    // values outside -1..1 are clipped. Returns nullptr with a logged error for bad arguments.
    static std::shared_ptr<AudioClip> fromSamples(const std::string& name, std::span<const float> samples, int channels,
                                                  int sampleRate);
    // A clip from the bytes of a WAV or Ogg Vorbis file; nullptr with `error` set when they cannot be read.
    static std::shared_ptr<AudioClip> decode(std::span<const std::uint8_t> bytes, std::string& error);

    int channels() const { return pcm_.channels; }
    int frequency() const { return pcm_.sampleRate; }  // Hz
    int samples() const { return pcm_.frames(); }      // per channel
    float length() const;                              // s
    const std::vector<std::int16_t>& data() const { return pcm_.data; }

private:
    PcmSamples pcm_;
};

}  // namespace engine

// A clip that is missing or cannot be decoded leaves its field empty with one logged line: the source that
// would have played it stays silent, and the scene still loads.
template <>
struct engine::OptionalAsset<engine::AudioClip> : std::true_type {};

namespace engine {

// Loader for the asset database (".wav", ".ogg"): reads the file, names the clip after the file's stem.
std::shared_ptr<Asset> loadAudioClipFile(const std::string& path, std::string& error);

}  // namespace engine
