#include "engine/audio/AudioDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <vorbis/vorbisfile.h>

namespace engine {
namespace {

constexpr int kMaxSampleRate = 384000;  // Hz; anything above is a corrupt header
// 256 MiB of PCM, as much as the largest 16-bit WAV a bundle entry may hold: a few bytes of Ogg can decode
// to thousands of samples, so a small file could otherwise fill the memory.
constexpr std::size_t kMaxSamples = std::size_t(1) << 27;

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

// What keeps a stream's sources from playing it; empty when they can.
std::string unplayable(const vorbis_info& info) {
    if (info.channels != 1 && info.channels != 2)
        return "Ogg Vorbis stream has " + std::to_string(info.channels) + " channels; only mono and stereo are supported";
    if (info.rate <= 0 || info.rate > kMaxSampleRate)
        return "Ogg Vorbis sample rate " + std::to_string(info.rate) + " Hz is out of range";
    return "";
}

// The file's bytes as libvorbisfile reads a stream: once, from the start.
struct OggBytes {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;

    static std::size_t read(void* to, std::size_t size, std::size_t count, void* self) {
        auto& in = *static_cast<OggBytes*>(self);
        const std::size_t n = size == 0 ? 0 : std::min(count, (in.bytes.size() - in.at) / size);
        std::memcpy(to, in.bytes.data() + in.at, n * size);
        in.at += n * size;
        return n;
    }
};

// The samples of the open stream `file`, whose links must all have the first one's channels and rate; the
// reason when they cannot be had.
std::string decodeStream(OggVorbis_File& file, PcmSamples& out) {
    const vorbis_info first = *ov_info(&file, -1);
    std::string problem = unplayable(first);
    std::vector<std::int16_t>& data = out.data;
    out.channels = first.channels;
    out.sampleRate = int(first.rate);
    char chunk[16384];
    int link = -1;
    while (problem.empty()) {
        int now = 0;
        const long got = ov_read(&file, chunk, sizeof chunk, 0, 2, 1, &now);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the pages: play on after it, as players do
        if (got < 0) return "Ogg Vorbis stream is damaged";
        if (now != link) {
            link = now;
            const vorbis_info* info = ov_info(&file, -1);
            if (!info || info->channels != first.channels || info->rate != first.rate)
                return "Ogg Vorbis stream changes its channels or rate part way";
        }
        const std::size_t samples = std::size_t(got) / 2;
        if (data.size() + samples > kMaxSamples)
            return "Ogg Vorbis stream decodes to more than " + std::to_string(kMaxSamples) + " samples";
        const std::size_t end = data.size();
        data.resize(end + samples);
        std::memcpy(data.data() + end, chunk, samples * 2);
    }
    if (problem.empty() && data.empty()) problem = "Ogg Vorbis stream has no samples";
    return problem;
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
    OggBytes in{bytes};
    const ov_callbacks once{OggBytes::read, nullptr, nullptr, nullptr};  // no seeking: read straight through
    OggVorbis_File file;
    if (ov_open_callbacks(&in, &file, nullptr, 0, once) != 0) {
        error = "Ogg Vorbis stream could not be decoded";
        return false;
    }
    PcmSamples pcm;
    error = decodeStream(file, pcm);
    ov_clear(&file);
    if (!error.empty()) return false;
    out = std::move(pcm);
    return true;
}

}  // namespace engine
