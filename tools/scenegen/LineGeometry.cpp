/*
 * Answers where a track is and which way it faces at a distance along the line, by combining three
 * functions of chainage: the centreline's arcs, the summed grade changes and the track's sideways
 * offset. Alignment stores the pose at each segment's start, so a query walks just one segment.
 * LineGeometry's constructor lays each branch out from its track's pose and finds where loops come
 * back, so a bad branch throws during construction. The LineDef is held by reference and must
 * outlive it; branches_ and rejoins_ run parallel to its branch list.
 */
#include "tools/scenegen/LineGeometry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace railcab::world {
namespace {

constexpr double kDeg = M_PI / 180.0;

glm::dvec2 direction(double heading) { return {std::sin(heading), std::cos(heading)}; }
glm::dvec2 rightOf(double heading) { return {std::cos(heading), -std::sin(heading)}; }

// The integral of a 0-to-1 ramp of width w centred on 0, from -infinity to u.
double easedRamp(double u, double w) {
    // A zero width is a sharp corner and must not reach the division. Inside the ramp, w = 100 and
    // u = 0 give t = 50 and 2500 / 200 = 12.5; at u = 50 the result is 50, meeting the straight
    // part without a step.
    if (w <= 0) return std::max(u, 0.0);
    if (u <= -w / 2) return 0;
    if (u >= w / 2) return u;
    double t = u + w / 2;
    return t * t / (2 * w);
}

// The derivative of easedRamp, which makes slope() the exact rate of height(); change the two
// together.
double ramp(double u, double w) {
    if (w <= 0) return u >= 0 ? 1 : 0;
    return std::clamp((u + w / 2) / w, 0.0, 1.0);
}

}  // namespace

glm::dquat levelRotation(const glm::dvec3& forward) {
    glm::dvec3 f = glm::normalize(forward);
    double yaw = std::atan2(f.x, f.z);
    // Turning +Z about the x axis by a positive angle points it down, so a climb needs a negative
    // pitch. Pitch applies first, then yaw, which leaves no roll.
    double pitch = -std::atan2(f.y, std::hypot(f.x, f.z));
    return glm::angleAxis(yaw, glm::dvec3(0, 1, 0)) * glm::angleAxis(pitch, glm::dvec3(1, 0, 0));
}

Alignment::Alignment(glm::dvec2 startXZ, double headingDegrees, std::vector<Segment> segments)
    : segments_(std::move(segments)) {
    Point p{startXZ, headingDegrees * kDeg, 0};
    double u = 0;
    for (const Segment& s : segments_) {
        p.curvature = s.radius > 0 ? (s.angle > 0 ? 1 : -1) / s.radius : 0;
        starts_.push_back({u, p});
        double turn = s.radius > 0 ? s.angle * kDeg : 0;
        if (s.radius > 0) {
            // Closed-form integral of direction() over the arc. The pose advances by the angle but
            // the distance by s.length, so they must agree: radius 1800 and 10 degrees need about
            // 314.16, or at() would jump at the next joint.
            double k = p.curvature, h0 = p.heading, h1 = p.heading + turn;
            p.xz += glm::dvec2(std::cos(h0) - std::cos(h1), std::sin(h1) - std::sin(h0)) / k;
        } else {
            p.xz += direction(p.heading) * s.length;
        }
        p.heading += turn;
        u += s.length;
    }
    // A closing entry past the last segment gives at() the pose to run on from, and an empty chain
    // its start.
    p.curvature = 0;
    starts_.push_back({u, p});
    length_ = u;
}

Alignment::Point Alignment::at(double u) const {
    if (u <= 0 || segments_.empty()) {
        Point p = starts_.front().p;
        p.xz += direction(p.heading) * u;
        p.curvature = u < 0 ? 0 : p.curvature;
        return p;
    }
    if (u >= length_) {
        Point p = starts_.back().p;
        p.xz += direction(p.heading) * (u - length_);
        return p;
    }
    // Finds the last start at or before u, so a joint belongs to the segment it opens. One exists
    // because the first start is 0 and u is greater here.
    auto it = std::upper_bound(starts_.begin(), starts_.end(), u, [](double v, const Start& s) { return v < s.u; });
    const Start& s = *(it - 1);
    double du = u - s.u;
    Point p = s.p;
    if (p.curvature == 0) {
        p.xz += direction(p.heading) * du;
        return p;
    }
    double h1 = p.heading + p.curvature * du;
    p.xz += glm::dvec2(std::cos(p.heading) - std::cos(h1), std::sin(h1) - std::sin(p.heading)) / p.curvature;
    p.heading = h1;
    return p;
}

std::vector<double> Alignment::joints() const {
    std::vector<double> out;
    for (const Start& s : starts_) out.push_back(s.u);
    return out;
}

LineGeometry::LineGeometry(const LineDef& line)
    : line_(line), centre_({line.start.x, line.start.z}, line.heading, line.segments) {
    for (const BranchDef& b : line.branches) {
        const TrackDef* t = line.track(b.track);
        if (!t) throw SourceError(b.where.file, b.where.line, "no track named '" + b.track + "'");
        TrackPose at = trackPose(*t, b.at);
        // branchPose() keeps the switch's height along the entire branch, so a grade here would
        // leave a kink.
        if (std::abs(at.forward.y) > 1e-9)
            throw SourceError(b.where.file, b.where.line, "a branch must leave on level track");
        branches_.emplace_back(glm::dvec2(at.position.x, at.position.z), at.heading, b.segments);
        rejoins_.push_back(b.ends == BranchDef::End::Rejoin ? findRejoin(b, branches_.back()) : -1);
    }
}

// A loop must come back onto its track, along it and level with it, beyond its switch; the last of its
// pieces is then made to end exactly on the track's piece there.
double LineGeometry::findRejoin(const BranchDef& b, const Alignment& alignment) const {
    const TrackDef& track = *line_.track(b.track);
    Alignment::Point end = alignment.at(alignment.length());
    const double y = trackPose(track, b.at).position.y;
    const glm::dvec3 endPosition(end.xz.x, y, end.xz.y);
    const double s = nearestChainage(track, endPosition);
    const TrackPose on = trackPose(track, s);
    auto fail = [&](const std::string& why) {
        throw SourceError(b.where.file, b.where.line, "branch '" + b.name + "' does not rejoin track " + b.track + ": " + why);
    };
    const double off = glm::length(glm::dvec2(on.position.x - endPosition.x, on.position.z - endPosition.z));
    if (off > 0.5) fail("its end lies " + std::to_string(off) + " u off the track");
    // Branch headings accumulate without wrapping while trackPose() gives -180 to 180, so compare
    // modulo a full turn: 359 against -1 gives 0, 350 against 0 gives 10. A loop arriving
    // backwards gives 180 and fails.
    double turn = std::fmod(std::abs(end.heading / kDeg - on.heading), 360.0);
    turn = std::min(turn, 360 - turn);
    if (turn > 1) fail("it meets the track at " + std::to_string(turn) + " degrees");
    if (std::abs(on.position.y - y) > 0.05 || std::abs(on.forward.y) > 1e-9) fail("the track is not level with it there");
    if (s < b.at + 1) fail("it comes back before its switch");
    return s;
}

// Each entry adds a bend sized by its difference from the grade before it, so the list must run in
// order along the line. Without easing, 10 permille from 1000 and 0 from 2000 give 20 - 10 = 10 u
// of climb at s = 3000.
double LineGeometry::height(double s) const {
    double y = line_.start.y, grade = 0;
    for (const GradeChange& g : line_.grades) {
        double step = g.permille / 1000.0 - grade;
        y += step * easedRamp(s - g.at, g.easing);
        grade = g.permille / 1000.0;
    }
    return y;
}

double LineGeometry::slope(double s) const {
    double slope = 0, grade = 0;
    for (const GradeChange& g : line_.grades) {
        slope += (g.permille / 1000.0 - grade) * ramp(s - g.at, g.easing);
        grade = g.permille / 1000.0;
    }
    return slope;
}

// Half a cosine wave has zero rate at both ends, so the track does not kink there. Going from 4 to
// 10, the middle gives 7. The early return expects changes sorted by chainage.
double LineGeometry::offset(const TrackDef& track, double s) const {
    double before = track.offset;
    for (const SpacingChange& c : track.changes) {
        if (s < c.at) return before;
        if (s < c.at + c.length) {
            double t = (s - c.at) / c.length;
            return before + (c.offset - before) * (1 - std::cos(M_PI * t)) / 2;
        }
        before = c.offset;
    }
    return before;
}

// The derivative of offset(), case for case; trackPose() needs them to match for its forward to
// follow its positions.
double LineGeometry::offsetRate(const TrackDef& track, double s) const {
    double before = track.offset;
    for (const SpacingChange& c : track.changes) {
        if (s < c.at) return 0;
        if (s < c.at + c.length) {
            double t = (s - c.at) / c.length;
            return (c.offset - before) * M_PI * std::sin(M_PI * t) / (2 * c.length);
        }
        before = c.offset;
    }
    return 0;
}

TrackPose LineGeometry::centrePose(double s) const {
    Alignment::Point p = centre_.at(s);
    TrackPose pose;
    pose.position = {p.xz.x, height(s), p.xz.y};
    glm::dvec2 f = direction(p.heading);
    pose.forward = glm::normalize(glm::dvec3(f.x, slope(s), f.y));
    pose.rotation = levelRotation(pose.forward);
    pose.heading = p.heading / kDeg;
    return pose;
}

TrackPose LineGeometry::trackPose(const TrackDef& track, double s) const {
    Alignment::Point p = centre_.at(s);
    double d = offset(track, s), dd = offsetRate(track, s);
    glm::dvec2 right = rightOf(p.heading);
    glm::dvec2 xz = p.xz + right * d;
    // The offset track runs (1 - curvature * d) times as fast as the centreline, plus its sideways drift.
    glm::dvec2 h = direction(p.heading) * (1 - p.curvature * d) + right * dd;
    // h keeps its length until slope(s) joins it, because both are per u of centreline chainage;
    // normalizing it earlier would misstate the grade on bends. At radius 1000 to the right and a
    // steady offset of 4, h is 0.996 long.
    TrackPose pose;
    pose.position = {xz.x, height(s), xz.y};
    pose.forward = glm::normalize(glm::dvec3(h.x, slope(s), h.y));
    pose.rotation = levelRotation(pose.forward);
    pose.heading = std::atan2(h.x, h.y) / kDeg;
    return pose;
}

// Matches by address, so pass the element held by line(); a copy throws.
size_t LineGeometry::branchIndex(const BranchDef& branch) const {
    for (size_t i = 0; i < line_.branches.size(); ++i)
        if (&line_.branches[i] == &branch) return i;
    throw std::invalid_argument("branch not of this line: " + branch.name);
}

const Alignment& LineGeometry::branchAlignment(const BranchDef& branch) const { return branches_[branchIndex(branch)]; }

double LineGeometry::rejoinChainage(const BranchDef& branch) const {
    double s = rejoins_[branchIndex(branch)];
    if (s < 0) throw std::invalid_argument("branch " + branch.name + " ends at a block");
    return s;
}

TrackPose LineGeometry::branchPose(const BranchDef& branch, double u) const {
    const TrackDef* t = line_.track(branch.track);
    double y = trackPose(*t, branch.at).position.y;
    Alignment::Point p = branchAlignment(branch).at(u);
    TrackPose pose;
    pose.position = {p.xz.x, y, p.xz.y};
    glm::dvec2 f = direction(p.heading);
    pose.forward = {f.x, 0, f.y};
    pose.rotation = levelRotation(pose.forward);
    pose.heading = p.heading / kDeg;
    return pose;
}

std::vector<double> LineGeometry::breaks(const TrackDef& track) const {
    std::vector<double> out = centre_.joints();
    for (const SpacingChange& c : track.changes) {
        out.push_back(c.at);
        out.push_back(c.at + c.length);
    }
    for (size_t i = 0; i < line_.branches.size(); ++i) {
        if (line_.branches[i].track != track.name) continue;
        out.push_back(line_.branches[i].at);
        if (rejoins_[i] >= 0) out.push_back(rejoins_[i]);
    }
    // Merging compares with the last kept break alone, so it needs sorted input.
    std::sort(out.begin(), out.end());
    // Breaks closer than a few units would make needlessly short pieces.
    std::vector<double> merged;
    for (double s : out) {
        if (s < 0 || s > length()) continue;
        if (!merged.empty() && s - merged.back() < 1.0) continue;
        merged.push_back(s);
    }
    // The line's end may have been dropped as too close to the break before it. Moving that break,
    // say from 999.5 to 1000, keeps the full length covered.
    if (merged.back() < length()) merged.back() = length();
    return merged;
}

double LineGeometry::nearestChainage(const TrackDef& track, const glm::dvec3& point) const {
    auto dist = [&](double s) { return glm::length(trackPose(track, s).position - point); };
    double best = 0, bestD = dist(0);
    // The coarse pass picks the right valley where a curving track has several. An end between
    // samples is still reached by the bracket: at length 1234 the last sample is 1230 and hi is
    // 1234.
    for (double s = 0; s <= length(); s += 10) {
        double d = dist(s);
        if (d < bestD) bestD = d, best = s;
    }
    double lo = std::max(0.0, best - 10), hi = std::min(length(), best + 10);
    // Each round drops a third of the bracket, so 80 rounds shrink 20 u to about 1e-13. This
    // relies on a single minimum inside it.
    for (int i = 0; i < 80; ++i) {
        double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        if (dist(a) < dist(b)) hi = b;
        else lo = a;
    }
    return (lo + hi) / 2;
}

}  // namespace railcab::world
