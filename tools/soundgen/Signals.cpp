// The sounds that warn: the three horns, the brake squeal and the level-crossing bell.
#include <algorithm>
#include <cmath>

#include "tools/soundgen/Recipes.h"

namespace soundgen {
namespace {

// One horn's recipe, read by horn(). An `oddBoost` of 1 leaves the harmonic series as it is, and
// `made` opens the clip's description.
struct HornVoice {
    std::vector<double> tones;  // Hz, the chord
    double seconds;
    double oddBoost;   // > 1 strengthens odd harmonics: a hollower, more electric horn
    double formant;    // Hz of the bell's resonance
    const char* made;
};

// Indexed by horn number, so there must be a row for each index below kHorns. A missing row would
// be zero-filled, with no tones and a null `made`, from which horn() builds a string.
const HornVoice kHornVoices[kHorns] = {
    {{233.08, 277.18}, 3.0, 1.0, 900, "two-tone low horn, A#3 + C#4 (a minor third)"},
    {{311.13, 369.99, 466.16}, 3.2, 1.0, 1150, "three-chime horn, D#4 + F#4 + A#4 (a minor triad)"},
    {{587.33, 739.99}, 2.8, 2.2, 1700, "two-tone high horn, D5 + F#5 (a major third), hollow odd-harmonic tone"},
};

// Smooth rise from 0 to 1 over `length` seconds.
float smoothRise(double t, double length) {
    if (t <= 0) return 0;
    if (t >= length) return 1;
    double x = t / length;
    // The slope is zero at both ends, so the level has no corner where the rise starts or stops. A
    // quarter of the way in gives 0.0625 * 2.5 = 0.156, halfway gives 0.5.
    return float(x * x * (3 - 2 * x));
}

}  // namespace

// `index` goes straight into the table and must be from 0 to kHorns - 1. The tones are summed
// first, then coloured as one sound, softened and normalised.
Clip horn(int index) {
    const HornVoice& voice = kHornVoices[index];
    const int n = frames(voice.seconds);
    const double attack = 0.07, release = 0.3, releaseAt = voice.seconds - release;
    Samples s(static_cast<std::size_t>(n));
    Noise noise(71 + index);
    for (std::size_t t = 0; t < voice.tones.size(); ++t) {
        // Each further tone enters 12 ms after the one before, so the chord does not start as one
        // block.
        const double f0 = voice.tones[t], start = 0.012 * double(t);
        // Harmonics stay at or below 9 kHz and number at most 14: the 739.99 Hz tone gets 12, the
        // 233.08 Hz one is held to 14.
        const int harmonics = std::min(14, int(9000 / f0));
        double phase = 0;
        for (int i = 0; i < n; ++i) {
            const double time = double(i) / kRate - start;
            if (time < 0) continue;
            // An air horn starts a little flat and blares up to pitch, then wavers slightly.
            const double f = f0 * (1 - 0.035 * std::exp(-time / 0.05)) * (1 + 0.002 * std::sin(kTau * 5.3 * time + double(t)));
            // The frequency changes from sample to sample, so the phase is summed; harmonics use
            // multiples of this one phase and stay locked together.
            phase += kTau * f / kRate;
            double wave = 0;
            for (int k = 1; k <= harmonics; ++k) wave += (k % 2 ? voice.oddBoost : 1.0) * std::sin(k * phase) / std::pow(k, 1.1);
            float env = smoothRise(time, attack) * (1 + 0.03f * float(std::sin(kTau * 3.1 * time + 2.0 * double(t))));
            // `time` runs from the tone's own start, so subtracting `start` makes all tones let go
            // at the same moment. The 0.3 s release spans four time constants and ends near 2 %.
            if (time > releaseAt - start) env *= float(std::exp(-(time - (releaseAt - start)) / (release / 4)));
            s[std::size_t(i)] += float(wave) * env / float(voice.tones.size());
        }
    }
    // The horn's bell resonance and the rush of air as the valve opens.
    Biquad bell = Biquad::bandPass(voice.formant, 0.9), air = Biquad::bandPass(1800, 0.6);
    for (int i = 0; i < n; ++i) {
        const double time = double(i) / kRate;
        const float breath = float(0.06 * std::exp(-time / 0.15) + 0.012) * attackRelease(time, 0.01, releaseAt, release);
        float& v = s[std::size_t(i)];
        // The resonance is fed the dry mix, as `v` is read before it is overwritten. Both filters
        // carry state, so samples must pass through in order.
        v = 0.6f * v + 0.8f * bell(v) + breath * air(noise.white()) * 4;
    }
    Biquad soften = Biquad::lowPass(6500, 0.7);
    soften.run(s);
    normalise(s, 0.89f);
    return {"horn-" + std::to_string(index), {s}, kRate, false,
            std::string(voice.made) + ": stacked harmonics per tone, pitch blare-up in the attack (70 ms), bell "
                                      "resonance, valve air noise, release 0.3 s"};
}

Clip brakeSqueal() {
    // The render is 0.3 s longer than the loop; crossfadedLoop blends that overhang into the head.
    const double loop = 3.0, seam = 0.3;
    const int n = frames(loop + seam);
    Samples s(static_cast<std::size_t>(n));
    Noise noise(81);
    Biquad scrape = Biquad::lowPass(5, 0.7);
    // Whole cycles per loop bring the tones and their wobble back to the same phase after 3 s, so
    // the overhang lines up with the head it is blended into. The wobble makes two cycles, the
    // 3150 Hz partial 9450.
    const double wobble = periodic(2 / loop, loop);
    const double partials[] = {periodic(3150, loop), periodic(4720, loop), periodic(6310, loop)};
    const float weights[] = {1.0f, 0.55f, 0.2f};
    double phase[3] = {0, 1, 2};
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        // Brake blocks grab and slip: the squeal's strength drifts, its pitch wavers.
        const float grab = 0.6f + 0.4f * std::clamp(scrape(noise.white()) * 60, -1.f, 1.f);
        float v = 0;
        for (int p = 0; p < 3; ++p) {
            phase[p] += kTau * partials[p] * (1 + 0.003 * std::sin(kTau * wobble * t + p)) / kRate;
            v += weights[p] * float(std::sin(phase[p]));
        }
        s[std::size_t(i)] = v * grab;
    }
    Biquad grind = Biquad::bandPass(900, 1.0), hiss = Biquad::highPass(3000, 0.7);
    Noise grit(82);
    for (float& v : s) v += 0.25f * grind(grit.white()) + 0.08f * hiss(grit.white());
    Samples squeal = crossfadedLoop(s, frames(loop), frames(seam));
    // Levelling comes after the cross-fade, so it measures the samples that are actually written.
    level(squeal, 0.22f);
    return {"brake-squeal", {squeal}, kRate, true,
            "brake squeal: partials at 3150, 4720 and 6310 Hz with drifting grip and wavering pitch, grinding and hiss "
            "noise; 3 s loop, cross-faded 0.3 s"};
}

Clip crossingBell() {
    const double seconds = 6.0, every = 0.42, f0 = 1180;
    const double ratio[] = {1, 2.02, 2.76, 4.07, 5.4, 6.9};
    const float amp[] = {1, 0.55f, 0.45f, 0.25f, 0.15f, 0.08f};
    const double decay[] = {0.9, 0.55, 0.4, 0.25, 0.18, 0.12};
    Samples s(static_cast<std::size_t>(frames(seconds)));
    Noise noise(91);
    // Strikes less than 0.3 s before the end are left out: the last of 14 falls at 13 * 0.42 =
    // 5.46 s.
    for (int strike = 0; strike * every < seconds - 0.3; ++strike) {
        const int at = frames(strike * every);
        const float force = strike % 2 ? 0.85f : 1.0f;  // the clapper hits one side, then the other
        // Each strike rings on to the end of the clip, so tails add up under later strikes.
        for (int i = at; i < int(s.size()); ++i) {
            const double t = double(i - at) / kRate;
            float v = 0;
            // The higher partials decay faster, so the bright clang fades and leaves the 1180 Hz
            // tone, with its 0.9 s decay.
            for (int p = 0; p < 6; ++p) v += amp[p] * float(std::exp(-t / decay[p]) * std::sin(kTau * f0 * ratio[p] * t));
            if (t < 0.002) v += 0.5f * noise.white();
            s[std::size_t(i)] += force * v;
        }
    }
    normalise(s, 0.85f);
    fadeOut(s, 0.6);
    return {"crossing-bell", {s}, kRate, false,
            "level-crossing bell: a gong at 1180 Hz with five inharmonic partials, struck every 0.42 s, 6 s"};
}

}  // namespace soundgen
