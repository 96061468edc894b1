/*
 * Builds a whole WAV file in memory, little-endian header first and then the samples interleaved
 * frame by frame, and writes it out in one go.
 */
#include "tools/soundgen/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace soundgen {
namespace {

void u16(std::string& out, unsigned v) {
    out.push_back(char(v & 255));
    out.push_back(char((v >> 8) & 255));
}

void u32(std::string& out, std::uint32_t v) {
    u16(out, v & 0xFFFF);
    u16(out, v >> 16);
}

}  // namespace

bool writeWav(const std::filesystem::path& file, const Clip& clip, std::string& error) {
    const unsigned channels = unsigned(clip.channels.size());
    // The first channel sets the length, so the others must be at least as long; no channels gives
    // a header without samples.
    const std::size_t frameCount = channels ? clip.channels.front().size() : 0;
    const std::uint32_t dataBytes = std::uint32_t(frameCount * channels * 2);
    std::string bytes = "RIFF";
    // Counts what follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data chunk's
    // header, then the samples.
    u32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    u32(bytes, 16);
    u16(bytes, 1);  // PCM
    u16(bytes, channels);
    u32(bytes, std::uint32_t(clip.rate));
    u32(bytes, std::uint32_t(clip.rate) * channels * 2);
    u16(bytes, channels * 2);
    u16(bytes, 16);
    bytes += "data";
    u32(bytes, dataBytes);
    for (std::size_t i = 0; i < frameCount; ++i)
        for (const Samples& c : clip.channels) {
            // Clamping first keeps louder samples from wrapping round in 16 bits; -1 becomes
            // -32767.
            const long v = std::lround(std::clamp(c[i], -1.f, 1.f) * 32767.f);
            u16(bytes, unsigned(std::uint16_t(std::int16_t(v))));
        }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // A failed open also shows here, as does a folder that could not be created.
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace soundgen
