#pragma once
// The geometry of a described line: the horizontal alignment (straights and circular arcs), the vertical
// profile (grades eased into each other), and the parallel tracks at their lateral offsets. Everything is
// computed in double precision and exactly (closed-form arcs), so chains of pieces built from it join without
// drift even 16 km from the origin.
//
// Frame: the engine's (left-handed, +X right, +Y up, +Z forward). A heading of 0 points along +Z and positive
// headings turn towards +X, i.e. to the right.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "tools/scenegen/RouteTypes.h"

namespace railcab::world {

// A point of a track: where it is and where it faces.
struct TrackPose {
    glm::dvec3 position{0};  // u
    glm::dvec3 forward{0, 0, 1};  // unit vector along the track, grade included
    glm::dquat rotation{1, 0, 0, 0};  // forward axis along `forward`, no roll
    double heading = 0;  // degrees, horizontal direction of `forward`
};

// The rotation whose forward axis is `forward` and whose up axis is as vertical as it can be.
glm::dquat levelRotation(const glm::dvec3& forward);

// A horizontal chain of segments from a start point and heading.
class Alignment {
public:
    Alignment(glm::dvec2 startXZ, double headingDegrees, std::vector<Segment> segments);

    struct Point {
        glm::dvec2 xz{0};  // u
        double heading = 0;  // radians
        double curvature = 0;  // 1/u, positive when turning right
    };
    // The point at `u` u along the chain; beyond either end the chain continues straight.
    Point at(double u) const;
    double length() const { return length_; }
    // Distances at which segments begin and end, from 0 to length().
    std::vector<double> joints() const;

private:
    struct Start {
        double u;
        Point p;
    };
    std::vector<Segment> segments_;
    std::vector<Start> starts_;
    double length_ = 0;
};

class LineGeometry {
public:
    explicit LineGeometry(const LineDef& line);

    const LineDef& line() const { return line_; }
    double length() const { return centre_.length(); }

    // Height of the tracks at chainage s (u) and its slope (u per u of chainage).
    double height(double s) const;
    double slope(double s) const;
    // Lateral offset of a track (u, positive right) and its rate of change per u of chainage.
    double offset(const TrackDef& track, double s) const;
    double offsetRate(const TrackDef& track, double s) const;

    TrackPose centrePose(double s) const;
    TrackPose trackPose(const TrackDef& track, double s) const;
    // The pose `u` u along a branch, from its switch.
    TrackPose branchPose(const BranchDef& branch, double u) const;
    const Alignment& branchAlignment(const BranchDef& branch) const;
    // Chainage at which a branch that rejoins its track meets it again (the second switch).
    double rejoinChainage(const BranchDef& branch) const;

    // Chainages where a track's pieces must break: segment joints, the ends of its spacing changes and the
    // switches on it, sorted, with the line's two ends.
    std::vector<double> breaks(const TrackDef& track) const;

    // Nearest chainage on the track to a world point (u), found by sampling and refinement.
    double nearestChainage(const TrackDef& track, const glm::dvec3& point) const;

private:
    const LineDef& line_;
    size_t branchIndex(const BranchDef& branch) const;
    double findRejoin(const BranchDef& branch, const Alignment& alignment) const;

    Alignment centre_;
    std::vector<Alignment> branches_;
    std::vector<double> rejoins_;  // per branch: chainage where it meets its track again, or -1
};

}  // namespace railcab::world
