#pragma once
// Writes an engine::Mesh as a binary glTF 2.0 file (.glb) with positions, normals, vertex colours, uvs and
// indices. glTF is right-handed, so the mesh is mirrored in X on the way out (and the triangles rewound); the
// engine's loader mirrors it back, so what is written reads back exactly as built.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Mesh.h"

namespace railcab::world {

std::vector<std::uint8_t> glbBytes(const engine::Mesh& mesh);

}  // namespace railcab::world
