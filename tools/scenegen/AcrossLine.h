#pragma once
// A place across the whole line at one chainage: on the centre between its outermost tracks, facing rising
// chainage (+Z along the line, +X to the right), with the tracks' lateral extent. Volumes that every train of
// the line must pass through, whichever track it runs on, are built from it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "tools/scenegen/LineGeometry.h"

namespace railcab::world {

struct AcrossLine {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    float inner = 0, outer = 0;  // u from the position to the outermost rails, left (negative) and right

    float width(float margin) const { return outer - inner + 2 * margin; }
};

AcrossLine acrossLine(const LineGeometry& geometry, double s);

}  // namespace railcab::world
