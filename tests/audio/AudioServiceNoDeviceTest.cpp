// Runs in its own executable: OpenAL reads its list of outputs once per process, so this one must pick a
// list with no usable output before anything else touches OpenAL.
#include "engine/audio/AudioService.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/audio/AudioTestScene.h"

namespace {

TEST(AudioServiceWithoutDevice, RunsSilentAfterOneLogLineAndSourcesKeepTheirState) {
    ::setenv("ALSOFT_DRIVERS", "no-such-output", 1);
    engine::Log::setEcho(false);
    engine::LogCapture log;
    AudioTestScene world{engine::AudioService::Output::Device};
    EXPECT_FALSE(world.service().hasOutput());
    EXPECT_EQ(log.count("Audio: no output device, running silent"), 1);

    engine::AudioSource* s = world.source(AudioTestScene::tone(0.2f));
    s->play();
    world.runFor(0.1f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.1f, 0.02f);
    world.runFor(0.2f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.lines().size(), 1u);  // nothing more is logged while running silent
    engine::Log::setEcho(true);
}

}  // namespace
