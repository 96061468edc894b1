#include "tools/scenegen/MeshBuilder.h"

#include <cmath>
#include <vector>

#include <stb/stb_easy_font.h>

namespace railcab::world {

namespace {

// Uvs in metres of the mesh frame: floors and gentle ground map from above; walls and roof slopes along their
// level run (u) and down the face (v), so a tiling texture keeps its scale on every face and brick courses and
// roof tiles stay level whichever way a building turns.
glm::vec2 surfaceUv(const glm::vec3& p, const glm::vec3& n) {
    if (std::abs(n.y) > 0.95f) return {p.x, p.z};
    glm::vec3 run = glm::normalize(glm::vec3(n.z, 0, -n.x));
    glm::vec3 down = glm::normalize(glm::cross(run, n));
    if (down.y > 0) down = -down;
    return {glm::dot(p, run), glm::dot(p, down)};
}

}  // namespace

MeshBuilder::MeshBuilder() : mesh_(std::make_shared<engine::Mesh>()) {}

void MeshBuilder::triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& colour) {
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    if (len < 1e-12f) return;
    n /= len;
    for (const glm::vec3& p : {a, b, c}) {
        mesh_->indices.push_back(static_cast<std::uint32_t>(mesh_->positions.size()));
        mesh_->positions.push_back(p);
        mesh_->normals.push_back(n);
        mesh_->uvs.push_back(surfaceUv(p, n));
        mesh_->colors.push_back(colour);
    }
}

void MeshBuilder::quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                       const glm::vec4& colour) {
    // Each half gets its own normal, so corners that are not in one plane show a crease along a–c.
    triangle(a, b, c, colour);
    triangle(a, c, d, colour);
}

void MeshBuilder::box(const Place& at, const glm::vec3& size, const glm::vec4& colour) {
    glm::vec3 h = size * 0.5f;
    // x and z take -1 or 1 around the centre, but y takes 0 or 1, which keeps the base at the
    // place.
    auto p = [&](float x, float y, float z) { return at.apply({x * h.x, y * size.y, z * h.z}); };
    // Corners seen from outside turn clockwise in the left-handed frame.
    quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), colour);      // top
    quad(p(-1, 0, -1), p(1, 0, -1), p(1, 0, 1), p(-1, 0, 1), colour);      // bottom
    quad(p(-1, 0, 1), p(1, 0, 1), p(1, 1, 1), p(-1, 1, 1), colour);        // front (+z)
    quad(p(1, 0, -1), p(-1, 0, -1), p(-1, 1, -1), p(1, 1, -1), colour);    // back (-z)
    quad(p(1, 0, 1), p(1, 0, -1), p(1, 1, -1), p(1, 1, 1), colour);        // right (+x)
    quad(p(-1, 0, -1), p(-1, 0, 1), p(-1, 1, 1), p(-1, 1, -1), colour);    // left (-x)
}

void MeshBuilder::roof(const Place& at, float width, float length, float height, const glm::vec4& colour) {
    float w = width / 2, l = length / 2;
    // Names read left or right, then back or front; `t` marks the ridge. No underside is built.
    glm::vec3 lb = at.apply({-w, 0, -l}), lf = at.apply({-w, 0, l}), rb = at.apply({w, 0, -l}), rf = at.apply({w, 0, l});
    glm::vec3 tb = at.apply({0, height, -l}), tf = at.apply({0, height, l});
    quad(lb, lf, tf, tb, colour);  // left slope
    quad(rf, rb, tb, tf, colour);  // right slope
    triangle(lf, rf, tf, colour);  // front gable
    triangle(rb, lb, tb, colour);  // back gable
}

void MeshBuilder::cylinder(const Place& at, float radius, float topRadius, float height, int sides,
                           const glm::vec4& colour) {
    for (int i = 0; i < sides; ++i) {
        // Angles run from +z towards +x: with 4 sides the corners lie at +z, +x, -z and -x. The
        // bottom is left open.
        float a0 = 2 * float(M_PI) * i / sides, a1 = 2 * float(M_PI) * (i + 1) / sides;
        glm::vec3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
        glm::vec3 b0 = at.apply(d0 * radius), b1 = at.apply(d1 * radius);
        glm::vec3 t0 = at.apply(d0 * topRadius + glm::vec3(0, height, 0));
        glm::vec3 t1 = at.apply(d1 * topRadius + glm::vec3(0, height, 0));
        glm::vec3 top = at.apply({0, height, 0});
        // With a top radius of 0 both upper corners fall on the tip, so one triangle per side is
        // enough and no cap is needed.
        if (topRadius > 0) {
            quad(b0, b1, t1, t0, colour);
            triangle(top, t0, t1, colour);
        } else {
            triangle(b0, b1, top, colour);
        }
    }
}

void MeshBuilder::text(const std::string& line, const glm::vec3& centre, const glm::vec3& along, const glm::vec3& normal,
                       float height, const glm::vec4& colour) {
    // Each quad takes 64 bytes (four vertices of 16), so this allows between four and five quads
    // per character on average.
    std::vector<char> buffer(line.size() * 300 + 64);
    char* text = const_cast<char*>(line.c_str());
    int quads = stb_easy_font_print(0, 0, text, nullptr, buffer.data(), int(buffer.size()));
    const float glyph = 7;  // font units from the top of a capital to its foot
    // Height 0.7 gives a scale of 0.1 u per font unit. `along` should have length 1, or the glyphs
    // are stretched sideways.
    float scale = height / glyph, width = float(stb_easy_font_width(text));
    glm::vec3 up = glm::normalize(glm::cross(along, normal));
    // Keeps text on walls upright whichever way `along` and `normal` are crossed.
    if (glm::dot(up, glm::vec3(0, 1, 0)) < 0) up = -up;
    const float* v = reinterpret_cast<const float*>(buffer.data());
    // Font y grows downwards, hence the subtraction: y 0 lands half a height above the centre, y 7
    // half a height below.
    auto at = [&](float x, float y) { return centre + along * ((x - width / 2) * scale) + up * ((glyph / 2 - y) * scale); };
    for (int q = 0; q < quads; ++q) {
        const float* c = v + q * 16;  // four vertices of x, y, z, colour bytes
        glm::vec3 a = at(c[0], c[1]), b = at(c[4], c[5]), d = at(c[8], c[9]), e = at(c[12], c[13]);
        // Wind the glyph so that it faces the reader.
        if (glm::dot(glm::cross(b - a, d - a), normal) > 0) quad(a, b, d, e, colour);
        else quad(a, e, d, b, colour);
    }
}

// The fresh mesh keeps later shapes out of the one already handed over.
std::shared_ptr<engine::Mesh> MeshBuilder::finish() {
    std::shared_ptr<engine::Mesh> done = mesh_;
    done->markChanged();
    mesh_ = std::make_shared<engine::Mesh>();
    return done;
}

}  // namespace railcab::world
