#include "tools/scenegen/AcrossLine.h"

#include <algorithm>
#include <cmath>

namespace railcab::world {

AcrossLine acrossLine(const LineGeometry& g, double s) {
    double lo = 1e9, hi = -1e9;
    for (const TrackDef& t : g.line().tracks) {
        lo = std::min(lo, g.offset(t, s));
        hi = std::max(hi, g.offset(t, s));
    }
    const double mid = (lo + hi) / 2;
    const TrackPose centre = g.centrePose(s);
    const double h = centre.heading * M_PI / 180;
    glm::dvec3 p = centre.position + glm::dvec3(std::cos(h), 0, -std::sin(h)) * mid;
    p.y = g.height(s);
    // The rails lie 0.75 u either side of a track's centre; a little more keeps the volumes clear of them.
    return {glm::vec3(p), glm::angleAxis(float(h), glm::vec3(0, 1, 0)), float(lo - mid) - 1.6f, float(hi - mid) + 1.6f};
}

}  // namespace railcab::world
