/*
 * Makes sounds with known content for the audio tests and measures what comes back. sine produces
 * float samples, wav and oggVorbis turn such samples into complete files in memory, and
 * measuredFrequency recovers the pitch from decoded 16-bit data. Samples are interleaved by
 * channel throughout, with 1.0 as full scale, so the channel count given to an encoder must be the
 * one the samples were made with. No state is kept between calls, and only writeFile touches the
 * disk.
 */
#include "tests/audio/TestSounds.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>

namespace testsounds {

std::vector<float> sine(float hz, float seconds, int channels, int rate, float amplitude) {
    // Cut to whole frames: 0.25 s at 22050 gives 5512, not 5512.5.
    int frames = int(seconds * float(rate));
    std::vector<float> out;
    out.reserve(std::size_t(frames * channels));
    for (int i = 0; i < frames; ++i) {
        float v = amplitude * std::sin(2 * std::numbers::pi_v<float> * hz * float(i) / float(rate));
        for (int c = 0; c < channels; ++c) out.push_back(v);
    }
    return out;
}

// Low byte first, as RIFF needs it: 22050 is 0x5622 and goes out as 22 56. Bits above the lowest
// 16 are dropped.
void putU16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(std::uint8_t(v & 0xFF));
    out.push_back(std::uint8_t((v >> 8) & 0xFF));
}
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}
// The tag must have at least four characters; its terminator is not written.
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(tag[i]));
}

namespace {

void putSample(std::vector<std::uint8_t>& out, float s, const WavLayout& layout) {
    // Float samples go out as their raw 4 bytes whatever layout.bits says, so a float layout has
    // to state 32 bits for its header to match.
    if (layout.formatTag == 3) {
        std::uint32_t u;
        std::memcpy(&u, &s, 4);
        putU32(out, u);
        return;
    }
    // Samples must lie in -1..1 to fit 32 bits. 0.5 becomes 0x40000000, which is 00 40 (16384) at
    // 16 bits.
    long full = std::lround(double(s) * 2147483647.0);  // as 32-bit, then keep the top bytes
    // 8-bit WAV samples are unsigned with silence at 128, so 0.5 becomes 64 + 128 = 192.
    if (layout.bits == 8) out.push_back(std::uint8_t((full >> 24) + 128));
    // Starts at the lowest byte that is kept: 24 bits uses shifts 8, 16 and 24 and drops the
    // bottom byte.
    for (int b = 32 - layout.bits; b < 32 && layout.bits > 8; b += 8) out.push_back(std::uint8_t((full >> b) & 0xFF));
}

}  // namespace

std::vector<std::uint8_t> wav(const std::vector<float>& samples, const WavLayout& layout) {
    std::vector<std::uint8_t> data;
    for (float s : samples) putSample(data, s, layout);
    bool extensible = layout.formatTag == 0xFFFE;
    std::vector<std::uint8_t> out;
    putTag(out, "RIFF");
    putU32(out, 0);  // patched below
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    // The extensible body adds 24 bytes to the basic 16: a 2-byte count and the 22 bytes it
    // announces, which are valid bits (2), channel mask (4) and GUID (16).
    putU32(out, extensible ? 40 : 16);
    putU16(out, unsigned(layout.formatTag));
    putU16(out, unsigned(layout.channels));
    putU32(out, std::uint32_t(layout.rate));
    putU32(out, std::uint32_t(layout.rate * layout.channels * layout.bits / 8));
    putU16(out, unsigned(layout.channels * layout.bits / 8));
    putU16(out, unsigned(layout.bits));
    if (extensible) {
        putU16(out, 22);
        putU16(out, unsigned(layout.bits));
        putU32(out, layout.channels == 2 ? 3 : 4);  // channel mask
        static const std::uint8_t pcmGuid[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        out.insert(out.end(), pcmGuid, pcmGuid + 16);
    }
    putTag(out, "data");
    putU32(out, std::uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    // The RIFF size leaves out its own tag and size field, hence the 8, and is known only once the
    // data is in place.
    std::uint32_t riff = std::uint32_t(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = std::uint8_t((riff >> (8 * i)) & 0xFF);
    return out;
}

namespace {

// The page points into memory owned by the stream, which later calls on it may reuse, so the bytes
// are copied at once.
void appendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> oggVorbis(const std::vector<float>& samples, int channels, int rate) {
    vorbis_info info;
    vorbis_info_init(&info);
    // An encoder that does not support this rate and channel count gives an empty result, which
    // callers have to check.
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.5f) != 0) return {};
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The serial number only tells apart streams that share a file, and there is just one here.
    ogg_stream_init(&stream, 1);

    std::vector<std::uint8_t> out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    // A decoder needs these three headers, in this order, before any audio packet.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushing puts out the headers even though they do not fill a page, so the audio starts on a
    // fresh page as Vorbis in Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) appendPage(out, page);

    int frames = int(samples.size()) / channels;
    // The encoder wants one array per channel, so the interleaved samples are split up. The whole
    // sound is handed over in one go.
    float** buffer = vorbis_analysis_buffer(&dsp, frames);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) buffer[c][i] = samples[std::size_t(i * channels + c)];
    vorbis_analysis_wrote(&dsp, frames);
    vorbis_analysis_wrote(&dsp, 0);  // end of stream
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            // pageout gives only full pages; what is left over after the last packet is written by
            // the flush behind the loop.
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page)) appendPage(out, page);
        }
    }
    while (ogg_stream_flush(&stream, &page)) appendPage(out, page);

    // The block goes before the dsp state it was made from, and info goes last because the dsp
    // state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Counts sign changes in the first channel, with zero taken as positive. A sine changes sign twice
// per period, so 220 changes in 5512 frames at 22050 give 110 * 22050 / 5512, about 440 Hz. Empty
// or silent data gives 0.
float measuredFrequency(const std::vector<std::int16_t>& data, int channels, int rate) {
    int crossings = 0;
    int frames = int(data.size()) / channels;
    for (int i = 1; i < frames; ++i) {
        bool before = data[std::size_t((i - 1) * channels)] >= 0;
        bool now = data[std::size_t(i * channels)] >= 0;
        if (before != now) ++crossings;
    }
    return frames > 0 ? float(crossings) / 2.f * float(rate) / float(frames) : 0.f;
}

// Replaces an existing file but does not create directories. If the path cannot be opened, the
// write does nothing and the result is false.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace testsounds
