/*
 * Makes clips from float samples, from encoded bytes and from files on disk. Each way ends with a
 * PcmSamples moved into a new clip, and failure gives nullptr: fromSamples logs the reason, the
 * other two hand it back in `error`.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(PcmSamples pcm) : pcm_(std::move(pcm)) {}

float AudioClip::length() const {
    // samples() counts frames, so stereo does not double the length: 66150 frames at 44100 Hz last
    // 1.5 s.
    return pcm_.sampleRate > 0 ? float(double(samples()) / double(pcm_.sampleRate)) : 0.f;
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(const std::string& name, std::span<const float> samples,
                                                  int channels, int sampleRate) {
    // The channel count is tested first, so the remainder never divides by zero. Five values in
    // stereo are refused, as the last frame would be half empty.
    if ((channels != 1 && channels != 2) || sampleRate <= 0 || samples.empty() ||
        samples.size() % std::size_t(channels) != 0) {
        Log::error("AudioClip \"" + name + "\": needs 1 or 2 channels, a positive sample rate and whole frames");
        return nullptr;
    }
    PcmSamples pcm;
    pcm.channels = channels;
    pcm.sampleRate = sampleRate;
    pcm.data.reserve(samples.size());
    // Clamping before scaling keeps the result within -32767..32767, which fits 16 bits; 0.5
    // becomes 16384.
    for (float s : samples) pcm.data.push_back(std::int16_t(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f)));
    auto clip = std::make_shared<AudioClip>(std::move(pcm));
    clip->setName(name);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::decode(std::span<const std::uint8_t> bytes, std::string& error) {
    PcmSamples pcm;
    if (!AudioDecoder::decode(bytes, pcm, error)) return nullptr;
    return std::make_shared<AudioClip>(std::move(pcm));
}

std::shared_ptr<Asset> loadAudioClipFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open audio file " + path;
        return nullptr;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    auto clip = AudioClip::decode(bytes, why);
    if (!clip) {
        error = path + ": " + why;
        return nullptr;
    }
    clip->setPath(path);
    clip->setName(std::filesystem::path(path).stem().string());
    return clip;
}

}  // namespace engine
