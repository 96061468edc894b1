/*
 * Checks playback state as game code sees it, through isPlaying, isPaused and time, while sources
 * are played, paused, sought, disabled, destroyed or held by the listener. Each parameterised test
 * runs once with Silent output and once with Device, for which AudioTestScene defaults to OpenAL's
 * null output. State changes are mostly checked at once, but voice counts are read after a frame,
 * since the service updates its voices there. Device runs follow real time, so positions are
 * compared with wide margins. The rolloff test at the end needs no scene.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "tests/audio/AudioTestScene.h"

using engine::AudioService;
using engine::AudioSource;
using Output = engine::AudioService::Output;

namespace {

// Every behaviour must hold alike on the null device and with no OpenAL at all.
class AudioSourceState : public ::testing::TestWithParam<Output> {
protected:
    // GetParam() is already valid while members are initialised, so each test gets its own scene
    // and service with the output under test.
    AudioTestScene world{GetParam()};
};

TEST_P(AudioSourceState, PlayPauseUnpauseStop) {
    AudioSource* s = world.source(AudioTestScene::tone(2));
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_TRUE(s->isPlaying());
    world.runFor(0.2f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(s->time(), 0.05f);
    bool device = GetParam() == Output::Device;
    EXPECT_EQ(world.service().hasOutput(), device);
    // Without an output no voice is taken, although the source still plays as far as its state
    // goes.
    EXPECT_EQ(world.service().voicesInUse(), device ? 1 : 0);

    s->pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // One frame passes with the pause in force before the position is noted, so the comparison
    // below starts from a source that is already held.
    world.frame();
    float heldAt = s->time();
    world.runFor(0.2f);
    EXPECT_NEAR(s->time(), heldAt, 0.03f);

    s->unPause();
    EXPECT_TRUE(s->isPlaying());
    world.runFor(0.2f);
    EXPECT_GT(s->time(), heldAt + 0.05f);

    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(s->isPaused());
    EXPECT_EQ(s->time(), 0);
    // stop() changes the source's state at once, but the voice count is read only after the
    // service has had a frame to release the voice.
    world.frame();
    EXPECT_EQ(world.service().voicesInUse(), 0);
}

TEST_P(AudioSourceState, OneShotEndsByItselfAfterItsLength) {
    AudioSource* s = world.source(AudioTestScene::tone(0.5f));
    s->play();
    world.runFor(0.1f);
    EXPECT_TRUE(s->isPlaying());
    float ranFor = world.runUntil([&] { return !s->isPlaying(); });
    ASSERT_GE(ranFor, 0) << "the clip never ended";
    // The 0.1 s run before counts too: with a 0.5 s clip, ranFor should come to about 0.4. The
    // 0.05 s of slack covers whole frames and rounding.
    EXPECT_GE(0.1f + ranFor, 0.45f);  // not before its length (the null device may end a little late)
    EXPECT_EQ(world.service().voicesInUse(), 0);
}

TEST_P(AudioSourceState, LoopingClipPlaysOnPastItsLength) {
    AudioSource* s = world.source(AudioTestScene::tone(0.1f));
    s->loop = true;
    s->play();
    world.runFor(0.5f);
    EXPECT_TRUE(s->isPlaying());
    // After 0.5 s a 0.1 s clip has wrapped several times, and the reported position must stay
    // inside the clip.
    EXPECT_LT(s->time(), 0.1f);
}

TEST_P(AudioSourceState, DisablingStopsAndPlayOnAwakeRestartsOnEnable) {
    AudioSource* s = world.source(AudioTestScene::tone(2));
    s->playOnAwake = true;
    s->play();
    world.frame();
    s->setEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    world.frame();
    EXPECT_EQ(world.service().voicesInUse(), 0);
    s->setEnabled(true);
    // Enabling starts the source at once, with no frame or play() in between.
    EXPECT_TRUE(s->isPlaying());

    // Deactivating the object must stop the source just as disabling the component does.
    s->object().setActive(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioSourceState, DestroyingTheObjectFreesItsVoice) {
    AudioSource* s = world.source(AudioTestScene::tone(2));
    s->play();
    world.frame();
    world.scene().destroy(&s->object());
    // Two frames are allowed before the count, so the voice may be released one frame after the
    // object goes.
    world.frame();
    world.frame();
    EXPECT_EQ(world.service().voicesInUse(), 0);
}

TEST_P(AudioSourceState, PlayingADisabledSourceWarnsAndDoesNothing) {
    engine::LogCapture log;
    AudioSource* s = world.source(AudioTestScene::tone(2));
    s->setEnabled(false);
    s->play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.contains("cannot play a disabled audio source"));
}

TEST_P(AudioSourceState, ChangingTheClipStopsPlayback) {
    AudioSource* s = world.source(AudioTestScene::tone(2));
    s->play();
    world.frame();
    // The new clip has the same samples as the old one, so it is the exchange itself that stops
    // playback. The next frame must not start the new clip either; that takes an explicit play().
    s->clip = AudioTestScene::tone(2);
    EXPECT_FALSE(s->isPlaying());
    world.frame();
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_TRUE(s->isPlaying());
}

TEST_P(AudioSourceState, TimeScaleDoesNotStopAudio) {
    AudioSource* s = world.source(AudioTestScene::tone(2));
    s->play();
    engine::Time::setTimeScale(0);
    world.runFor(0.3f);
    // The time scale is global, so it goes back to 1 for the tests that follow.
    engine::Time::setTimeScale(1);
    EXPECT_GT(s->time(), 0.15f);
}

TEST_P(AudioSourceState, ListenerPauseHoldsPlayingSourcesAndResumesOnlyThem) {
    AudioSource* playing = world.source(AudioTestScene::tone(2));
    AudioSource* userPaused = world.source(AudioTestScene::tone(2));
    AudioSource* menu = world.source(AudioTestScene::tone(2));
    menu->ignoreListenerPause = true;
    for (AudioSource* s : {playing, userPaused, menu}) s->play();
    // Paused by its own pause() before the listener pause begins, so releasing the listener later
    // must leave this source paused.
    userPaused->pause();
    world.runFor(0.1f);

    engine::AudioListener::setPause(true);
    world.frame();
    float heldAt = playing->time();
    float menuAt = menu->time();
    world.runFor(0.3f);
    EXPECT_TRUE(playing->isPlaying());  // still playing as far as game logic can tell
    EXPECT_NEAR(playing->time(), heldAt, 0.03f);
    EXPECT_GT(menu->time(), menuAt + 0.15f);

    engine::AudioListener::setPause(false);
    world.runFor(0.3f);
    EXPECT_GT(playing->time(), heldAt + 0.15f);
    EXPECT_TRUE(userPaused->isPaused());
}

TEST_P(AudioSourceState, SetTimeSeeksWithinTheClip) {
    AudioSource* s = world.source(AudioTestScene::tone(2));
    s->play();
    s->setTime(1.5f);
    world.runFor(0.1f);
    EXPECT_GT(s->time(), 1.5f);
    // About 0.4 s of the 2 s clip are left here. Had the seek been lost it would be about 1.9 s,
    // and the 1.2 s limit below lies between the two.
    float ranFor = world.runUntil([&] { return !s->isPlaying(); });
    ASSERT_GE(ranFor, 0) << "the clip never ended";
    EXPECT_LT(ranFor, 1.2f);  // it went on from 1.5 s, not from the start
    // A time past the end is held to the clip's length, here 2 s, even though the source has
    // stopped.
    s->setTime(5);
    EXPECT_FLOAT_EQ(s->time(), 2);
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioSourceState, ::testing::Values(Output::Silent, Output::Device),
                         [](const auto& info) { return info.param == Output::Silent ? "Silent" : "NullDevice"; });

TEST(AudioSourceGain, DistanceRolloff) {
    struct Case {
        engine::AudioRolloff rolloff;
        float distance, expected;
    };
    // With minDistance 1 and maxDistance 10, logarithmic gain is 1 / distance between the two.
    // Linear gain falls evenly from 1 to 0 over the same range, so 5.5 gives (10 - 5.5) / 9 = 0.5.
    const Case cases[] = {
        {engine::AudioRolloff::Logarithmic, 0.5f, 1},  // inside minDistance: full
        {engine::AudioRolloff::Logarithmic, 2, 0.5f},
        {engine::AudioRolloff::Logarithmic, 10, 0.1f},
        {engine::AudioRolloff::Logarithmic, 1000, 0.1f},  // stops falling at maxDistance
        {engine::AudioRolloff::Linear, 1, 1},
        {engine::AudioRolloff::Linear, 5.5f, 0.5f},
        {engine::AudioRolloff::Linear, 10, 0},
        {engine::AudioRolloff::Linear, 50, 0},
    };
    // This source sits on no object: distanceGain works from the fields set here and the distance
    // passed in.
    AudioSource s;
    s.minDistance = 1;
    s.maxDistance = 10;
    for (const Case& c : cases) {
        s.rolloff = c.rolloff;
        EXPECT_NEAR(s.distanceGain(c.distance), c.expected, 1e-5f) << int(c.rolloff) << " at " << c.distance;
    }
}

}  // namespace
