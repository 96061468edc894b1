#pragma once
// The building blocks of the game's sound set: oscillators, noise, filters, envelopes and the loop maker.
// Everything is deterministic (seeded noise), so every build makes the same files.
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;  // Hz, every synthesised clip
constexpr double kTau = 6.283185307179586;

using Samples = std::vector<float>;  // mono, -1..1 (stereo clips hold two of these)

inline int frames(double seconds, int rate = kRate) { return int(seconds * rate + 0.5); }

// White noise in -1..1 from a small xorshift generator.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    float white();
    float uniform(float lo, float hi);  // a random number, for variations

private:
    std::uint64_t state_;
};

// A second-order filter (the audio-cookbook forms), run one sample at a time.
class Biquad {
public:
    static Biquad lowPass(double hz, double q = 0.707, int rate = kRate);
    static Biquad highPass(double hz, double q = 0.707, int rate = kRate);
    static Biquad bandPass(double hz, double q, int rate = kRate);  // peak gain 1
    float operator()(float x);
    void run(Samples& s);

private:
    static Biquad fromCoefficients(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// `n` frames of noise through two low-passes at `cutoff` (rumble), or through a band-pass (fans, air, hiss),
// scaled by `gain`.
Samples lowNoise(int n, double cutoff, float gain, std::uint64_t seed);
Samples bandNoise(int n, double hz, double q, float gain, std::uint64_t seed);
// Adds `what` into `into` sample by sample, over their common length.
void add(Samples& into, const Samples& what, float gain = 1);

// A frequency that repeats a whole number of times in `seconds`, nearest to `hz`: tones built from such
// frequencies join seamlessly at the end of a loop of that length.
double periodic(double hz, double seconds);

// Adds a sine of `hz` from `start` s to the end of `s`, at `amplitude`, with `phase` in radians.
void addSine(Samples& s, double hz, float amplitude, double phase = 0, int rate = kRate);

// Linear attack, hold and release, 0 outside; times in seconds from the clip's start.
float attackRelease(double t, double attack, double releaseStart, double release);

// Scales so the loudest sample reaches `peak`.
void normalise(Samples& s, float peak);
// Scales to a root-mean-square level, then keeps the peak at or below `peakLimit` with a gentle curve.
void level(Samples& s, float rms, float peakLimit = 0.95f);
float peakOf(const Samples& s);
float rmsOf(const Samples& s);

void fadeIn(Samples& s, double seconds, int rate = kRate);
void fadeOut(Samples& s, double seconds, int rate = kRate);
// Adds `what` into `into` starting at frame `at` (growing `into` when needed), scaled by `gain`.
void mixInto(Samples& into, const Samples& what, int at, float gain = 1);

// A loop of `loopFrames` from a render at least `loopFrames + fadeFrames` long: the render's overhang is
// cross-faded (equal power) into the loop's start, so the last sample runs on into the first as the render
// itself ran on. The result is then turned to start at the zero crossing nearest its start.
Samples crossfadedLoop(const Samples& render, int loopFrames, int fadeFrames);
// A loop of `loopFrames` whose overhang (the decay of notes still sounding) is added onto its start: for
// music, whose notes all begin inside the loop.
Samples wrappedLoop(const Samples& render, int loopFrames);
// Turns a loop so that it starts where it crosses zero upwards, at the gentlest such crossing near its start
// (the loop stays the same sound; a source starting it begins without a click).
void startAtZeroCrossing(Samples& loop);

// The step from the loop's last sample to its first, in units of the root-mean-square step between
// neighbouring samples inside it: a seamless loop gives a step like any other (a few units at most), a cut
// that clicks gives many.
float seamJumpRatio(const Samples& loop);

}  // namespace soundgen
