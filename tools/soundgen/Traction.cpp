// The locomotives' own sounds. Electric: traction-motor whine with its harmonics, the inverter's carrier with
// sidebands, transformer hum, the cooling blower and the rumble of the train. Diesel: a sixteen-cylinder
// four-stroke engine, its firing pulses ringing through the exhaust, with turbocharger whine in the upper
// notches. Running bands are loops of 4 s; every tone repeats a whole number of times in the loop, and the
// noise is cross-faded at the seam.
#include <cmath>

#include "tools/soundgen/Recipes.h"

namespace soundgen {
namespace {

constexpr double kLoop = 4.0;    // s
constexpr double kSeam = 0.3;    // s of cross-fade
constexpr double kBandSpeed[kBands] = {6.5, 15, 25, 35, 47.5};  // u/s in the middle of each band

// Transformer hum of an electric locomotive at rest or running: 100 Hz and its harmonics.
void hum(Samples& s, float amplitude) {
    addSine(s, 100, amplitude);
    addSine(s, 200, amplitude * 0.6f, 0.4);
    addSine(s, 300, amplitude * 0.25f, 1.1);
}

// The loop is levelled after the cross-fade, which can raise the level where the sound repeats itself.
Clip loopClip(std::string role, const Samples& render, float rms, std::string made) {
    Samples loop = crossfadedLoop(render, frames(kLoop), frames(kSeam));
    level(loop, rms);
    return {std::move(role), {loop}, kRate, true, std::move(made)};
}

// Firing pulses of the diesel at `rpm`: 8 per revolution, with a fixed pattern of strengths over the 16
// cylinders, as an excitation for the exhaust's resonances.
Samples firingPulses(int n, double rpm, std::uint64_t seed) {
    Noise noise(seed);
    float strength[16];
    for (float& a : strength) a = noise.uniform(0.72f, 1.0f);
    // A whole number of two-revolution cycles per loop, so the pattern joins at the seam.
    const double cycles = std::max(1.0, std::round(kLoop * rpm / 120));
    const double interval = kLoop / cycles / 16;
    Samples pulses(static_cast<std::size_t>(n));
    for (int j = 0;; ++j) {
        const int at = frames(j * interval);
        if (at >= n) break;
        const float a = strength[j % 16];
        // A burst a few milliseconds long: the exhaust valve opening.
        for (int k = 0; k < frames(0.006) && at + k < n; ++k)
            pulses[std::size_t(at + k)] += a * float(std::exp(-k / (0.0015 * kRate))) * (1 + 0.3f * noise.white());
    }
    return pulses;
}

}  // namespace

Samples dieselEngine(int n, double rpm, float turbo, std::uint64_t seed) {
    Samples pulses = firingPulses(n, rpm, seed);
    Samples s(static_cast<std::size_t>(n));
    Biquad body = Biquad::lowPass(700, 0.9), exhaust = Biquad::bandPass(170, 2.2), manifold = Biquad::bandPass(520, 3);
    Biquad roarBand = Biquad::bandPass(1400, 0.7), envelope = Biquad::lowPass(60, 0.7);
    Noise noise(seed + 7);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float p = pulses[i];
        const float loudness = std::fabs(envelope(p));
        s[i] = body(p) * 0.9f + exhaust(p) * 1.6f + manifold(p) * 0.35f + roarBand(noise.white()) * loudness * 1.5f;
    }
    const double crank = periodic(rpm / 60, kLoop);
    addSine(s, crank * 2, 0.02f);
    if (turbo > 0) {
        // The turbocharger's whine wavers a little with the exhaust flow.
        const double hz = periodic(1900 + 9 * (rpm - 600), kLoop), wobble = periodic(0.5, kLoop);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = double(i) / kRate;
            s[i] += turbo * float(std::sin(kTau * hz * t + 2.5 * std::sin(kTau * wobble * t)));
        }
    }
    Biquad dc = Biquad::highPass(28, 0.7);
    dc.run(s);
    return s;
}

Clip electricRunning(int b) {
    const int n = frames(kLoop + kSeam);
    const double speed = kBandSpeed[b];
    const double motor = periodic(70 + 10 * speed, kLoop);
    Samples tones(static_cast<std::size_t>(n));
    for (int k = 1; k <= 7; ++k) addSine(tones, motor * k, float(0.5 / std::pow(k, 1.2)) * (k == 2 ? 1.3f : 1.f), k * 0.7);
    // The inverter's switching carrier with sidebands at twice the motor frequency.
    const double carrier = periodic(1150 + 60 * b, kLoop);
    addSine(tones, carrier, 0.05f);
    addSine(tones, carrier - 2 * motor, 0.03f, 0.3);
    addSine(tones, carrier + 2 * motor, 0.03f, 0.9);
    // The load on the motors swells and eases twice a loop.
    const double swell = periodic(0.5, kLoop);
    for (std::size_t i = 0; i < tones.size(); ++i) tones[i] *= 1 + 0.15f * float(std::sin(kTau * swell * double(i) / kRate));
    hum(tones, 0.08f);
    add(tones, bandNoise(n, 620, 0.8, 0.18f, 11 + b));
    add(tones, lowNoise(n, 180 + 40 * b, 0.45f + 0.15f * b, 21 + b));
    return loopClip("running-electric-" + std::to_string(b), tones, 0.14f + 0.025f * b,
                    "electric running band " + std::to_string(b) + ": motor whine at " + std::to_string(int(motor)) +
                        " Hz with harmonics, inverter carrier and sidebands, transformer hum, blower and rumble noise; "
                        "4 s loop, tones periodic in the loop, noise cross-faded 0.3 s at the seam");
}

Clip dieselRunning(int b) {
    const int n = frames(kLoop + kSeam);
    const double rpm = 430 + 130 * b;
    Samples s = dieselEngine(n, rpm, b >= 2 ? 0.012f * float(b - 1) : 0.f, 31 + b);
    add(s, lowNoise(n, 160 + 40 * b, 0.35f + 0.15f * b, 41 + b));
    return loopClip("running-diesel-" + std::to_string(b), s, 0.15f + 0.025f * b,
                    "diesel running band " + std::to_string(b) + ": 16-cylinder four-stroke at " + std::to_string(int(rpm)) +
                        " rpm, firing pulses through exhaust resonances" + (b >= 2 ? ", turbocharger whine" : "") +
                        ", rumble noise; 4 s loop, whole firing cycles, cross-faded 0.3 s");
}

Clip electricIdle() {
    const int n = frames(kLoop + kSeam);
    Samples s(static_cast<std::size_t>(n));
    hum(s, 0.25f);
    add(s, bandNoise(n, 520, 0.7, 0.22f, 51));
    add(s, bandNoise(n, 2600, 1.5, 0.03f, 52));
    return loopClip("idle-electric", s, 0.12f,
                    "electric locomotive at rest: 100/200/300 Hz transformer hum, cooling blower (band noise at 520 Hz) "
                    "and faint air hiss; 4 s loop, cross-faded 0.3 s");
}

Clip dieselIdle() {
    const int n = frames(kLoop + kSeam);
    Samples s = dieselEngine(n, 320, 0, 61);
    return loopClip("idle-diesel", s, 0.16f,
                    "diesel at idle: 16-cylinder engine at 320 rpm, firing pulses through exhaust resonances; 4 s loop, "
                    "whole firing cycles, cross-faded 0.3 s");
}

}  // namespace soundgen
