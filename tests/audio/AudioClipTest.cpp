/*
 * Checks how an AudioClip is made from float samples in memory and from WAV and Ogg files. Bad
 * samples give a null clip and a log line, while the file loader gives null and an error string
 * that contains the path.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "tests/audio/TestSounds.h"

namespace fs = std::filesystem;
using engine::AudioClip;

namespace {

class AudioClipFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs that overlap from sharing, and deleting, one folder.
        dir_ = fs::temp_directory_path() / ("railcab-audioclip-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::string path = (dir_ / name).string();
        // A failed write is only recorded, and the path is returned all the same.
        EXPECT_TRUE(testsounds::writeFile(path, bytes));
        return path;
    }
    fs::path dir_;
};

TEST(AudioClip, FromSamplesKeepsLayoutAndLength) {
    auto tone = testsounds::sine(440, 0.5f, 2, 8000);
    auto clip = AudioClip::fromSamples("tone", tone, 2, 8000);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_TRUE(clip->path().empty());
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 8000);
    // samples() counts frames, not single values: 0.5 s at 8000 Hz is 4000, whatever the number of
    // channels.
    EXPECT_EQ(clip->samples(), 4000);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
}

TEST(AudioClip, FromSamplesClipsOutOfRangeValues) {
    const float samples[] = {2.f, -3.f, 0.5f};
    auto clip = AudioClip::fromSamples("loud", samples, 1, 100);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->data()[0], 32767);
    // Values are limited to -1..1 and scaled by 32767, so the lowest result is -32767, not -32768.
    // 0.5 gives 16383.5, hence the tolerance of 1 below.
    EXPECT_EQ(clip->data()[1], -32767);
    EXPECT_NEAR(clip->data()[2], 16384, 1);
}

TEST(AudioClip, FromSamplesRefusesBadArguments) {
    engine::Log::setEcho(false);
    engine::LogCapture log;
    const float three[] = {0, 0, 0};
    EXPECT_FALSE(AudioClip::fromSamples("a", three, 2, 8000));  // half a stereo frame
    // Three values would make one whole frame here, so it is the channel count that is refused.
    EXPECT_FALSE(AudioClip::fromSamples("b", three, 3, 8000));
    EXPECT_FALSE(AudioClip::fromSamples("c", three, 1, 0));
    EXPECT_FALSE(AudioClip::fromSamples("d", {}, 1, 8000));
    // One log line for each refusal. The checks are EXPECTs, which do not return early, so the
    // echo is turned on again even when one fails.
    EXPECT_EQ(log.lines().size(), 4u);
    engine::Log::setEcho(true);
}

TEST_F(AudioClipFiles, LoaderReadsWavAndOggAndNamesTheClipAfterTheFile) {
    auto tone = testsounds::sine(440, 0.25f, 1, 22050);
    const std::pair<std::string, std::vector<std::uint8_t>> files[] = {
        {"horn.wav", testsounds::wav(tone, {})},
        {"bell.ogg", testsounds::oggVorbis(tone, 1, 22050)},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        std::string path = file(name, bytes);
        std::string error;
        auto asset = engine::loadAudioClipFile(path, error);
        auto clip = std::dynamic_pointer_cast<AudioClip>(asset);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->path(), path);
        EXPECT_EQ(clip->name(), fs::path(name).stem().string());
        EXPECT_NEAR(clip->length(), 0.25f, 0.05f);
    }
}

TEST_F(AudioClipFiles, LoaderErrorsNameTheFile) {
    std::string missing = (dir_ / "missing.wav").string();
    // An Ogg file starts with OggS, so these bytes fail despite the extension.
    std::string garbage = file("garbage.ogg", {'n', 'o', 'p', 'e', 0, 0, 0, 0, 0, 0, 0, 0});
    for (const std::string& path : {missing, garbage}) {
        std::string error;
        EXPECT_FALSE(engine::loadAudioClipFile(path, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

}  // namespace
