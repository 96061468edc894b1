/*
 * Plays tones through an AudioService with loopback output, mixes them into memory and judges
 * volume, mute, pause, pitch, voice sharing and panning by the loudness that comes out. Each
 * measurement first runs a scene frame, because changed settings reach the voices there, and then
 * takes the RMS of the left and right channels. The last two tests mix nothing and check which
 * listener is active and how the volume is clamped. Pause and volume are static, so AudioTestScene
 * resets them when it is built and again when it is destroyed.
 */
#include "engine/audio/AudioListener.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/audio/AudioTestScene.h"

using engine::AudioListener;
using engine::AudioSource;

namespace {

struct Levels {
    float left = 0, right = 0;  // RMS, 0..1
    // Averages the power of the two channels, not their levels: equal channels give their own
    // level, and a tone on one side only gives about 0.71 of it.
    float both() const { return std::sqrt((left * left + right * right) / 2); }
};

// Mixes through the loopback output, so the tests hear exactly what a sound card would get.
class HeardAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so a machine without loopback
        // reports skipped tests and not failures.
        if (!world.service().hasOutput()) GTEST_SKIP() << "OpenAL has no loopback output here";
    }
    // Runs a frame (the service updates its voices), then mixes 0.1 s and measures it. The first block
    // after a change is skipped: OpenAL ramps gains over a short fade.
    Levels listen() {
        world.frame();
        std::vector<float> mix;
        // This discarded 0.05 s still moves playback on, so one listen() uses up 0.15 s of a
        // playing source.
        world.service().renderLoopback(engine::AudioService::kLoopbackRate / 20, mix);
        world.service().renderLoopback(engine::AudioService::kLoopbackRate / 10, mix);
        Levels l;
        // The mix is interleaved, left before right, so each step of two is one frame.
        for (std::size_t i = 0; i + 1 < mix.size(); i += 2) {
            l.left += mix[i] * mix[i];
            l.right += mix[i + 1] * mix[i + 1];
        }
        float frames = float(mix.size() / 2);
        l.left = std::sqrt(l.left / frames);
        l.right = std::sqrt(l.right / frames);
        return l;
    }
    // The 1 s clip loops, so a test can listen many times without reaching its end. Changes made
    // to the returned source are heard from the next listen().
    AudioSource* loopingTone() {
        AudioSource* s = world.source(AudioTestScene::tone(1));
        s->loop = true;
        s->play();
        return s;
    }

    AudioTestScene world{engine::AudioService::Output::Loopback};
    // About -80 dB of full scale, or three 16-bit steps.
    static constexpr float kSilence = 1e-4f;
};

TEST_F(HeardAudio, PlayingToneIsHeardAndStoppedOneIsNot) {
    EXPECT_LT(listen().both(), kSilence);
    AudioSource* s = loopingTone();
    // A sine of amplitude 0.5 has an RMS of about 0.35, so 0.05 leaves plenty of room for how
    // OpenAL spreads a mono source over two channels.
    EXPECT_GT(listen().both(), 0.05f);
    s->stop();
    EXPECT_LT(listen().both(), kSilence);
}

TEST_F(HeardAudio, MasterVolumeScalesAndZeroSilences) {
    loopingTone();
    float full = listen().both();
    AudioListener::setVolume(0.5f);
    // Dividing by the level at full volume takes the output's own gain out of the comparison.
    EXPECT_NEAR(listen().both() / full, 0.5f, 0.05f);
    AudioListener::setVolume(0);
    EXPECT_LT(listen().both(), kSilence);
    AudioListener::setVolume(1);
    EXPECT_NEAR(listen().both(), full, full * 0.05f);
}

TEST_F(HeardAudio, SourcesIgnoringListenerVolumeOrPauseStayAudible) {
    AudioSource* s = loopingTone();
    s->ignoreListenerVolume = true;
    AudioListener::setVolume(0);
    EXPECT_GT(listen().both(), 0.05f);
    // Swaps the flag together with the listener setting, so the second measurement shows
    // ignoreListenerPause working by itself.
    s->ignoreListenerVolume = false;
    s->ignoreListenerPause = true;
    AudioListener::setVolume(1);
    AudioListener::setPause(true);
    EXPECT_GT(listen().both(), 0.05f);
}

TEST_F(HeardAudio, ListenerPauseSilencesAndUnpauseResumes) {
    AudioSource* s = loopingTone();
    EXPECT_GT(listen().both(), 0.05f);
    AudioListener::setPause(true);
    EXPECT_LT(listen().both(), kSilence);
    // A listener pause is not the source's own pause: the source still counts as playing and
    // carries on later without another play().
    EXPECT_TRUE(s->isPlaying());
    AudioListener::setPause(false);
    EXPECT_GT(listen().both(), 0.05f);
}

TEST_F(HeardAudio, MuteAndSourcePauseSilence) {
    AudioSource* s = loopingTone();
    s->mute = true;
    EXPECT_LT(listen().both(), kSilence);
    s->mute = false;
    s->pause();
    EXPECT_LT(listen().both(), kSilence);
    s->unPause();
    EXPECT_GT(listen().both(), 0.05f);
}

TEST_F(HeardAudio, PitchAtOrBelowZeroHoldsTheSourceSilent) {
    AudioSource* s = loopingTone();
    s->pitch = 0;
    EXPECT_LT(listen().both(), kSilence);
    // Pitch 0 must hold the source and not end it, so raising the pitch is enough to bring the
    // sound back.
    EXPECT_TRUE(s->isPlaying());
    s->pitch = 1.5f;
    EXPECT_GT(listen().both(), 0.05f);
}

// OpenAL has a fixed number of voices; when they run out the more important source must be heard.
TEST_F(HeardAudio, ImportantSourceTakesAVoiceFromALessImportantOne) {
    // The crowd's clips contain only zeros, so it takes up voices without adding to the mix and
    // whatever is heard comes from the horn.
    auto hush = engine::AudioClip::fromSamples("hush", std::vector<float>(2205, 0.f), 1, 22050);
    std::vector<AudioSource*> crowd;
    for (int i = 0; i < 300; ++i) {  // more than OpenAL Soft's 256 voices
        AudioSource* s = world.source(hush);
        s->loop = true;
        s->priority = 200;
        s->play();
        crowd.push_back(s);
    }
    world.frame();
    int voices = world.service().voicesInUse();
    ASSERT_LT(voices, 300) << "no voice limit reached; the test needs one";
    AudioSource* horn = loopingTone();
    // The lower number is the more important, so 10 outranks 200. It is set before the frame
    // inside listen(), where the service updates its voices.
    horn->priority = 10;
    EXPECT_GT(listen().both(), 0.05f);
    // An unchanged count shows that the horn took over a voice and did not get an extra one.
    EXPECT_EQ(world.service().voicesInUse(), voices);
    for (AudioSource* s : crowd) EXPECT_TRUE(s->isPlaying());  // those without a voice play on silently
}

TEST_F(HeardAudio, OneShotEndsOnceItsLengthHasBeenMixed) {
    AudioSource* s = world.source(AudioTestScene::tone(0.1f));
    s->play();
    EXPECT_GT(listen().both(), 0.01f);  // mixes 0.15 s: past the end
    // The mix has passed the 0.1 s end, and this frame lets the service notice it, end the source
    // and take back the voice.
    world.frame();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(world.service().voicesInUse(), 0);
}

TEST_F(HeardAudio, SpatialSourceIsPannedAndAttenuatedFromTheListener) {
    engine::Object* ears = world.scene().createObject("camera");
    ears->addComponent<AudioListener>();
    ears->setEulerAngles({0, 90, 0});  // facing +X: world +Z is now on the listener's left
    AudioSource* s = loopingTone();
    s->spatialBlend = 1;
    s->object().setPosition({0, 0, 2});
    Levels nearLeft = listen();
    EXPECT_GT(nearLeft.left, nearLeft.right * 1.5f);

    s->object().setPosition({0, 0, 8});
    // The gain is 1/2 at distance 2 and 1/8 at distance 8, which makes the ratio 0.25.
    EXPECT_NEAR(listen().both() / nearLeft.both(), 0.25f, 0.05f);  // logarithmic: min 1 / distance

    s->spatialBlend = 0;  // 2D: centred and at full volume wherever it is
    Levels flat = listen();
    EXPECT_NEAR(flat.left, flat.right, flat.left * 0.05f);
    EXPECT_GT(flat.both(), nearLeft.both());
}

TEST(AudioListenerChoice, LatestEnabledListenerIsUsedAndASecondOneWarns) {
    AudioTestScene world{engine::AudioService::Output::Silent};
    engine::LogCapture log;
    auto* first = world.scene().createObject("a")->addComponent<AudioListener>();
    EXPECT_EQ(AudioListener::active(), first);
    EXPECT_FALSE(log.contains("more than one listener"));
    auto* second = world.scene().createObject("b")->addComponent<AudioListener>();
    EXPECT_EQ(AudioListener::active(), second);
    EXPECT_TRUE(log.contains("more than one listener"));
    second->setEnabled(false);
    EXPECT_EQ(AudioListener::active(), first);
    world.scene().destroyImmediate(&first->object());
    // The second listener still exists but is disabled, so it does not take over.
    EXPECT_EQ(AudioListener::active(), nullptr);
}

TEST(AudioListenerVolume, IsClampedToZeroToOne) {
    for (auto [set, expected] : {std::pair{-1.f, 0.f}, {0.3f, 0.3f}, {4.f, 1.f}}) {
        AudioListener::setVolume(set);
        EXPECT_FLOAT_EQ(AudioListener::volume(), expected);
    }
    // This test has no AudioTestScene to reset the static volume, so it goes back to 1 here for
    // tests that follow in the same process.
    AudioListener::setVolume(1);
}

}  // namespace
