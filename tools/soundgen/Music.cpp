// Tunes and small signals: the level-complete jingle, the menu music, the menus' button tap and the chime
// before a station announcement.
#include <algorithm>
#include <cmath>

#include "tools/soundgen/Recipes.h"

namespace soundgen {
namespace {

// MIDI note 69 maps to 440 Hz and 12 steps double the frequency, so noteHz(72) is 440 * 2^0.25,
// about 523.25 Hz, and noteHz(81) is 880 Hz.
double noteHz(int midi) { return 440 * std::pow(2.0, (midi - 69) / 12.0); }

// A struck bar or bell: partials (ratio, strength) decaying over `decay` s, added at `at` s.
void strike(Samples& s, double at, double hz, float gain, double decay, std::initializer_list<std::pair<double, float>> partials,
            int rate = kRate) {
    // Five time constants are rendered: by then the fundamental is down to e^-5, about 0.7 % of
    // its strength, so the end of the tail is not heard as a cut.
    const int start = frames(at, rate), length = frames(decay * 5, rate);
    // The buffer only grows here, and the strike is added to what it already holds, so notes may
    // overlap and come in any order. A caller that wants a fixed length has to trim afterwards.
    if (s.size() < std::size_t(start + length)) s.resize(std::size_t(start + length), 0.f);
    for (auto [ratio, strength] : partials) {
        // Higher partials die sooner, as in a real bar: with a decay of 0.35 s, the partial at
        // ratio 4 gets 0.35 / 2 = 0.175 s.
        const double step = kTau * hz * ratio / rate, d = decay / std::sqrt(ratio);
        for (int i = 0; i < length; ++i) {
            const double t = double(i) / rate;
            // A 2 ms onset keeps the strike from clicking.
            const double onset = std::min(1.0, t / 0.002);
            s[std::size_t(start + i)] += gain * strength * float(onset * std::sin(step * i) * std::exp(-t / d));
        }
    }
}

// A plucked string (Karplus-Strong): a burst of noise circulating through a damped delay line.
void pluck(Samples& s, double at, double hz, float gain, double seconds, Noise& noise) {
    // The delay line's length sets the pitch, rounded to whole samples, so the note sounds at
    // kRate / period. At least two slots are needed for `next` to differ from `k`.
    const int period = std::max(2, int(kRate / hz + 0.5)), start = frames(at), n = frames(seconds);
    std::vector<float> line(static_cast<std::size_t>(period));
    for (float& v : line) v = noise.white();
    if (s.size() < std::size_t(start + n)) s.resize(std::size_t(start + n), 0.f);
    for (int i = 0; i < n; ++i) {
        const std::size_t k = std::size_t(i % period), next = std::size_t((i + 1) % period);
        const float out = line[k];
        // The slot just played is replaced by the damped mean of itself and its neighbour.
        // Averaging wears down the high frequencies faster than the low ones, so the noise settles
        // into a string tone, while 0.996 makes even the lowest ones die away lap by lap.
        line[k] = 0.996f * 0.5f * (line[k] + line[next]);
        // A 40-sample ramp softens the start, since the line begins at a random noise value.
        s[std::size_t(start + i)] += gain * out * std::min(1.f, float(i) / 40);
    }
}

// A soft pad note: three slightly detuned saw-like voices, split between the two sides.
void padNote(Samples& left, Samples& right, double at, double seconds, double hz, float gain) {
    // The extra 0.8 s holds the release, so it must match the release time given to attackRelease
    // below.
    const int start = frames(at), n = frames(seconds + 0.8);
    for (Samples* side : {&left, &right})
        if (side->size() < std::size_t(start + n)) side->resize(std::size_t(start + n), 0.f);
    const double detune[] = {0.997, 1.0, 1.003};
    for (int v = 0; v < 3; ++v) {
        Samples voice(static_cast<std::size_t>(n));
        // Eight harmonics at strength 1/k approximate a saw. The phase depends on both voice and
        // harmonic, which keeps the partials from all lining up in one sharp peak.
        for (int k = 1; k <= 8; ++k) addSine(voice, hz * detune[v] * k, 1.f / float(k), v * 1.3 + k);
        Biquad warm = Biquad::lowPass(1300, 0.7);
        warm.run(voice);
        for (int i = 0; i < n; ++i)
            voice[std::size_t(i)] *= attackRelease(double(i) / kRate, 0.35, seconds, 0.8);
        // The flat voice leans left, the sharp one right and the true one sits in the middle. Each
        // voice's two shares add up to 1, for example 0.8 and 0.2.
        const float toLeft = v == 0 ? 0.8f : v == 1 ? 0.5f : 0.2f;
        for (int i = 0; i < n; ++i) {
            left[std::size_t(start + i)] += gain * toLeft * voice[std::size_t(i)];
            right[std::size_t(start + i)] += gain * (1 - toLeft) * voice[std::size_t(i)];
        }
    }
}

void kick(Samples& s, double at) {
    const int start = frames(at), n = frames(0.3);
    if (s.size() < std::size_t(start + n)) s.resize(std::size_t(start + n), 0.f);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        // The pitch drops from 115 Hz towards 45 Hz. Adding up the phase step by step keeps the
        // wave continuous while the frequency changes; sin(2 pi f t) with a moving f would bend
        // the pitch wrongly.
        phase += kTau * (45 + 70 * std::exp(-t / 0.04)) / kRate;
        s[std::size_t(start + i)] += 0.5f * float(std::sin(phase) * std::exp(-t / 0.12));
    }
}

// The filter is taken by value, so a hit runs on its own copy of the filter's state. The noise
// generator is shared by reference, so successive hits get different noise. The decay constant is
// a quarter of `seconds`, which leaves about e^-4, or 2 %, at the end.
void noiseHit(Samples& s, double at, double seconds, Biquad filter, float gain, Noise& noise) {
    const int start = frames(at), n = frames(seconds);
    if (s.size() < std::size_t(start + n)) s.resize(std::size_t(start + n), 0.f);
    for (int i = 0; i < n; ++i)
        s[std::size_t(start + i)] += gain * filter(noise.white()) * float(std::exp(-double(i) / kRate / (seconds / 4)));
}

}  // namespace

Clip levelComplete() {
    Samples s(static_cast<std::size_t>(frames(3.0)));
    const int run[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) strike(s, 0.13 * i, noteHz(run[i]), 0.5f, 0.35, {{1, 1.f}, {4, 0.25f}, {10, 0.06f}});
    // All four notes start together at 0.62 s, after the last note of the run at 0.39 s.
    for (int note : run) strike(s, 0.62, noteHz(note), 0.32f, 0.9, {{1, 1.f}, {2, 0.35f}, {3, 0.15f}, {4.2, 0.08f}});
    strike(s, 0.62, noteHz(96), 0.12f, 0.5, {{1, 1.f}});  // a bright ping on top
    // The chord's tails reach 0.62 + 5 * 0.9 = 5.12 s and have stretched the buffer, so it is cut
    // back to 3 s. The fade must follow the cut, as it works from the buffer's end.
    s.resize(std::size_t(frames(3.0)));
    fadeOut(s, 0.5);
    normalise(s, 0.85f);
    return {"level-complete", {s}, kRate, false,
            "level-complete jingle: a marimba run C5-E5-G5-C6, then the C major chord struck like bells, 3 s"};
}

Clip menuMusic() {
    // 100 beats a minute, eight bars of four: C | Am | F | G | C | Em | F | G.
    const double beat = 0.6, bar = 4 * beat;
    const int bars = 8;
    const int roots[bars] = {48, 45, 41, 43, 48, 40, 41, 43};
    const bool minor[bars] = {false, true, false, false, false, true, false, false};
    Samples left, right;
    Noise noise(161);
    for (int b = 0; b < bars; ++b) {
        const double at = b * bar;
        // MIDI note numbers: a minor third is 3 semitones above the root, a major one 4. Bar two
        // has root 45, giving 45, 48, 52, which is A C E.
        const int root = roots[b], third = root + (minor[b] ? 3 : 4), fifth = root + 7;
        // The pad holds for 2.3 s and releases over 0.8 s, so it overlaps the next 2.4 s bar by
        // 0.7 s and the chords melt into each other.
        for (int note : {root + 12, third + 12, fifth + 12}) padNote(left, right, at, bar - 0.1, noteHz(note), 0.05f);
        for (double when : {0.0, 1.5, 2.0, 3.5}) {
            // The comparison counts as 0 or 1, so the bass note on the last half beat jumps up an
            // octave. Comparing doubles exactly works because 3.5 is the same literal as in the
            // list.
            strike(left, at + when * beat, noteHz(root - 12 + 12 * (when == 3.5)), 0.22f, 0.35, {{1, 1.f}, {2, 0.3f}});
            strike(right, at + when * beat, noteHz(root - 12 + 12 * (when == 3.5)), 0.22f, 0.35, {{1, 1.f}, {2, 0.3f}});
        }
        const int arp[8] = {root + 24, third + 24, fifth + 24, root + 36, fifth + 24, third + 24, fifth + 24, root + 36};
        for (int e = 0; e < 8; ++e) {
            // Notes alternate between the sides. The other side gets a quieter pluck 12 ms later,
            // with its own noise burst, which widens the sound without moving it off its side.
            Samples& side = e % 2 ? right : left;
            Samples& other = e % 2 ? left : right;
            pluck(side, at + e * beat / 2, noteHz(arp[e]), 0.16f, 1.2, noise);
            pluck(other, at + e * beat / 2 + 0.012, noteHz(arp[e]), 0.07f, 1.2, noise);
        }
        // Kick on beats one and three, clap on two and four, and a hat on the half beat after
        // each, switching sides. The clap's 4 ms delay and different filter frequency on the right
        // spread it across the stereo field.
        for (int q = 0; q < 4; ++q) {
            const double t = at + q * beat;
            if (q % 2 == 0) {
                kick(left, t);
                kick(right, t);
            } else {
                noiseHit(left, t, 0.14, Biquad::bandPass(1500, 1.2), 0.12f, noise);
                noiseHit(right, t + 0.004, 0.14, Biquad::bandPass(1600, 1.2), 0.12f, noise);
            }
            noiseHit(q % 2 ? left : right, t + beat / 2, 0.05, Biquad::highPass(7000, 0.7), 0.06f, noise);
        }
    }
    // The last bar's notes ring past 19.2 s, so both renders are longer than the loop, as
    // wrappedLoop needs. It adds that overhang to the start, where a repeat would have it
    // sounding.
    const int loopFrames = frames(bars * bar);
    const std::size_t length = std::max(left.size(), right.size());
    left.resize(length, 0.f);
    right.resize(length, 0.f);
    Samples l = wrappedLoop(left, loopFrames), r = wrappedLoop(right, loopFrames);
    // One peak for both sides: scaling them separately would shift the stereo balance.
    const float peak = std::max(peakOf(l), peakOf(r));
    for (Samples* side : {&l, &r})
        for (float& v : *side) v *= 0.8f / peak;
    return {"menu-music", {l, r}, kRate, true,
            "menu music, stereo: eight bars at 100 bpm (C Am F G C Em F G), warm pad, plucked arpeggios, bass, soft "
            "kick, clap and hat; 19.2 s loop, the notes' decay wrapped onto its start"};
}

Clip buttonTap() {
    const int n = frames(0.08);
    Samples s(static_cast<std::size_t>(n));
    Noise noise(171);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        // The phase is accumulated because the frequency slides, from 1500 Hz towards 900 Hz with
        // a 12 ms time constant.
        phase += kTau * (900 + 600 * std::exp(-t / 0.012)) / kRate;
        s[std::size_t(i)] = float(std::sin(phase) * std::exp(-t / 0.02)) + (t < 0.001 ? 0.3f * noise.white() : 0.f);
    }
    fadeOut(s, 0.01);
    normalise(s, 0.7f);
    return {"button-tap", {s}, kRate, false, "button tap: a short pop falling from 1500 to 900 Hz, 80 ms"};
}

// `rate` has to reach every call that turns seconds into frames, or pitch and timing would go
// wrong at rates other than kRate. The last strike starts at 0.8 s and rings for 2.5 s, so the
// result is cut back to 2.2 s before fading.
Samples announcementChime(int rate) {
    Samples s(static_cast<std::size_t>(frames(2.2, rate)));
    const int notes[] = {79, 76, 72};  // G5 E5 C5
    for (int i = 0; i < 3; ++i) strike(s, 0.4 * i, noteHz(notes[i]), 0.35f, 0.5, {{1, 1.f}, {2, 0.3f}, {3.01, 0.12f}}, rate);
    s.resize(std::size_t(frames(2.2, rate)));
    fadeOut(s, 0.3, rate);
    return s;
}

}  // namespace soundgen
