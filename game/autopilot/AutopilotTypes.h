#pragma once
// Small records shared by the autopilot's classes: what the driver sees ahead on the route, what it decides,
// and how a run ended.
#include <string>

namespace autopilot {

// Things placed along the track that the driver reacts to.
enum class MarkerKind {
    LimitSign,    // a speed-limit sign; the limit is the number on it
    Signal,       // a signal where a crossing train may hold the line; red or not, as its lamp shows
    Platform,     // an intermediate station's platform where the train must stand for its stop
    Destination,  // the destination platform, where the train comes to rest
    Block,        // a buffer stop
    Crossing,     // the far end of a road crossing's zone, where a horn sounded on the way in pays
};

// One marker as seen from the locomotive. Distances are u along the track ahead of the locomotive's centre
// (negative: behind it) to the near and far edge of the marker's trigger volume.
struct Marker {
    MarkerKind kind = MarkerKind::LimitSign;
    float begin = 0;    // u
    float end = 0;      // u
    int limit = 0;      // km/h, for a sign
    bool red = false;   // for a signal: its lamp shows red
};

// How a run ended, or that it has not yet.
enum class Outcome { Running, Completed, Crashed, TimedOut, Stopped };

inline std::string outcomeName(Outcome o) {
    switch (o) {
        case Outcome::Running: return "running";
        case Outcome::Completed: return "completed";
        case Outcome::Crashed: return "crashed";
        case Outcome::TimedOut: return "timed out";
        case Outcome::Stopped: return "stopped";
    }
    return "running";
}

}  // namespace autopilot
