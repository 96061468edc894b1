/*
 * Builds simple meshes by filling the vertex and index arrays of a fresh Mesh, then passing it
 * through finish(). Box, plane, quad and cylinder give each face its own vertices and compare its
 * winding with its normal, swapping two corners where needed. The sphere instead shares the
 * vertices of a grid between its triangles and relies on a fixed vertex order.
 */
#include "engine/render/Primitives.h"

#include <cmath>

namespace engine {
namespace {

// Appends a quad a-b-c-d (in that order around its edge) facing along `normal`.
void addQuad(Mesh& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal) {
    // Taken before the corners are pushed, so that indices stay right when a mesh collects several
    // quads.
    auto base = std::uint32_t(m.positions.size());
    for (const Vec3& p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(normal);
    }
    m.uvs.insert(m.uvs.end(), {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)});
    // Keep the outward winding whatever order the caller listed the corners in.
    bool outward = glm::dot(glm::cross(b - a, c - a), normal) > 0;
    // Both branches split the quad along a-c; the second swaps the last two corners of each
    // triangle.
    if (outward)
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
        m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

// Runs last in each builder, once the arrays are complete.
std::shared_ptr<Mesh> finish(std::shared_ptr<Mesh> m, const char* name) {
    m->setName(name);
    m->markChanged();
    return m;
}

}  // namespace

std::shared_ptr<Mesh> Primitives::cube(float size) { return box(Vec3(size)); }

std::shared_ptr<Mesh> Primitives::box(const Vec3& size) {
    auto m = std::make_shared<Mesh>();
    Vec3 h = size * 0.5f;
    // Three axes times two signs give six faces, 24 vertices and 36 indices. The in-plane axes
    // follow cyclically: for Y, u runs along Z and v along X.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.f, 1.f}) {
            Vec3 n(0);
            n[axis] = sign;
            Vec3 u(0), v(0);
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            // The products are per component: for size (2, 4, 6), the +X face has c (1, 0, 0), du
            // (0, 2, 0) and dv (0, 0, 3).
            Vec3 c = n * h;
            Vec3 du = u * h, dv = v * h;
            addQuad(*m, c - du - dv, c - du + dv, c + du + dv, c + du - dv, n);
        }
    }
    return finish(m, "Cube");
}

std::shared_ptr<Mesh> Primitives::plane(float width, float depth) {
    auto m = std::make_shared<Mesh>();
    float hx = width * 0.5f, hz = depth * 0.5f;
    addQuad(*m, {-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}, math::kUp);
    // A plane of 40 by 10 u gets uvs up to (4, 1).
    for (Vec2& uv : m->uvs) uv *= Vec2(width, depth) * 0.1f;  // one texture repeat per 10 u
    return finish(m, "Plane");
}

std::shared_ptr<Mesh> Primitives::quad(float width, float height) {
    auto m = std::make_shared<Mesh>();
    float hx = width * 0.5f, hy = height * 0.5f;
    addQuad(*m, {-hx, -hy, 0}, {-hx, hy, 0}, {hx, hy, 0}, {hx, -hy, 0}, math::kBack);
    return finish(m, "Quad");
}

std::shared_ptr<Mesh> Primitives::cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    // Fewer than three segments would enclose no volume.
    segments = segments < 3 ? 3 : segments;
    float hy = height * 0.5f;
    auto ring = [&](int i) {
        float a = float(i) / float(segments) * 2 * math::kPi;
        return Vec3(std::cos(a), 0, std::sin(a));
    };
    for (int i = 0; i < segments; ++i) {
        Vec3 d0 = ring(i), d1 = ring(i + 1);
        Vec3 p0 = d0 * radius, p1 = d1 * radius;
        // Side: one quad per segment with smooth normals.
        auto base = std::uint32_t(m->positions.size());
        m->positions.insert(m->positions.end(), {p0 + Vec3(0, -hy, 0), p0 + Vec3(0, hy, 0), p1 + Vec3(0, hy, 0),
                                                 p1 + Vec3(0, -hy, 0)});
        // The normals point away from the axis, not along the flat quad. Neighbouring segments use
        // the same direction at their common edge, so the shading runs on smoothly.
        m->normals.insert(m->normals.end(), {d0, d0, d1, d1});
        float u0 = float(i) / float(segments), u1 = float(i + 1) / float(segments);
        m->uvs.insert(m->uvs.end(), {Vec2(u0, 0), Vec2(u0, 1), Vec2(u1, 1), Vec2(u1, 0)});
        Vec3 a = m->positions[base], b = m->positions[base + 1], c = m->positions[base + 2];
        // d0 + d1 points out through the middle of the segment, which is enough to tell outside
        // from inside.
        bool outward = glm::dot(glm::cross(b - a, c - a), d0 + d1) > 0;
        if (outward)
            m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else
            m->indices.insert(m->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        // Caps: fans around the centre.
        for (float sign : {-1.f, 1.f}) {
            // Each segment brings its own cap centres, so it adds 4 + 3 + 3 = 10 vertices; 24
            // segments make 240.
            auto c0 = std::uint32_t(m->positions.size());
            Vec3 n(0, sign, 0);
            m->positions.insert(m->positions.end(), {Vec3(0, sign * hy, 0), p0 + n * hy, p1 + n * hy});
            m->normals.insert(m->normals.end(), {n, n, n});
            // The cap shows a disc of the texture: direction (1, 0) maps to (1, 0.5), the centre
            // to (0.5, 0.5).
            m->uvs.insert(m->uvs.end(), {Vec2(0.5f), Vec2(0.5f) + Vec2(d0.x, d0.z) * 0.5f,
                                         Vec2(0.5f) + Vec2(d1.x, d1.z) * 0.5f});
            Vec3 e1 = m->positions[c0 + 1] - m->positions[c0], e2 = m->positions[c0 + 2] - m->positions[c0];
            if (glm::dot(glm::cross(e1, e2), n) > 0)
                m->indices.insert(m->indices.end(), {c0, c0 + 1, c0 + 2});
            else
                m->indices.insert(m->indices.end(), {c0, c0 + 2, c0 + 1});
        }
    }
    return finish(m, "Cylinder");
}

std::shared_ptr<Mesh> Primitives::sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    segments = segments < 3 ? 3 : segments;
    rings = rings < 2 ? 2 : rings;
    // Rows climb from the bottom pole (r = 0, y = -1) to the top. Both loops include their end
    // value: the last column repeats the first position with u = 1, so the texture does not run
    // backwards across the seam. 24 segments and 16 rings give 25 * 17 = 425 vertices.
    for (int r = 0; r <= rings; ++r) {
        float v = float(r) / float(rings);
        float polar = v * math::kPi;
        for (int s = 0; s <= segments; ++s) {
            float u = float(s) / float(segments);
            float az = u * 2 * math::kPi;
            Vec3 n(std::sin(polar) * std::cos(az), -std::cos(polar), std::sin(polar) * std::sin(az));
            m->positions.push_back(n * radius);
            m->normals.push_back(n);
            m->uvs.emplace_back(u, v);
        }
    }
    auto row = std::uint32_t(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // With 24 segments a row holds 25 vertices, so r = 1, s = 2 gives a = 27, b = 52, c =
            // 53, d = 28.
            std::uint32_t a = std::uint32_t(r) * row + std::uint32_t(s), b = a + row, c = b + 1, d = a + 1;
            // a (lower) - b (above) - c - d (next azimuth): this order winds outward everywhere. The pole rows
            // are fans: their second triangle would have no area.
            if (r != rings - 1) m->indices.insert(m->indices.end(), {a, b, c});
            if (r != 0) m->indices.insert(m->indices.end(), {a, c, d});
        }
    }
    return finish(m, "Sphere");
}

}  // namespace engine
