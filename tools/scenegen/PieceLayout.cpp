/*
 * Cuts a track or branch into pieces: it takes the geometry's break points, subdivides stretches
 * longer than maxPiece, samples a pose at each cut and makes a PiecePlan from each neighbouring
 * pair. A pose between two pieces is sampled once and used by both, so the end of one and the
 * start of the next come from the same numbers. pieceEnd() and pieceEndRotation() rebuild the
 * world end from the stored floats, and pieceAt() relies on the pieces being in ascending order.
 */
#include "tools/scenegen/PieceLayout.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace railcab::world {
namespace {

struct FloatPose {
    glm::vec3 position;
    glm::quat rotation;
};

FloatPose toFloat(const TrackPose& p) {
    // Rounding to float takes the quaternion slightly off unit length, and piece() uses the
    // conjugate as the inverse, which holds for unit quaternions.
    return {glm::vec3(p.position), glm::normalize(glm::quat(p.rotation))};
}

// Local end computed in double from the single-precision poses the scene stores, so that start times end
// lands on the next piece's stored start as closely as floats allow.
PiecePlan piece(double from, double to, const FloatPose& a, const FloatPose& b) {
    glm::dquat ra(a.rotation), rb(b.rotation);
    glm::dvec3 local = glm::conjugate(ra) * (glm::dvec3(b.position) - glm::dvec3(a.position));
    glm::dquat endRot = glm::normalize(glm::conjugate(ra) * rb);
    glm::dvec3 endForward = endRot * glm::dvec3(0, 0, 1);
    // The start faces +z in its own frame, so z of the end's forward is the cosine of the turn.
    // Rounding can push it just past 1, where acos would return NaN.
    double angle = std::acos(std::clamp(endForward.z, -1.0, 1.0));
    PiecePlan p;
    p.from = from;
    p.to = to;
    p.position = a.position;
    p.rotation = a.rotation;
    p.endPosition = glm::vec3(local);
    p.endRotation = glm::normalize(glm::quat(endRot));
    p.strength = static_cast<float>(arcStrength(angle));
    return p;
}

std::vector<PiecePlan> cut(const std::vector<double>& breaks, double maxPiece,
                           const std::function<TrackPose(double)>& poseAt) {
    std::vector<double> samples;
    for (size_t i = 0; i + 1 < breaks.size(); ++i) {
        double a = breaks[i], b = breaks[i + 1];
        // The small subtraction keeps exact multiples from gaining a piece: with maxPiece 500,
        // 1000 u gives 2 pieces and 1001 u gives 3.
        int n = std::max(1, static_cast<int>(std::ceil((b - a) / maxPiece - 1e-9)));
        // The stretch's end is left out because the next stretch adds it as its start; the last
        // one is added after the loop.
        for (int k = 0; k < n; ++k) samples.push_back(a + (b - a) * k / n);
    }
    samples.push_back(breaks.back());
    std::vector<FloatPose> poses;
    for (double s : samples) poses.push_back(toFloat(poseAt(s)));
    std::vector<PiecePlan> out;
    for (size_t i = 0; i + 1 < samples.size(); ++i) out.push_back(piece(samples[i], samples[i + 1], poses[i], poses[i + 1]));
    return out;
}

}  // namespace

double arcStrength(double angle) {
    // At 0 the formula would be 0 / 0. A quarter turn gives 2 * 0.4142 / 0.7071, about 1.17.
    if (std::abs(angle) < 1e-6) return 1.0;
    return 2 * std::tan(angle / 4) / std::sin(angle / 2);
}

std::vector<PiecePlan> trackPieces(const LineGeometry& geometry, const TrackDef& track) {
    return cut(geometry.breaks(track), geometry.line().maxPiece,
               [&](double s) { return geometry.trackPose(track, s); });
}

std::vector<PiecePlan> branchPieces(const LineGeometry& geometry, const BranchDef& branch) {
    const double length = geometry.branchAlignment(branch).length();
    const bool rejoins = branch.ends == BranchDef::End::Rejoin;
    const TrackDef& track = *geometry.line().track(branch.track);
    // A loop's last piece ends on the start of the track's piece where it rejoins, exactly as that is stored.
    return cut(geometry.branchAlignment(branch).joints(), geometry.line().maxPiece, [&](double u) {
        return rejoins && u >= length - 1e-9 ? geometry.trackPose(track, geometry.rejoinChainage(branch))
                                             : geometry.branchPose(branch, u);
    });
}

glm::vec3 pieceEnd(const PiecePlan& p) { return p.position + p.rotation * p.endPosition; }
glm::quat pieceEndRotation(const PiecePlan& p) { return p.rotation * p.endRotation; }

size_t pieceAt(const std::vector<PiecePlan>& pieces, double s) {
    // Finds the first piece ending beyond s, so a join belongs to the piece after it: with ends at
    // 500 and 1000, s = 500 gives index 1.
    auto it = std::upper_bound(pieces.begin(), pieces.end(), s, [](double v, const PiecePlan& p) { return v < p.to; });
    // At or past the end the last piece is used. The list must not be empty, or the subtraction
    // wraps round.
    if (it == pieces.end()) return pieces.size() - 1;
    return static_cast<size_t>(it - pieces.begin());
}

}  // namespace railcab::world
