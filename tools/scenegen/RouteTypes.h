#pragma once
// The parsed form of a route description (docs/route-format.md): one line with its centreline, parallel
// tracks, branches, stations, trackside items and the journeys driven on it. Distances along the line are
// chainages: metres-like world units (u) measured along the horizontal centreline from its start.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace railcab::world {

// A source error always names the file and line it comes from: "file:line: message".
struct SourceError : std::runtime_error {
    SourceError(const std::string& file, int line, const std::string& message);
    std::string file;
    int line;
};

// Where a value was written, so later checks can report it.
struct SourceLocation {
    std::string file;
    int line = 0;
};

// One piece of the horizontal alignment: a straight (radius 0) or a circular arc.
struct Segment {
    double length = 0;  // u of chainage
    double radius = 0;  // u; 0 for a straight
    double angle = 0;   // degrees the heading turns over the arc; positive turns right
    SourceLocation where;
};

// From `at` on the line rises `permille` u per 1000 u of chainage. Changes of grade are eased over
// `easing` u centred on `at`, so the vertical profile has no kinks.
struct GradeChange {
    double at = 0;        // chainage, u
    double permille = 0;  // rise per 1000 u
    double easing = 200;  // u
};

// A lateral offset change of a track, eased with a cosine over `length` u starting at `at`.
struct SpacingChange {
    double at = 0;      // chainage, u
    double length = 0;  // u
    double offset = 0;  // u right of the centreline once the change is done
};

struct TrackDef {
    std::string name;
    double offset = 0;  // u right of the centreline at the line's start
    std::vector<SpacingChange> changes;  // in chainage order
    SourceLocation where;
};

// A side track leaving a main track at a switch and running its own chain of segments. It ends at a buffer
// stop (a siding) or runs back onto the track it left (a loop), which makes a second switch there.
struct BranchDef {
    enum class End { Block, Rejoin };

    std::string name;
    std::string track;  // the track it leaves
    double at = 0;      // chainage of the switch, u
    End ends = End::Block;
    bool routeTakesBranch = false;  // the journeys' way at its switches: the branch, or the main line
    std::vector<Segment> segments;
    SourceLocation where;
};

struct PlatformDef {
    std::string track;
    std::string side;  // "left" or "right" of the track, seen in the line's direction
};

struct StationDef {
    int number = 0;  // the announcement number; 0 for a halt without one
    std::string id;  // the name used by journeys ("S1", "H12", ...)
    std::string name;
    double from = 0, to = 0;  // chainage of the platform ends, u
    std::vector<PlatformDef> platforms;
    std::string buildingSide;  // "left"/"right" of the whole line, or empty
    SourceLocation where;
};

// A trackside item of a kind from the builder table (signs, signals, blocks, crossings ...).
struct ItemDef {
    std::string kind;
    std::string track;
    double at = 0;  // chainage, u
    std::map<std::string, std::string> values;  // the other key=value pairs, by key
    SourceLocation where;
};

struct JourneyDef {
    int number = 0;
    std::string track;
    bool reverse = false;
    glm::dvec3 start{0};  // u, where the coach set's root is placed
    double yaw = 0;       // degrees
    std::vector<std::string> stops;  // station ids of the middle stations, in travel order
    std::string destination;         // station id
    double allottedTime = 0;         // s
    int group = 0;                   // layout group
    SourceLocation where;
};

struct LineDef {
    std::string name;
    glm::dvec3 start{0};  // u, start of the centreline
    double heading = 0;   // degrees, 0 = +Z, positive turns towards +X
    double maxPiece = 25; // u, longest track piece
    std::vector<Segment> segments;
    std::vector<GradeChange> grades;
    std::vector<TrackDef> tracks;
    std::vector<BranchDef> branches;
    std::vector<StationDef> stations;
    std::vector<ItemDef> items;
    std::vector<JourneyDef> journeys;
    SourceLocation where;

    const TrackDef* track(const std::string& name) const;
    const StationDef* station(const std::string& id) const;
    double length() const;  // u of chainage
};

}  // namespace railcab::world
