#pragma once
// engine::MeshFilter — holds the mesh that the MeshRenderer on the same object draws.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Mesh.h"

namespace engine {

class MeshFilter : public Behaviour {
public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
