#pragma once
// Builds low-poly meshes in code for scenery and trains: boxes, gabled roofs, cylinders, cones and ground
// strips, each with a flat vertex colour and uvs in metres (for tiling surface textures), appended into one
// engine::Mesh so that a whole chunk of scenery draws with one material. Shapes are placed by a pose (position and rotation) in the mesh's frame.
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Mesh.h"

namespace railcab::world {

struct Place {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 apply(const glm::vec3& local) const { return position + rotation * local; }
};

class MeshBuilder {
public:
    MeshBuilder();

    // A box of `size` (u) whose bottom face centre sits at the place.
    void box(const Place& at, const glm::vec3& size, const glm::vec4& colour);
    // A gabled roof: width across x, length along z, ridge `height` above the base at the place.
    void roof(const Place& at, float width, float length, float height, const glm::vec4& colour);
    // A cylinder (or a cone when `topRadius` is 0) standing on the place, along its up axis.
    void cylinder(const Place& at, float radius, float topRadius, float height, int sides, const glm::vec4& colour);
    // One quad from four corners in order around its face (the front is where the corners turn clockwise).
    void quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec4& colour);

    // A line of text as flat glyph quads facing `normal`: centred on `centre`, advancing along `along`, glyphs
    // `height` u tall (stb_easy_font's shapes).
    void text(const std::string& line, const glm::vec3& centre, const glm::vec3& along, const glm::vec3& normal,
              float height, const glm::vec4& colour);

    bool empty() const { return mesh_->positions.empty(); }
    // The mesh, with bounds and version updated; the builder starts afresh.
    std::shared_ptr<engine::Mesh> finish();

private:
    void triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& colour);
    std::shared_ptr<engine::Mesh> mesh_;
};

}  // namespace railcab::world
