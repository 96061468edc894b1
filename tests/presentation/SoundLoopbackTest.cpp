// The generated clips played through the engine's loopback output, as a sound card would get them: the horn
// and a running band are clearly heard and never clip, and a running band loops past its seam without a jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {

using engine::AudioService;

constexpr int kRate = AudioService::kLoopbackRate;
constexpr float kFrame = 1 / 60.f;

// Left and right of a stereo mix, folded to one channel.
std::vector<float> mono(const std::vector<float>& stereo) {
    std::vector<float> out;
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) out.push_back(0.5f * (stereo[i] + stereo[i + 1]));
    return out;
}

float rms(const std::vector<float>& s, double from, double to) {
    double sum = 0;
    const std::size_t a = std::size_t(from * kRate), b = std::min(s.size(), std::size_t(to * kRate));
    for (std::size_t i = a; i < b; ++i) sum += double(s[i]) * s[i];
    return b > a ? float(std::sqrt(sum / double(b - a))) : 0.f;
}

float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

// The largest step between neighbouring samples from `from` to `to` s.
float largestStep(const std::vector<float>& s, double from, double to) {
    float step = 0;
    const std::size_t a = std::size_t(from * kRate) + 1, b = std::min(s.size(), std::size_t(to * kRate));
    for (std::size_t i = a; i < b; ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    return step;
}

class SoundLoopbackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ::setenv("ALSOFT_DRIVERS", "null", 0); }
    void SetUp() override {
        engine::Log::setEcho(false);
        engine::AudioListener::setVolume(1);
        if (!audio.hasOutput()) GTEST_SKIP() << "OpenAL has no loopback output here";
        runtime.addService(&audio);
    }
    engine::AudioSource* play(const std::string& file, float volume, bool loop) {
        std::string error;
        auto clip = std::dynamic_pointer_cast<engine::AudioClip>(
            engine::loadAudioClipFile(std::string(RAILCAB_ASSETS_DIR) + "/audio/" + file, error));
        EXPECT_TRUE(clip) << error;
        auto* s = scene.createObject(file)->addComponent<engine::AudioSource>();
        s->clip = clip;
        s->volume = volume;
        s->loop = loop;
        s->play();
        return s;
    }
    // Runs frames for `seconds`, mixing each frame's worth of sound.
    std::vector<float> listen(float seconds) {
        std::vector<float> all, block;
        for (float t = 0; t < seconds; t += kFrame) {
            runtime.frame(kFrame);
            audio.renderLoopback(int(kRate * kFrame + 0.5f), block);
            all.insert(all.end(), block.begin(), block.end());
        }
        return mono(all);
    }

    AudioService audio{AudioService::Output::Loopback};  // outlives the runtime and its sources
    engine::Runtime runtime;
    engine::Scene& scene = runtime.resetScene("loopback");
};

TEST_F(SoundLoopbackTest, TheHornIsHeardLoudAndClean) {
    play("horn-1.wav", 1, false);
    std::vector<float> heard = listen(3.5f);
    EXPECT_GT(rms(heard, 0.3, 2.5), 0.1f);
    EXPECT_LT(peak(heard), 0.99f) << "no clipping";
    EXPECT_LT(rms(heard, 3.3, 3.5), 1e-3f) << "and then silent";
}

TEST_F(SoundLoopbackTest, ARunningBandLoopsPastItsSeamWithoutAJump) {
    play("running-diesel-3.wav", 0.5f, true);
    std::vector<float> heard = listen(6.0f);
    EXPECT_GT(rms(heard, 0.5, 5.5), 0.05f);
    EXPECT_LT(peak(heard), 0.99f);
    // The clip is 4 s long: its seam passes about 4 s in. No step there stands out from the steps elsewhere.
    const float atSeam = largestStep(heard, 3.8, 4.3);
    const float elsewhere = std::max(largestStep(heard, 0.5, 3.7), largestStep(heard, 4.4, 5.9));
    EXPECT_LT(atSeam, 1.25f * elsewhere);
    EXPECT_GT(rms(heard, 3.9, 4.2), 0.5f * rms(heard, 0.5, 3.7)) << "and no gap";
}

TEST_F(SoundLoopbackTest, EverythingAtOnceStillDoesNotClip) {
    // The worst of a level: horn, the running sound at its loudest band, squeal, idle, the crossing bell.
    play("horn-0.wav", 1, false);
    play("running-electric-4.wav", 0.5f, true);
    play("brake-squeal.wav", 0.4f, true);
    play("idle-diesel.wav", 0.3f, true);
    play("crossing-bell.wav", 0.55f, false);
    std::vector<float> heard = listen(2.5f);
    EXPECT_LT(peak(heard), 1.0f);
}

}  // namespace
