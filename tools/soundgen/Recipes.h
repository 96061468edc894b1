#pragma once
// The recipes of the sound set, one function per clip. Each says in `made` how it is made; SoundSet lists
// them all and writes them out.
#include <string>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace soundgen {

struct Clip {
    std::string role;               // what the scenes ask for: "horn-0", "running-diesel-3" ...
    std::vector<Samples> channels;  // one (mono) or two (left, right) of equal length
    int rate = kRate;               // Hz
    bool loop = false;              // made to repeat without a seam
    std::string made;               // how it is made, in a line

    double seconds() const { return channels.empty() ? 0 : double(channels.front().size()) / rate; }
};

constexpr int kBands = 5;  // running-sound speed bands 0..4

// A sixteen-cylinder four-stroke diesel at `rpm` (`n` frames, periodic over 4 s), with turbocharger whine of
// `turbo` strength: shared by the locomotives and the other trains going by.
Samples dieselEngine(int n, double rpm, float turbo, std::uint64_t seed);
// Wheels crossing rail joints at `speed` u/s, rails 25 u long: the four axles of each car click in two pairs.
Samples railJointClicks(int n, double speed, float gain, std::uint64_t seed);

// Traction: the running sound by speed band and the idle engine, for both kinds of locomotive.
Clip electricRunning(int band);
Clip dieselRunning(int band);
Clip electricIdle();
Clip dieselIdle();

// The horns of the three horn slots, the brake squeal and the level-crossing bell.
constexpr int kHorns = 3;
Clip horn(int index);
Clip brakeSqueal();
Clip crossingBell();

// The crash, the wheels of a cart rolling, and another train coming near and passing in four stages.
Clip crash();
Clip cartRoll();
enum class PassBy { Far, Near, Passing, Clatter };
Clip passBy(PassBy stage);

// Jingles and the menus: the level-complete jingle, the menu music loop, the button tap, and the chime that
// opens every station announcement (at the announcement's sample rate).
Clip levelComplete();
Clip menuMusic();
Clip buttonTap();
Samples announcementChime(int rate);

}  // namespace soundgen
