#include "tools/soundgen/Synth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace soundgen {
namespace {

// A texture that does not repeat by itself: two tones whose periods do not fit the loop, and noise.
Samples texture(int n) {
    Samples s(static_cast<std::size_t>(n));
    addSine(s, 333.3, 0.4f);
    addSine(s, 97.1, 0.3f, 0.5);
    Noise noise(5);
    Biquad soft = Biquad::lowPass(2000);
    for (float& v : s) v += 0.2f * soft(noise.white());
    return s;
}

TEST(Synth, ACrossFadedLoopJoinsWithoutAJumpWhereAPlainCutClicks) {
    const int loop = frames(1.0), fade = frames(0.1);
    Samples render = texture(loop + fade);
    Samples cut(render.begin(), render.begin() + loop);
    Samples joined = crossfadedLoop(render, loop, fade);
    EXPECT_GT(seamJumpRatio(cut), 8) << "the check must see a plain cut";
    EXPECT_LT(seamJumpRatio(joined), 3);
    ASSERT_EQ(joined.size(), std::size_t(loop));
    EXPECT_LE(joined.front(), 0.05f) << "the loop starts where it crosses zero upwards";
    EXPECT_GE(joined.front(), 0.f);
    EXPECT_LT(joined.back(), 0.f);
}

TEST(Synth, AWrappedLoopCarriesTheLastNotesDecayOntoItsStart) {
    // A note struck near the end rings on past the loop: the overhang must sound at the start instead.
    const int loop = frames(0.5);
    Samples render(static_cast<std::size_t>(loop + frames(0.3)), 0.f);
    for (int i = frames(0.45); i < int(render.size()); ++i)
        render[std::size_t(i)] = float(std::exp(-(i - frames(0.45)) / 2000.0) * std::sin(i * 0.05));
    Samples wrapped = wrappedLoop(render, loop);
    ASSERT_EQ(wrapped.size(), std::size_t(loop));
    EXPECT_FLOAT_EQ(wrapped[10], render[std::size_t(loop + 10)]);
    EXPECT_LT(seamJumpRatio(wrapped), 3);
}

TEST(Synth, PeriodicFrequenciesRepeatAWholeNumberOfTimes) {
    EXPECT_DOUBLE_EQ(periodic(100.1, 4), 100);
    EXPECT_DOUBLE_EQ(periodic(0.1, 4), 0.25) << "at least once per loop";
    Samples s(static_cast<std::size_t>(frames(0.5) + 1));
    addSine(s, periodic(441.3, 0.5), 0.5f, 0.3);
    EXPECT_NEAR(s.front(), s.back(), 1e-3f);
}

TEST(Synth, LevelSetsTheLoudnessAndBendsPeaksBelowTheLimit) {
    Samples s = texture(frames(0.5));
    s[100] = 3;  // a wild peak
    level(s, 0.2f, 0.9f);
    EXPECT_LT(peakOf(s), 0.9f);
    EXPECT_NEAR(rmsOf(s), 0.2f, 0.03f);
}

}  // namespace
}  // namespace soundgen
