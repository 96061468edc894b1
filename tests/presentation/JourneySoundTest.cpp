// Journey 1 driven for 30 s in the generated driving scene while the loopback output records what a player
// would hear: the start announcement and the idling engine at the platform, the horn held twice, the running
// sound as the train gathers speed, and the brakes squealing at the end. The recording is kept as
// build/journey-1-sound.wav (listen to it, or `sox build/journey-1-sound.wav -n stat`).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/prefs/PreferenceStore.h"
#include "engine/platform/prefs/Prefs.h"
#include "engine/ui/Slider.h"
#include "game/data/JourneyCatalogue.h"
#include "game/data/PrefKeys.h"
#include "game/driving/SpeedController.h"
#include "game/presentation/SoundManager.h"
#include "tools/soundgen/Wav.h"

namespace {

using engine::AudioService;

// Samples per second in each channel; multiplying a time in seconds by it gives an index into the
// recording.
constexpr int kRate = AudioService::kLoopbackRate;
constexpr float kFrame = 1 / 60.f;  // s

// Both channels grow together in frame(), so one index means the same moment in each.
struct Recording {
    std::vector<float> left, right;

    // Averages the power of the two channels before taking the root, so a constant 0.5 on both
    // sides gives 0.5 and on one side only about 0.354. The end is cut to the recorded length, and
    // an empty window gives 0.
    float rms(double from, double to) const {
        double sum = 0;
        const std::size_t a = std::size_t(from * kRate), b = std::min(left.size(), std::size_t(to * kRate));
        for (std::size_t i = a; i < b; ++i) sum += 0.5 * (double(left[i]) * left[i] + double(right[i]) * right[i]);
        return b > a ? float(std::sqrt(sum / double(b - a))) : 0.f;
    }
    float peak() const {
        float p = 0;
        for (const auto* side : {&left, &right})
            for (float v : *side) p = std::max(p, std::fabs(v));
        return p;
    }
    // Power of one frequency (Goertzel) in the left channel, per sample.
    double powerAt(double hz, double from, double to) const {
        const double w = 2 * M_PI * hz / kRate, c = 2 * std::cos(w);
        double a = 0, b = 0;
        // The window must lie inside the recording and hold at least one sample: unlike rms(),
        // nothing is clamped here, and the result is divided by the square of the length.
        const std::size_t first = std::size_t(from * kRate), last = std::size_t(to * kRate);
        for (std::size_t i = first; i < last; ++i) {
            const double y = left[i] + c * a - b;
            b = a;
            a = y;
        }
        const double n = double(last - first);
        // Dividing by n squared makes windows of different lengths comparable: a steady tone of
        // amplitude A gives about A * A / 4, so 0.2 gives 0.01 over 2.5 s as well as over 5 s.
        return (a * a + b * b - c * a * b) / (n * n);
    }
};

class JourneySoundTest : public ::testing::Test {
protected:
    // Runs before the fixture's AudioService member is constructed, so the driver choice is in
    // place by then. The last argument, 0, keeps a value already set in the environment.
    static void SetUpTestSuite() {
        ::setenv("ALSOFT_DRIVERS", "null", 0);
        engine::Log::setEcho(false);
        registerAllTypes(engine::TypeRegistry::instance());
    }
    void SetUp() override {
        // A skip leaves SetUp at once and the test body does not run, but TearDown still does; it
        // only clears pointers, so it needs none of the steps below.
        if (!audio.hasOutput()) GTEST_SKIP() << "OpenAL has no loopback output here";
        engine::Prefs::use(&store);
        engine::AssetDatabase::setCurrent(&assets);
        engine::AudioListener::setVolume(1);
        assets.addRoot(RAILCAB_ASSETS_DIR);
        registerAssetLoaders(assets);
        rt.addService(&audio);
        rt.setBuildList(assets.buildList());
        rt.setSceneLoader(assets.sceneLoader());
    }
    void TearDown() override {
        engine::AssetDatabase::setCurrent(nullptr);
        engine::Prefs::use(nullptr);
    }
    void frame() {
        rt.frame(kFrame);
        std::vector<float> block;
        // Each frame must draw as much sound as it simulates, or the times in the script and in
        // the recording drift apart. The division is whole-number, so the rate has to be a
        // multiple of 60: 48000, for example, would give 800 samples a side.
        audio.renderLoopback(kRate / 60, block);
        for (std::size_t i = 0; i + 1 < block.size(); i += 2) {
            heard.left.push_back(block[i]);
            heard.right.push_back(block[i + 1]);
        }
    }

    AudioService audio{AudioService::Output::Loopback};  // outlives the runtime and its sources
    engine::PreferenceStore store;                        // in memory
    engine::AssetDatabase assets;
    // Declared after the audio, store and assets members, so it is destroyed before them.
    engine::Runtime rt;
    Recording heard;
};

TEST_F(JourneySoundTest, ThirtySecondsOfJourneyOneSoundAsTheyShould) {
    Pref::set(Keys::SELECTED_JOURNEY, 1);
    Pref::set(Keys::QUICK_PLAY, 0);
    JourneyCatalogue::DetectSelectedJourney();
    JourneyCatalogue::MenuDefaultTrainAccordingToJourney();
    // Capturing starts before the scene loads, so a warning during loading fails the last check as
    // well.
    engine::LogCapture log;
    std::string error;
    ASSERT_TRUE(rt.loadSceneNow("Dezora ve Ravedav", error)) << error;
    engine::Scene& scene = rt.activeScene();
    auto* cab = scene.find("Speed Controller")->getComponent<SpeedController>();
    auto* sound = scene.find("Sound Manager All Sources")->getComponent<SoundManager>();
    ASSERT_TRUE(cab && sound);

    // What the player does, second by second.
    struct Act {
        float at;  // s
        void (*act)(SpeedController&, SoundManager&);
    };
    // Must stay sorted by time: the loop below stops at the first act that is not yet due, and a
    // later entry with an earlier time would wait behind it.
    const Act script[] = {
        {1.0f, [](SpeedController& c, SoundManager&) { c._mySpeedSlider->setValue(50); }},
        {7.0f, [](SpeedController&, SoundManager& s) { s.HornPressedON(); }},
        {9.0f, [](SpeedController&, SoundManager& s) { s.HornPressedOFF(); }},
        {15.0f, [](SpeedController&, SoundManager& s) { s.HornPressedON(); }},
        {15.6f, [](SpeedController&, SoundManager& s) { s.HornPressedOFF(); }},
        {25.0f, [](SpeedController& c, SoundManager&) { c.PowerBreakbuttonDown(); }},
        {28.5f, [](SpeedController& c, SoundManager&) { c.PowerBreakbuttonUp(); }},
    };
    std::size_t next = 0;
    float fastest = 0;
    for (int f = 0; f < 30 * 60; ++f) {
        const float t = f * kFrame;
        while (next < std::size(script) && script[next].at <= t) script[next++].act(*cab, *sound);
        // Acts run before the frame, so their effect can be heard from that frame's block on.
        frame();
        fastest = std::max(fastest, sound->_magnitude);
    }

    // Written before the level checks, and with a check that does not end the test, so the
    // recording can be listened to when a level is wrong.
    soundgen::Clip clip{"journey-1", {heard.left, heard.right}, kRate, false, "30 s of journey 1"};
    EXPECT_TRUE(soundgen::writeWav(std::string(RAILCAB_BUILD_DIR) + "/journey-1-sound.wav", clip, error)) << error;

    EXPECT_GT(fastest, 10) << "the train got into the second band";
    EXPECT_LT(heard.peak(), 1.0f) << "no clipping";
    const float standing = heard.rms(2, 6.5);
    EXPECT_GT(standing, 0.005f) << "the platform announcement and the idling engine";
    // The horn is held from 7 to 9 s and the window lies inside that. The next one starts 2.5 s
    // after the release and ends before the second press at 15 s.
    EXPECT_GT(heard.rms(7.3, 8.8), 2 * standing) << "the horn stands out";
    EXPECT_LT(heard.rms(11.5, 13.5), heard.rms(7.3, 8.8)) << "and dies away once let go";
    EXPECT_GT(heard.rms(18, 24), 0.01f) << "the train running";
    // The first window lies inside the braking from 25 to 28.5 s, the second before it and after
    // the last horn. A factor of 20 in power is about 13 dB.
    EXPECT_GT(heard.powerAt(3150, 25.5, 28), 20 * heard.powerAt(3150, 19, 24)) << "the brakes squeal";
    for (const auto& line : log.lines()) EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
}

}  // namespace
