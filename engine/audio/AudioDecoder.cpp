/*
 * Turns WAV bytes, by walking their chunks, and Ogg Vorbis bytes, through stb_vorbis, into
 * interleaved 16-bit samples. decode picks the decoder by the leading tags, and each decoder
 * checks its tag again because it can also be called directly. For WAV, parseFormat has to accept
 * the format before the data chunk is converted, since the frame arithmetic and toInt16 rely on
 * its checks. `out` is written only once a decoder is certain to succeed.
 */
#include "engine/audio/AudioDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {
namespace {

constexpr int kMaxSampleRate = 384000;  // Hz; anything above is a corrupt header

// Builds the value low byte first, whatever the byte order of the machine. The top byte is widened
// to unsigned before the shift, so that 128 and above do not land in the sign bit of an int.
std::uint32_t readU32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t readU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
// Also the bounds check: a tag that would run past the end counts as absent and is not read.
bool hasTag(std::span<const std::uint8_t> bytes, std::size_t at, const char* tag) {
    return bytes.size() >= at + 4 && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

enum class SampleKind { Integer, Float };

struct WavFormat {
    SampleKind kind = SampleKind::Integer;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    int blockAlign = 0;  // bytes per frame
};

// `p` points at the chunk's body, and the caller must have made sure that `size` bytes are there.
// `fmt` is filled in as the checks go on, so its values count only when this returns true.
bool parseFormat(const std::uint8_t* p, std::uint32_t size, WavFormat& fmt, std::string& error) {
    if (size < 16) {
        error = "WAV format chunk is too short";
        return false;
    }
    std::uint16_t tag = readU16(p);
    fmt.channels = readU16(p + 2);
    // A rate with its top bit set turns negative here and is refused by the range check below.
    fmt.sampleRate = int(readU32(p + 4));
    fmt.blockAlign = readU16(p + 12);
    fmt.bits = readU16(p + 14);
    if (tag == 0xFFFE) {  // WAVE_FORMAT_EXTENSIBLE: the real format is the first two bytes of the sub-format
        // The sub-format starts at byte 24, so its first two bytes need a size of at least 26.
        if (size < 26) {
            error = "WAV extensible format chunk is too short";
            return false;
        }
        tag = readU16(p + 24);
    }
    if (tag != 1 && tag != 3) {
        error = "WAV encoding " + std::to_string(tag) + " is not supported (only PCM and 32-bit float)";
        return false;
    }
    fmt.kind = tag == 3 ? SampleKind::Float : SampleKind::Integer;
    bool bitsOk = fmt.kind == SampleKind::Float ? fmt.bits == 32
                                                : (fmt.bits == 8 || fmt.bits == 16 || fmt.bits == 24 || fmt.bits == 32);
    if (!bitsOk) {
        error = "WAV sample size of " + std::to_string(fmt.bits) + " bits is not supported";
        return false;
    }
    if (fmt.channels != 1 && fmt.channels != 2) {
        error = "WAV has " + std::to_string(fmt.channels) + " channels; only mono and stereo are supported";
        return false;
    }
    if (fmt.sampleRate <= 0 || fmt.sampleRate > kMaxSampleRate) {
        error = "WAV sample rate " + std::to_string(fmt.sampleRate) + " Hz is out of range";
        return false;
    }
    // 16-bit stereo must give 2 * 16 / 8 = 4. This equality makes the block size at least 1, so
    // decodeWav can divide by it, and makes whole frames hold exactly the bytes that its sample
    // loop reads.
    if (fmt.blockAlign != fmt.channels * fmt.bits / 8) {
        error = "WAV block size does not match its channels and sample size";
        return false;
    }
    return true;
}

// Reads bits / 8 bytes from `p`, which the caller must keep inside the data. Wider integers are
// cut, not rounded.
std::int16_t toInt16(const std::uint8_t* p, const WavFormat& fmt) {
    if (fmt.kind == SampleKind::Float) {
        float f;
        std::uint32_t u = readU32(p);
        // Copying the bits avoids reading a float through a pointer of another type, which may
        // also be misaligned.
        std::memcpy(&f, &u, 4);
        // NaN would pass through the clamp, and rounding it has no defined result. Infinities
        // become silence too, not full scale.
        if (!std::isfinite(f)) return 0;
        return std::int16_t(std::lround(std::clamp(f, -1.f, 1.f) * 32767.f));
    }
    switch (fmt.bits) {
        // Moves the middle value 128 to 0: 0 becomes -32768 and 255 becomes 32512.
        case 8: return std::int16_t((int(p[0]) - 128) << 8);  // 8-bit WAV is unsigned
        case 16: return std::int16_t(readU16(p));
        case 24: return std::int16_t(p[1] | (p[2] << 8));       // keep the top 16 of 24 bits
        default: return std::int16_t(p[2] | (p[3] << 8));       // keep the top 16 of 32 bits
    }
}

}  // namespace

bool AudioDecoder::decode(std::span<const std::uint8_t> bytes, PcmSamples& out, std::string& error) {
    if (hasTag(bytes, 0, "RIFF") && hasTag(bytes, 8, "WAVE")) return decodeWav(bytes, out, error);
    if (hasTag(bytes, 0, "OggS")) return decodeOgg(bytes, out, error);
    error = "not a WAV or Ogg Vorbis file";
    return false;
}

bool AudioDecoder::decodeWav(std::span<const std::uint8_t> bytes, PcmSamples& out, std::string& error) {
    if (!hasTag(bytes, 0, "RIFF") || !hasTag(bytes, 8, "WAVE")) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    WavFormat fmt;
    bool haveFormat = false;
    // The first chunk follows the RIFF tag, its 4-byte size and the WAVE tag. That size is not
    // used; the walk is bounded by the bytes really present.
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        std::uint32_t size = readU32(chunk + 4);
        // Cannot wrap below zero, because the loop condition guarantees the 8 bytes of the chunk
        // header.
        std::size_t available = bytes.size() - at - 8;
        if (hasTag(bytes, at, "fmt ")) {
            if (size > available) {
                error = "WAV format chunk is cut off";
                return false;
            }
            if (!parseFormat(chunk + 8, size, fmt, error)) return false;
            haveFormat = true;
        } else if (hasTag(bytes, at, "data")) {
            // Without a format the block size is still 0, and the division below would fail.
            if (!haveFormat) {
                error = "WAV data comes before its format chunk";
                return false;
            }
            // Recorders that never finished a file leave a wrong size; play what is there.
            std::size_t frames = std::min<std::size_t>(size, available) / std::size_t(fmt.blockAlign);
            // The division drops a cut-off last frame: 10 bytes with 4-byte frames give 2 frames.
            // Data shorter than one frame ends here.
            if (frames == 0) {
                error = "WAV file has no samples";
                return false;
            }
            int bytesPerSample = fmt.bits / 8;
            out.channels = fmt.channels;
            out.sampleRate = fmt.sampleRate;
            out.data.resize(frames * std::size_t(fmt.channels));
            // `i` counts single samples, not frames, so the step is the sample size: in 16-bit
            // stereo, sample 3 (the second frame's right channel) starts at byte 6.
            for (std::size_t i = 0; i < out.data.size(); ++i) out.data[i] = toInt16(chunk + 8 + i * bytesPerSample, fmt);
            return true;
        }
        // Skips chunks of other kinds as well as the format chunk just read. A size of 5 moves on
        // by 8 + 5 + 1 = 14 bytes.
        at += 8 + std::size_t(size) + (size & 1);  // chunks are padded to even sizes
    }
    error = haveFormat ? "WAV file has no data chunk" : "WAV file has no format chunk";
    return false;
}

bool AudioDecoder::decodeOgg(std::span<const std::uint8_t> bytes, PcmSamples& out, std::string& error) {
    if (!hasTag(bytes, 0, "OggS")) {
        error = "not an Ogg file (no OggS header)";
        return false;
    }
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    // The result counts frames per channel and is negative on failure. The library allocates the
    // buffer with malloc and leaves it to the caller, so each path below releases it with
    // std::free.
    int frames = stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &decoded);
    if (frames < 0 || !decoded) {
        std::free(decoded);
        error = "Ogg Vorbis stream could not be decoded";
        return false;
    }
    // The samples are copied out and the buffer released before the remaining checks, so their
    // early returns have nothing to clean up.
    std::vector<std::int16_t> data(decoded, decoded + std::size_t(frames) * std::size_t(channels));
    std::free(decoded);
    if (channels != 1 && channels != 2) {
        error = "Ogg Vorbis stream has " + std::to_string(channels) + " channels; only mono and stereo are supported";
        return false;
    }
    if (frames == 0) {
        error = "Ogg Vorbis stream has no samples";
        return false;
    }
    out.channels = channels;
    out.sampleRate = rate;
    out.data = std::move(data);
    return true;
}

}  // namespace engine
