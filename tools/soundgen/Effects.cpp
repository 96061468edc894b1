// Wheels, other trains and the crash. A cart's rolling sound is a loop of rail joints at its reference speed
// (its pitch follows the speed in the game, and so does the rate of the joints); another train passing is
// told in four stages from far to gone; the crash is an impact, torn metal and falling debris.
#include <algorithm>
#include <cmath>

#include "tools/soundgen/Recipes.h"

namespace soundgen {
namespace {

constexpr double kRailLength = 25;  // u between rail joints
// Axle positions along a car (u from its first axle): two bogies of two axles.
constexpr double kAxles[] = {0, 1.8, 14.8, 16.6};

// One wheel crossing a joint: a low knock and a short metallic tick.
Samples click(Noise& noise) {
    Samples s(static_cast<std::size_t>(frames(0.05)));
    Biquad tick = Biquad::bandPass(2200, 1.5);
    const float force = noise.uniform(0.8f, 1.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        s[i] = force * float(0.8 * std::sin(kTau * 85 * t) * std::exp(-t / 0.018) + 0.9 * tick(noise.white()) * 3 * std::exp(-t / 0.006));
    }
    return s;
}

// Passes of the cars of a train over one joint: the clicks of every axle of `cars` cars of `carLength` u.
void trainOverJoint(Samples& s, double at, double speed, int cars, double carLength, float gain, Noise& noise) {
    for (int c = 0; c < cars; ++c)
        for (double axle : kAxles) mixInto(s, click(noise), frames(at + (c * carLength + axle) / speed), gain);
}

// Gaussian bump around `centre` s, `width` s wide.
float bump(double t, double centre, double width) { return float(std::exp(-std::pow((t - centre) / width, 2))); }

// A train on its way: its rumble and its diesel heard through low-passes at `rumbleCutoff` and `engineCutoff`
// Hz (the farther, the duller), swelling from `from` of full loudness to full over the `n` frames.
Samples approaching(int n, double rumbleCutoff, double engineCutoff, float engineGain, float turbo, float from,
                    std::uint64_t seed) {
    Samples s = lowNoise(n, rumbleCutoff, 0.6f, seed);
    Samples engine = dieselEngine(n, 820, turbo, seed + 1);
    Biquad dull = Biquad::lowPass(engineCutoff, 0.7);
    dull.run(engine);
    add(s, engine, engineGain);
    for (int i = 0; i < n; ++i) s[std::size_t(i)] *= from + (1 - from) * float(i) / float(n);
    return s;
}

}  // namespace

Samples railJointClicks(int n, double speed, float gain, std::uint64_t seed) {
    Samples s(static_cast<std::size_t>(n));
    Noise noise(seed);
    const double period = kRailLength / speed;
    // The first joint a little after the start (which stays quiet), the one before it too, so that its last
    // axles are heard at the start as they are after the seam.
    for (double t = 0.15 - period; t < double(n) / kRate; t += period) {
        for (double axle : kAxles) {
            const int at = frames(t + axle / speed);
            Samples c = click(noise);
            for (std::size_t i = 0; i < c.size(); ++i)
                if (at + int(i) >= 0 && at + int(i) < n) s[std::size_t(at) + i] += c[i] * gain;
        }
    }
    s.resize(std::size_t(n));
    return s;
}

Clip cartRoll() {
    // Four joints at 35 u/s, the middle of the carts' speed range; the game plays it faster or slower.
    const double speed = 35, loop = 4 * kRailLength / speed, seam = 0.2;
    const int n = frames(loop + seam);
    Samples s = lowNoise(n, 550, 0.6f, 101);
    add(s, bandNoise(n, 2600, 9, 0.05f, 102));  // the faint ring of wheel on rail
    add(s, railJointClicks(n, speed, 0.9f, 103));
    Samples roll = crossfadedLoop(s, frames(loop), frames(seam));
    level(roll, 0.2f);
    return {"cart-roll", {roll}, kRate, true,
            "a car rolling at 35 u/s: rumble noise, wheel-on-rail ring, four axles clicking over a rail joint every "
            "25 u; 2.86 s loop (four joints), cross-faded 0.2 s"};
}

Clip passBy(PassBy stage) {
    switch (stage) {
        case PassBy::Far: {
            // Still far off: dull, with its horn once in the distance.
            const double seconds = 7;
            const int n = frames(seconds);
            Samples s = approaching(n, 280, 420, 0.5f, 0, 0.25f, 111);
            Samples h = horn(0).channels.front();
            Biquad distance = Biquad::lowPass(1400, 0.7);
            distance.run(h);
            mixInto(s, h, frames(2.0), 0.12f);
            fadeIn(s, 0.8);
            fadeOut(s, 0.4);
            normalise(s, 0.5f);
            return {"passby-far", {s}, kRate, false,
                    "another train far off and coming: low-passed rumble and diesel, a distant horn, swelling over 7 s"};
        }
        case PassBy::Near: {
            const double seconds = 5;
            const int n = frames(seconds);
            Samples s = approaching(n, 900, 2000, 0.8f, 0.02f, 0.5f, 121);
            add(s, railJointClicks(n, 25, 0.35f, 123));
            fadeIn(s, 0.3);
            fadeOut(s, 0.3);
            normalise(s, 0.75f);
            return {"passby-near", {s}, kRate, false,
                    "the train close by: rumble, diesel and the first rail joints, swelling over 5 s"};
        }
        case PassBy::Passing: {
            // The rush of the locomotive going by, its engine dropping in pitch as it passes (Doppler).
            const double seconds = 3.5, passAt = 0.55;
            const int n = frames(seconds);
            Samples engine = dieselEngine(frames(seconds * 1.2), 900, 0.03f, 131);
            Samples s(static_cast<std::size_t>(n));
            double read = 0;
            for (int i = 0; i < n; ++i) {
                const double t = double(i) / kRate;
                const double ratio = 1 + 0.1 * std::tanh((passAt - t) / 0.18);  // 1.1 coming, 0.9 going
                read += ratio;
                const std::size_t at = std::min(std::size_t(read), engine.size() - 2);
                const float frac = float(read - std::floor(read));
                s[std::size_t(i)] = engine[at] * (1 - frac) + engine[at + 1] * frac;
            }
            Samples rush = lowNoise(n, 4500, 0.8f, 132);
            for (int i = 0; i < n; ++i) {
                const double t = double(i) / kRate;
                const float near = bump(t, passAt, 0.3) + 0.35f * float(std::exp(-std::max(0.0, t - passAt) / 1.2));
                s[std::size_t(i)] = (s[std::size_t(i)] * 0.9f + rush[std::size_t(i)]) * near;
            }
            fadeOut(s, 0.4);
            normalise(s, 0.9f);
            return {"passby-passing", {s}, kRate, false,
                    "the locomotive rushing by: broadband rush peaking at 0.55 s, diesel with a Doppler drop from 1.1 "
                    "to 0.9 of its pitch, 3.5 s"};
        }
        case PassBy::Clatter: {
            // Its wagons going by over a joint, one after another, until the last has passed.
            const double seconds = 9, speed = 26, wagon = 23;
            const int wagons = 7;
            const int n = frames(seconds);
            Samples s = lowNoise(n, 1200, 0.5f, 141);
            Noise noise(142);
            Samples clicks(static_cast<std::size_t>(n));
            trainOverJoint(clicks, 0.05, speed, wagons, wagon, 1.0f, noise);
            clicks.resize(std::size_t(n));
            add(s, clicks);
            fadeOut(s, 3.0);
            normalise(s, 0.8f);
            return {"passby-clatter", {s}, kRate, false,
                    "its wagons clattering by: every axle of seven 23 u wagons over a joint at 26 u/s, over rumble, "
                    "fading out over the last 3 s; 9 s"};
        }
    }
    return {};
}

Clip crash() {
    const double seconds = 3.5;
    const int n = frames(seconds);
    Samples s(static_cast<std::size_t>(n));
    Noise noise(151);
    // The impact: a deep thump falling in pitch and a burst of crunching noise.
    double phase = 0;
    Biquad crunch = Biquad::lowPass(2500, 0.7);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        phase += kTau * (35 + 45 * std::exp(-t / 0.15)) / kRate;
        s[std::size_t(i)] = float(0.9 * std::sin(phase) * std::exp(-t / 0.4)) +
                            crunch(noise.white()) * float(0.9 * std::exp(-t / 0.5));
    }
    // Torn and struck metal: clangs of inharmonic partials.
    for (double at : {0.0, 0.16, 0.52, 1.1}) {
        const double base = noise.uniform(180, 420);
        for (int p = 0; p < 5; ++p) {
            const double hz = base * (1 + p * noise.uniform(1.3f, 1.9f));
            const double decay = noise.uniform(0.25f, 1.2f);
            const float amp = 0.35f / float(1 + p) * (at == 0.0 ? 1.f : 0.6f);
            for (int i = frames(at); i < n; ++i) {
                const double t = double(i) / kRate - at;
                s[std::size_t(i)] += amp * float(std::sin(kTau * hz * t) * std::exp(-t / decay));
            }
        }
    }
    // Debris falling and rattling, thinning out.
    for (int k = 0; k < 40; ++k) {
        const double at = 0.25 + std::pow(noise.uniform(0, 1), 1.8) * (seconds - 0.8);
        Samples bit(static_cast<std::size_t>(frames(noise.uniform(0.02f, 0.07f))));
        Biquad ring = Biquad::bandPass(noise.uniform(900, 4500), 4);
        for (std::size_t i = 0; i < bit.size(); ++i) bit[i] = ring(noise.white()) * 4 * (1 - float(i) / float(bit.size()));
        mixInto(s, bit, frames(at), noise.uniform(0.1f, 0.35f) * float(1.2 - at / seconds));
    }
    s.resize(std::size_t(n));
    fadeOut(s, 0.5);
    normalise(s, 0.95f);
    return {"crash", {s}, kRate, false,
            "the crash: a falling thump and crunching noise, four metal clangs of inharmonic partials, forty bits of "
            "rattling debris, 3.5 s"};
}

}  // namespace soundgen
