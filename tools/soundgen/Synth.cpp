/*
 * Supplies the building blocks that the recipes combine: seeded noise, second-order filters,
 * sines, envelopes, level control and loop making. Sounds are built in sample buffers, shaped in
 * place and then scaled, and looping ones have their overhang blended or wrapped into the head.
 * Noise generators and filters carry state from one sample to the next, so the order of calls
 * affects the result. The same seed and calls give the same noise again.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

// An xorshift generator with a multiplied output. A state of zero would stay zero for good, so the
// state must start non-zero.
float Noise::white() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    std::uint64_t r = state_ * 0x2545F4914F6CDD1Dull;
    // The top 53 bits fit a double exactly; dividing by 2^53 gives 0 to just under 1, which is
    // then stretched to run from -1 to 1.
    return float(double(r >> 11) / double(1ull << 53) * 2 - 1);
}

float Noise::uniform(float lo, float hi) { return lo + (white() * 0.5f + 0.5f) * (hi - lo); }

namespace {

// The audio-cookbook forms share their denominator; every coefficient is divided by a0.
struct Cookbook {
    // `c` places the filter at its frequency and `alpha` sets its width: a larger q makes alpha
    // smaller and the resonance narrower.
    double c, alpha;
    Cookbook(double hz, double q, int rate) : c(std::cos(kTau * hz / rate)), alpha(std::sin(kTau * hz / rate) / (2 * q)) {}
};

}  // namespace

Biquad Biquad::fromCoefficients(double b0, double b1, double b2, double a0, double a1, double a2) {
    Biquad f;
    f.b0 = b0 / a0;
    f.b1 = b1 / a0;
    f.b2 = b2 / a0;
    f.a1 = a1 / a0;
    f.a2 = a2 / a0;
    return f;
}

Biquad Biquad::lowPass(double hz, double q, int rate) {
    const Cookbook k(hz, q, rate);
    // At 0 Hz the b terms and the a terms both sum to 2 * (1 - c), so low frequencies pass at gain
    // 1.
    return fromCoefficients((1 - k.c) / 2, 1 - k.c, (1 - k.c) / 2, 1 + k.alpha, -2 * k.c, 1 - k.alpha);
}

Biquad Biquad::highPass(double hz, double q, int rate) {
    const Cookbook k(hz, q, rate);
    // The b terms sum to zero, so a constant offset is removed.
    return fromCoefficients((1 + k.c) / 2, -(1 + k.c), (1 + k.c) / 2, 1 + k.alpha, -2 * k.c, 1 - k.alpha);
}

Biquad Biquad::bandPass(double hz, double q, int rate) {
    const Cookbook k(hz, q, rate);
    // This form has gain 1 at the centre frequency whatever the q, so narrowing the band does not
    // make its centre louder.
    return fromCoefficients(k.alpha, 0, -k.alpha, 1 + k.alpha, -2 * k.c, 1 - k.alpha);
}

float Biquad::operator()(float x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The history shifts oldest first; moving x1 before saving it in x2 would lose a sample.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return float(y);
}

// Continues from the filter's present state, so a filter used on one buffer carries its tail into
// the next.
void Biquad::run(Samples& s) {
    for (float& v : s) v = (*this)(v);
}

Samples lowNoise(int n, double cutoff, float gain, std::uint64_t seed) {
    Noise noise(seed);
    Samples s(static_cast<std::size_t>(std::max(n, 0)));
    Biquad a = Biquad::lowPass(cutoff, 0.8), b = Biquad::lowPass(cutoff * 1.5, 0.7);
    // Two low-passes in series fall off more steeply than one.
    for (float& v : s) v = b(a(noise.white())) * gain * 3;
    return s;
}

Samples bandNoise(int n, double hz, double q, float gain, std::uint64_t seed) {
    Noise noise(seed);
    Samples s(static_cast<std::size_t>(std::max(n, 0)));
    Biquad f = Biquad::bandPass(hz, q);
    for (float& v : s) v = f(noise.white()) * gain * 2;
    return s;
}

void add(Samples& into, const Samples& what, float gain) {
    // Stops at the shorter buffer and does not grow `into`; mixInto does.
    for (std::size_t i = 0; i < into.size() && i < what.size(); ++i) into[i] += what[i] * gain;
}

// Moves a frequency to the nearest one with a whole number of cycles in `seconds`, and at least
// one: periodic(0.1, 3) gives 1 / 3 Hz.
double periodic(double hz, double seconds) { return std::max(1.0, std::round(hz * seconds)) / seconds; }

void addSine(Samples& s, double hz, float amplitude, double phase, int rate) {
    const double step = kTau * hz / rate;
    // The angle is computed from the index, so rounding errors do not build up over a long buffer.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] += amplitude * float(std::sin(phase + step * double(i)));
}

float attackRelease(double t, double attack, double releaseStart, double release) {
    if (t < 0) return 0;
    if (t < attack) return float(t / attack);
    if (t < releaseStart) return 1;
    if (t < releaseStart + release) return float(1 - (t - releaseStart) / release);
    return 0;
}

float peakOf(const Samples& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

float rmsOf(const Samples& s) {
    if (s.empty()) return 0;
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return float(std::sqrt(sum / double(s.size())));
}

void normalise(Samples& s, float peak) {
    float p = peakOf(s);
    // Silence is left alone, which also avoids dividing by zero.
    if (p <= 0) return;
    for (float& v : s) v *= peak / p;
}

void level(Samples& s, float rms, float peakLimit) {
    float r = rmsOf(s);
    if (r <= 0) return;
    for (float& v : s) v *= rms / r;
    // Peaks above two thirds of the limit bend smoothly towards it instead of being cut.
    const float knee = peakLimit * 2 / 3;
    for (float& v : s) {
        float a = std::fabs(v);
        if (a <= knee) continue;
        float over = (a - knee) / (peakLimit - knee);
        v = std::copysign(knee + (peakLimit - knee) * std::tanh(over), v);
    }
}

void fadeIn(Samples& s, double seconds, int rate) {
    const int n = std::min(int(s.size()), frames(seconds, rate));
    for (int i = 0; i < n; ++i) s[std::size_t(i)] *= float(i) / float(n);
}

void fadeOut(Samples& s, double seconds, int rate) {
    const int n = std::min(int(s.size()), frames(seconds, rate));
    // Counts back from the end, so the last sample becomes exactly 0. A fade of zero frames skips
    // the loop and its division.
    for (int i = 0; i < n; ++i) s[s.size() - 1 - std::size_t(i)] *= float(i) / float(n);
}

void mixInto(Samples& into, const Samples& what, int at, float gain) {
    // A negative position drops the whole sound; it is not clipped to the part that would fit.
    if (at < 0) return;
    if (into.size() < std::size_t(at) + what.size()) into.resize(std::size_t(at) + what.size(), 0.f);
    for (std::size_t i = 0; i < what.size(); ++i) into[std::size_t(at) + i] += what[i] * gain;
}

Samples crossfadedLoop(const Samples& render, int loopFrames, int fadeFrames) {
    // `render` must hold at least `loopFrames` samples; the fade is then limited to whatever lies
    // beyond them.
    Samples loop(render.begin(), render.begin() + loopFrames);
    fadeFrames = std::min(fadeFrames, int(render.size()) - loopFrames);
    for (int i = 0; i < fadeFrames; ++i) {
        // The head fades in while the overhang, which carries straight on from the loop's end, fades out.
        double x = (double(i) + 0.5) / fadeFrames;
        // Sine and cosine weights keep in² + out² at 1, so unrelated noise holds its loudness
        // through the fade; halfway both are about 0.707.
        float in = float(std::sin(x * kTau / 4)), out = float(std::cos(x * kTau / 4));
        loop[std::size_t(i)] = render[std::size_t(i)] * in + render[std::size_t(loopFrames + i)] * out;
    }
    startAtZeroCrossing(loop);
    return loop;
}

Samples wrappedLoop(const Samples& render, int loopFrames) {
    Samples loop(render.begin(), render.begin() + loopFrames);
    // The modulo lets an overhang longer than the loop wrap round more than once: with 4 loop
    // frames, render samples 4 and 8 both land on 0.
    for (std::size_t i = std::size_t(loopFrames); i < render.size(); ++i) loop[(i - std::size_t(loopFrames)) % loop.size()] += render[i];
    return loop;
}

void startAtZeroCrossing(Samples& loop) {
    const std::size_t n = loop.size();
    if (n < 2) return;
    // Of the upward crossings within 10 ms of the start, the gentlest: the start and the seam are then the
    // quietest step around. Without one there, the nearest crossing anywhere.
    const std::size_t reach = std::min(n / 2, std::size_t(frames(0.01)));
    // `n` is no valid index and stands for "none found yet".
    std::size_t best = n;
    float bestStep = 0;
    for (std::size_t d = 0; d < n; ++d) {
        // Looks outward in both directions at once, treating the buffer as a ring: d = 1 tests
        // samples 1 and n - 1.
        for (std::size_t i : {d, n - d}) {
            const std::size_t at = i % n, before = (at + n - 1) % n;
            if (!(loop[before] < 0 && loop[at] >= 0)) continue;
            const float step = loop[at] - loop[before];
            if (best == n || step < bestStep) {
                best = at;
                bestStep = step;
            }
        }
        // Within reach the search goes on to find a smaller step; beyond it, the first crossing
        // found ends it.
        if (best != n && d >= reach) break;
    }
    // Rotating keeps all samples and their cyclic order, so the repeated sound is the same and
    // only its starting point moves. Without a crossing the loop stays as it is.
    if (best != n) std::rotate(loop.begin(), loop.begin() + std::ptrdiff_t(best), loop.end());
}

// Compares the step from the last sample back to the first with the RMS step inside the loop.
// Around 1 the seam is like any other step: {0, 1, 2, 1} gives 1 / 1 = 1. Constant loops and those
// under three samples give 0.
float seamJumpRatio(const Samples& loop) {
    if (loop.size() < 3) return 0;
    double sum = 0;
    for (std::size_t i = 1; i < loop.size(); ++i) sum += double(loop[i] - loop[i - 1]) * (loop[i] - loop[i - 1]);
    const double typical = std::sqrt(sum / double(loop.size() - 1));
    return typical > 0 ? float(std::fabs(loop.front() - loop.back()) / typical) : 0.f;
}

}  // namespace soundgen
