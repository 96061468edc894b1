/*
 * Checks the audio decoder by round trips in memory: a sine tone is generated, packed as WAV or
 * Ogg Vorbis by the testsounds helpers, decoded to 16-bit samples and compared with the original
 * in length, level and measured frequency. Damaged inputs are made by hand or by altering a good
 * file at known offsets, and must be refused with an error text that names the reason. Some tests
 * call decode(), which takes either format, while others go straight to decodeWav() or
 * decodeOgg().
 */
#include "engine/audio/AudioDecoder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/audio/TestSounds.h"

using engine::AudioDecoder;
using engine::PcmSamples;
using testsounds::WavLayout;

namespace {

struct WavCase {
    const char* name;
    // In order: format tag, channels, sample rate and bits per sample. Tag 1 is integer PCM, 3 is
    // floating point and 0xFFFE the extensible form.
    WavLayout layout;
};

// Every layout the reader accepts must give back the same tone at 16 bits.
TEST(AudioDecoder, WavLayoutsDecodeToTheSameTone) {
    const WavCase cases[] = {
        {"8-bit mono", {1, 1, 22050, 8}},
        {"16-bit mono", {1, 1, 22050, 16}},
        {"16-bit stereo", {1, 2, 44100, 16}},
        {"24-bit mono", {1, 1, 48000, 24}},
        {"32-bit integer stereo", {1, 2, 22050, 32}},
        {"32-bit float stereo", {3, 2, 22050, 32}},
        {"extensible 16-bit stereo", {0xFFFE, 2, 22050, 16}},
    };
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto tone = testsounds::sine(441, 0.25f, c.layout.channels, c.layout.rate);
        PcmSamples pcm;
        std::string error;
        ASSERT_TRUE(AudioDecoder::decode(testsounds::wav(tone, c.layout), pcm, error)) << error;
        EXPECT_EQ(pcm.channels, c.layout.channels);
        EXPECT_EQ(pcm.sampleRate, c.layout.rate);
        // Both sizes count single samples over all channels, not frames. The test must stop on a
        // difference, since the loop below indexes both arrays with one counter.
        ASSERT_EQ(pcm.data.size(), tone.size());
        // An 8-bit sample has steps of 1/128, so two steps are allowed; for the other depths
        // 1/8000 is about four steps of the 16-bit result.
        float tolerance = c.layout.bits == 8 ? 1.f / 64 : 1.f / 8000;
        // The stride is odd, so in stereo the checked samples alternate between left and right.
        for (std::size_t i = 0; i < tone.size(); i += 97)
            ASSERT_NEAR(pcm.data[i] / 32768.f, tone[i], tolerance) << "sample " << i;
        EXPECT_NEAR(testsounds::measuredFrequency(pcm.data, pcm.channels, pcm.sampleRate), 441, 10);
    }
}

TEST(AudioDecoder, WavSkipsOtherChunksIncludingOddSizedOnes) {
    auto tone = testsounds::sine(441, 0.1f, 1, 22050);
    auto file = testsounds::wav(tone, {});
    // Insert a 3-byte "LIST" chunk (plus its pad byte) between the format and data chunks.
    std::vector<std::uint8_t> extra;
    testsounds::putTag(extra, "LIST");
    // The size leaves out the pad byte. A reader that skips only 3 bytes would look for the next
    // tag one byte too early and miss the data chunk.
    testsounds::putU32(extra, 3);
    extra.insert(extra.end(), {'a', 'b', 'c', 0});
    // The RIFF header takes 12 bytes and the format chunk 8 + 16, so the data chunk starts at 36.
    file.insert(file.begin() + 36, extra.begin(), extra.end());
    PcmSamples pcm;
    std::string error;
    ASSERT_TRUE(AudioDecoder::decodeWav(file, pcm, error)) << error;
    EXPECT_EQ(pcm.frames(), int(tone.size()));
}

TEST(AudioDecoder, WavWithOverstatedDataSizeKeepsTheWholeFramesPresent) {
    auto file = testsounds::wav(testsounds::sine(441, 0.1f, 2, 22050), {1, 2, 22050, 16});
    // The header is 44 bytes and a frame is 2 channels of 2 bytes. Counted before the extra byte
    // is added, which must not change the result.
    int frames = (int(file.size()) - 44) / 4;
    for (int i = 0; i < 4; ++i) file[40 + i] = 0xFF;  // data size 0xFFFFFFFF, as unfinished recordings leave it
    file.push_back(0x12);                             // and half a frame at the end
    PcmSamples pcm;
    std::string error;
    ASSERT_TRUE(AudioDecoder::decodeWav(file, pcm, error)) << error;
    EXPECT_EQ(pcm.frames(), frames);
}

struct BrokenCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message;  // fragment of the error
};

// Builds a WAV file around one format chunk, with the fields free to contradict what a reader
// supports. Without data it ends after 36 bytes; otherwise `dataBytes` of silence follow.
std::vector<std::uint8_t> header(std::uint32_t formatTag, unsigned channels, unsigned bits, bool withData = true,
                                 std::uint32_t dataBytes = 4) {
    std::vector<std::uint8_t> out;
    testsounds::putTag(out, "RIFF");
    // The RIFF size stays 0. The cases expect errors about other fields, so a reader must not stop
    // at this one.
    testsounds::putU32(out, 0);
    testsounds::putTag(out, "WAVE");
    testsounds::putTag(out, "fmt ");
    testsounds::putU32(out, 16);
    testsounds::putU16(out, formatTag);
    testsounds::putU16(out, channels);
    testsounds::putU32(out, 22050);
    testsounds::putU32(out, 22050 * channels * bits / 8);
    // Whole-number division: 4 bits in mono give a block size of 0 and 12 bits give 1, so such
    // files are odd in more than one field, yet the error must name the encoding or the bit depth.
    testsounds::putU16(out, channels * bits / 8);
    testsounds::putU16(out, bits);
    if (!withData) return out;
    testsounds::putTag(out, "data");
    testsounds::putU32(out, dataBytes);
    out.insert(out.end(), dataBytes, 0);
    return out;
}

TEST(AudioDecoder, BrokenFilesAreRefusedWithAReason) {
    std::vector<std::uint8_t> dataFirst;
    testsounds::putTag(dataFirst, "RIFF");
    testsounds::putU32(dataFirst, 0);
    testsounds::putTag(dataFirst, "WAVE");
    testsounds::putTag(dataFirst, "data");
    testsounds::putU32(dataFirst, 2);
    dataFirst.insert(dataFirst.end(), {0, 0});
    std::vector<std::uint8_t> cutFormat = header(1, 1, 16, false);
    // The format chunk's contents start at byte 20 and should run to 36, so only 10 of the 16
    // bytes remain.
    cutFormat.resize(30);
    // Starts with the Ogg page tag, so it is taken for Ogg, but its 20 bytes are fewer than the 27
    // of a page header.
    std::vector<std::uint8_t> badOgg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

    const BrokenCase cases[] = {
        {"empty", {}, "not a WAV or Ogg Vorbis file"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a WAV or Ogg Vorbis file"},
        {"ADPCM", header(2, 1, 4), "encoding 2 is not supported"},
        {"six channels", header(1, 6, 16), "6 channels"},
        {"12-bit", header(1, 1, 12), "12 bits"},
        {"float of 64 bits", header(3, 1, 64), "64 bits"},
        {"no data chunk", header(1, 1, 16, false), "no data chunk"},
        {"empty data chunk", header(1, 1, 16, true, 0), "no samples"},
        {"data before format", dataFirst, "before its format"},
        {"format chunk cut off", cutFormat, "cut off"},
        {"Ogg garbage", badOgg, "could not be decoded"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        PcmSamples pcm;
        std::string error;
        EXPECT_FALSE(AudioDecoder::decode(c.bytes, pcm, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(AudioDecoder, OggVorbisDecodesMonoAndStereo) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        auto tone = testsounds::sine(440, 0.5f, channels, 22050);
        auto file = testsounds::oggVorbis(tone, channels, 22050);
        ASSERT_FALSE(file.empty());
        PcmSamples pcm;
        std::string error;
        ASSERT_TRUE(AudioDecoder::decode(file, pcm, error)) << error;
        EXPECT_EQ(pcm.channels, channels);
        EXPECT_EQ(pcm.sampleRate, 22050);
        EXPECT_NEAR(pcm.frames(), int(tone.size()) / channels, 1024);  // the codec pads to whole blocks
        // Wider than the 10 Hz allowed for WAV, as the lossy codec changes the waveform.
        EXPECT_NEAR(testsounds::measuredFrequency(pcm.data, channels, 22050), 440, 15);
        // Lossy, but the level survives: the peak of a 0.5 sine stays near 0.5.
        int peak = 0;
        for (auto s : pcm.data) peak = std::max(peak, std::abs(int(s)));
        EXPECT_NEAR(peak / 32768.f, 0.5f, 0.1f);
    }
}

// `file` (an Ogg Vorbis stream) with the sample rate of its identification header, on the first page,
// replaced; the page's checksum is made anew so the header is read.
std::vector<std::uint8_t> withRate(std::vector<std::uint8_t> file, std::uint32_t rate) {
    // Byte 26 holds the number of segments, each with one byte in the table. The 30-byte packet
    // needs one segment, so the body starts at 28.
    const std::size_t body = 27 + std::size_t(file[26]);  // the page header and its segment table
    // The rate follows the packet type (1 byte), "vorbis" (6), the version (4) and the channel
    // count (1), hence offset 12. It is stored lowest byte first: 22050 becomes 0x22, 0x56, 0, 0.
    for (int i = 0; i < 4; ++i) file[body + 12 + std::size_t(i)] = std::uint8_t(rate >> (8 * i));
    const std::size_t pageEnd = body + 30;                  // the identification packet is 30 bytes
    // The checksum covers the whole page with its own four bytes taken as zero, so they must be
    // cleared before the sum is made.
    for (std::size_t i = 22; i < 26; ++i) file[i] = 0;
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < pageEnd; ++i) {
        // Ogg's checksum takes the highest bit first, starts from 0 and has no final inversion, so
        // the common zlib CRC-32 would not match.
        crc ^= std::uint32_t(file[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i) file[22 + std::size_t(i)] = std::uint8_t(crc >> (8 * i));
    return file;
}

TEST(AudioDecoder, OggWithAnImpossibleSampleRateIsRefused) {
    const auto file = testsounds::oggVorbis(testsounds::sine(440, 0.2f, 1, 22050), 1, 22050);
    PcmSamples pcm;
    std::string error;
    // Writing the same rate back must still decode. This proves the new checksum right, so the
    // refusals below come from the rate and not from a damaged page.
    ASSERT_TRUE(AudioDecoder::decodeOgg(withRate(file, 22050), pcm, error)) << "the page is rewritten as read: " << error;
    // The largest values also check that the rate is printed as unsigned: 0xFFFFFFFF must not
    // appear as -1.
    const struct {
        std::uint32_t rate;
        const char* message;
    } cases[] = {
        {0, "could not be decoded"},
        {400000, "sample rate 400000 Hz is out of range"},
        {0x7FFFFFFF, "sample rate 2147483647 Hz is out of range"},
        {0xFFFFFFFF, "sample rate 4294967295 Hz is out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        // `error` is shared by all the cases, so an old message must not satisfy the next check.
        error.clear();
        EXPECT_FALSE(AudioDecoder::decodeOgg(withRate(file, c.rate), pcm, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(AudioDecoder, TruncatedOggIsRefused) {
    auto file = testsounds::oggVorbis(testsounds::sine(440, 0.5f, 1, 22050), 1, 22050);
    file.resize(60);  // inside the identification header
    PcmSamples pcm;
    std::string error;
    // So short a file lacks the later Vorbis headers, without which no audio can be decoded. Only
    // the presence of a message is checked, not its wording.
    EXPECT_FALSE(AudioDecoder::decodeOgg(file, pcm, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
