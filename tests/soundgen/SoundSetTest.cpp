/*
 * Checks the synthesised clip set and a spoken station clip by measuring their samples. set()
 * makes the clips on its first call and hands the same list to later callers; byRole() picks one,
 * window() cuts a stretch out of it, and powerAt(), rmsOf() and peakOf() turn samples into numbers
 * to compare. The speech test stands apart: it calls speak() with a scratch file and does not use
 * the set.
 */
#include "tools/soundgen/SoundSet.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "tools/soundgen/Announcements.h"

namespace soundgen {
namespace {

// The clips, made once for all tests (a few seconds of synthesis).
const std::vector<Clip>& set() {
    static const std::vector<Clip> clips = synthesisedClips();
    return clips;
}

// Throws when there is no clip to refer to; gtest then reports the calling test as failed.
const Clip& byRole(const std::string& role) {
    for (const Clip& c : set())
        if (c.role == role) return c;
    throw std::runtime_error("no clip " + role);
}

// Cuts at times in seconds. The end is limited to the clip's length but the start is not, so from
// must lie inside the clip.
Samples window(const Samples& s, double from, double to, int rate = kRate) {
    return Samples(s.begin() + frames(from, rate), s.begin() + std::min(int(s.size()), frames(to, rate)));
}

// Power of one frequency in a stretch of sound (Goertzel), per sample.
double powerAt(const Samples& s, double hz, int rate = kRate) {
    const double w = kTau * hz / rate, c = 2 * std::cos(w);
    double a = 0, b = 0;
    for (float x : s) {
        const double y = x + c * a - b;
        b = a;
        a = y;
    }
    // Dividing by the squared sample count makes stretches of different length comparable: a
    // steady sine of amplitude 1 gives about 0.25. An empty stretch would divide zero by zero, so
    // s must hold samples.
    return (a * a + b * b - c * a * b) / double(s.size() * s.size());
}

TEST(SoundSet, HoldsEveryClipTheScenesAskForOnceEach) {
    std::set<std::string> roles;
    for (const Clip& c : set()) EXPECT_TRUE(roles.insert(c.role).second) << c.role << " twice";
    std::set<std::string> wanted = {"idle-electric", "idle-diesel", "brake-squeal", "crossing-bell", "crash",
                                    "level-complete", "passby-far", "passby-near", "passby-passing", "passby-clatter",
                                    "cart-roll", "menu-music", "button-tap"};
    for (int i = 0; i < kBands; ++i) wanted.insert({"running-electric-" + std::to_string(i), "running-diesel-" + std::to_string(i)});
    for (int i = 0; i < kHorns; ++i) wanted.insert("horn-" + std::to_string(i));
    // Comparing whole sets catches a surplus clip as well as a missing one.
    EXPECT_EQ(roles, wanted);
}

TEST(SoundSet, EveryClipIsAudibleWithoutClippingAndEveryLoopJoinsWithoutAJump) {
    for (const Clip& c : set()) {
        SCOPED_TRACE(c.role);
        ASSERT_TRUE(c.channels.size() == 1 || c.channels.size() == 2);
        EXPECT_FALSE(c.made.empty());
        for (const Samples& ch : c.channels) {
            EXPECT_EQ(ch.size(), c.channels.front().size());
            EXPECT_LT(peakOf(ch), 0.97f);
            EXPECT_GT(rmsOf(ch), 0.05f);
            if (c.loop) {
                EXPECT_LT(seamJumpRatio(ch), 4) << "seam";
            }
        }
    }
}

TEST(SoundSet, EachHornIsAChordOfItsOwnTonesWithAnAttackAndARelease) {
    const std::vector<std::vector<double>> chords = {{233.08, 277.18}, {311.13, 369.99, 466.16}, {587.33, 739.99}};
    for (int h = 0; h < kHorns; ++h) {
        SCOPED_TRACE(h);
        const Samples& s = byRole("horn-" + std::to_string(h)).channels.front();
        // One second of sound separates tones about 1 Hz apart, enough for 233.08 Hz and its
        // neighbour near 220 Hz.
        const Samples sustain = window(s, 0.5, 1.5);
        const std::vector<double>& tones = chords[std::size_t(h)];
        for (std::size_t t = 0; t < tones.size(); ++t) {
            // Each tone stands well above the space just beside it (a semitone lower).
            EXPECT_GT(powerAt(sustain, tones[t]), 30 * powerAt(sustain, tones[t] * 0.944)) << tones[t] << " Hz";
        }
        const float body = rmsOf(sustain);
        EXPECT_LT(rmsOf(window(s, 0, 0.012)), 0.5f * body) << "it blares up";
        EXPECT_LT(rmsOf(window(s, double(s.size()) / kRate - 0.05, double(s.size()) / kRate)), 0.3f * body) << "and dies away";
    }
    // The three are told apart by their lowest tone: no horn has another's.
    const Samples& low = byRole("horn-0").channels.front();
    EXPECT_GT(powerAt(window(low, 0.5, 1.5), 233.08), 30 * powerAt(window(low, 0.5, 1.5), 587.33));
}

TEST(SoundSet, TheRunningSoundGrowsLouderBandByBand) {
    for (const char* kind : {"running-electric-", "running-diesel-"}) {
        SCOPED_TRACE(kind);
        for (int b = 1; b < kBands; ++b)
            EXPECT_GT(rmsOf(byRole(kind + std::to_string(b)).channels.front()),
                      rmsOf(byRole(kind + std::to_string(b - 1)).channels.front()));
    }
}

TEST(SoundSet, AStationNameIsSpokenAsTextAndNeverRunAsACommand) {
    // The process id keeps test runs going on at the same time off each other's files.
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / ("railcab-speech-" + std::to_string(::getpid()) + ".wav");
    const std::filesystem::path marker = std::filesystem::temp_directory_path() / ("railcab-pwned-" + std::to_string(::getpid()));
    // In a shell command the quote would close a quoted argument, touch would create the marker
    // and # would drop the rest of the line. The marker's absence afterwards shows that the name
    // stayed text.
    const std::string name = "Old Town\"; touch " + marker.string() + " #";
    Clip c;
    std::string error;
    ASSERT_TRUE(speak("station-9", nextStationText(name), scratch, c, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_FALSE(std::filesystem::exists(scratch)) << "the scratch file is removed";
    ASSERT_EQ(c.channels.size(), 1u);
    const Samples& s = c.channels.front();
    // The spoken clip carries its own sample rate, which may differ from kRate, so c.rate is used
    // here and passed to window().
    const double seconds = double(s.size()) / c.rate;
    EXPECT_GT(seconds, 3.5) << "the chime, then the words";
    EXPECT_GT(rmsOf(window(s, 1.6, seconds, c.rate)), 0.05f) << "a voice after the chime";
    EXPECT_LT(peakOf(s), 0.97f);
    EXPECT_NE(c.made.find("espeak-ng"), std::string::npos);
}

}  // namespace
}  // namespace soundgen
