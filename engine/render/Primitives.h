#pragma once
// Procedural meshes for content and tests, centred on the origin in the engine frame. Triangles wind so
// that cross(b - a, c - a) points out of the surface (clockwise seen from the front in the left-handed frame).
#include <memory>

#include "engine/core/Mesh.h"

namespace engine {

class Primitives {
public:
    static std::shared_ptr<Mesh> cube(float size = 1);                       // size in u
    static std::shared_ptr<Mesh> box(const Vec3& size);                      // u
    static std::shared_ptr<Mesh> plane(float width = 10, float depth = 10);  // u, in the XZ plane facing +Y
    static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2, int segments = 24);  // u, along Y
    static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);      // u
    static std::shared_ptr<Mesh> quad(float width = 1, float height = 1);    // u, in the XY plane facing -Z
};

}  // namespace engine
