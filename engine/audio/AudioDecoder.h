#pragma once
// Turns encoded sound files into 16-bit PCM: WAV (PCM 8/16/24/32-bit integer or 32-bit float, plain or
// WAVE_FORMAT_EXTENSIBLE) and Ogg Vorbis (through libvorbisfile). Mono and stereo only, since sources play
// one or two channels. Decoding never throws: bad input gives false and a message naming what is wrong.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct PcmSamples {
    int channels = 0;                // 1 or 2
    int sampleRate = 0;              // Hz
    std::vector<std::int16_t> data;  // interleaved, channels × frames values
    int frames() const { return channels > 0 ? int(data.size() / std::size_t(channels)) : 0; }
};

class AudioDecoder {
public:
    // Picks the format by the file's leading bytes ("RIFF....WAVE" or "OggS").
    static bool decode(std::span<const std::uint8_t> bytes, PcmSamples& out, std::string& error);
    static bool decodeWav(std::span<const std::uint8_t> bytes, PcmSamples& out, std::string& error);
    static bool decodeOgg(std::span<const std::uint8_t> bytes, PcmSamples& out, std::string& error);
};

}  // namespace engine
