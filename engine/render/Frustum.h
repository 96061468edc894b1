#pragma once
// The six planes of a view volume, taken from an OpenGL view-projection matrix, for culling world bounds.
#include <array>

#include "engine/core/Math.h"
#include "engine/core/Mesh.h"

namespace engine {

class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);

    // False only when the box lies wholly outside one plane (conservative: may keep a few boxes near corners).
    bool intersects(const Bounds& box) const;
    bool intersectsSphere(const Vec3& centre, float radius) const;

private:
    std::array<Vec4, 6> planes_;  // xyz = inward normal, w = offset; inside when dot(n, p) + w >= 0
};

}  // namespace engine
