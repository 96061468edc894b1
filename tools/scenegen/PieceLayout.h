#pragma once
// Cuts a track (or a branch) into track pieces: short Hermite pieces whose start and end poses lie exactly on
// the described geometry, so that every join is aligned and each piece bends like the arc it stands for.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "tools/scenegen/LineGeometry.h"

namespace railcab::world {

struct PiecePlan {
    double from = 0, to = 0;         // chainage (or distance along a branch) of the two ends, u
    glm::vec3 position{0};           // world start, u
    glm::quat rotation{1, 0, 0, 0};  // world start rotation
    glm::vec3 endPosition{0};        // end in the piece's local frame, u
    glm::quat endRotation{1, 0, 0, 0};
    float strength = 1;              // Hermite tangent strength at both ends
};

// Hermite tangent strength (tangent length over chord length) that makes a cubic Hermite piece follow a
// circular arc turning by `angle` radians: 2 tan(angle/4) / sin(angle/2), tending to 1 for a straight.
double arcStrength(double angle);

// Pieces of `track` over the whole line, no longer than the line's maxPiece.
std::vector<PiecePlan> trackPieces(const LineGeometry& geometry, const TrackDef& track);
// Pieces of a branch, from its switch to its end (for a loop, the start of the track's piece it rejoins).
std::vector<PiecePlan> branchPieces(const LineGeometry& geometry, const BranchDef& branch);

// The world end of a piece as the track computes it in single precision: start pose times local end.
glm::vec3 pieceEnd(const PiecePlan& p);
glm::quat pieceEndRotation(const PiecePlan& p);

// Index of the piece holding chainage s (clamped to the first and last piece).
size_t pieceAt(const std::vector<PiecePlan>& pieces, double s);

}  // namespace railcab::world
