#pragma once
// Where the coach set of each journey starts: journeys that share a row start at the same place, and the
// journeys that run back down the line (4, 6, 7) start at its far end facing the other way.
#include <optional>

#include "engine/core/Math.h"

namespace TrainStartTable {

struct StartPose {
    engine::Vec3 position;  // u, world
    float yaw;              // degrees about the vertical axis
};

// The start of journeys 1..16; nullopt for any other number.
std::optional<StartPose> startPose(int journey);

}  // namespace TrainStartTable
