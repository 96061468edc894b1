#pragma once
// engine::MeshRenderer — draws the mesh of the MeshFilter on its object with its first material
// (engine meshes have a single index list). Disabled or on an inactive object, it draws nothing.
#include <memory>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/RenderWorld.h"

namespace engine {

class MeshFilter;

// A level of detail: from `distance` on (u from the camera to the nearest point of the renderer's bounds,
// before the quality level's scale) the renderer draws only the mesh's indices [firstIndex, firstIndex +
// indexCount), a simpler shape its mesh holds in one stretch; an empty stretch draws nothing at all.
struct MeshLod {
    float distance = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class MeshRenderer : public RenderComponent {
public:
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;
    std::vector<MeshLod> lods;  // by rising distance; none: the whole mesh at every distance

    // The level of detail at `distance` (u): the last one whose distance it reaches, or nullptr for the whole
    // mesh.
    const MeshLod* lodAt(float distance) const;

    // The first material, or nullptr.
    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
    void setMaterial(std::shared_ptr<Material> m);

    // The mesh of the MeshFilter on this object (looked up once, again when it goes away).
    Mesh* mesh();
    // World-space axis-aligned bounds of the mesh, recomputed when the object or mesh moved or changed.
    const Bounds& worldBounds();
    // The object's local-to-world matrix and its normal matrix, as of the last worldBounds() call.
    const Mat4& model() const { return model_; }
    const glm::mat3& normalMatrix() const { return normalMatrix_; }

private:
    void enlist(RenderWorld& world) override { world.renderers.add(*this); }
    Ref<MeshFilter> filter_;
    Bounds worldBounds_;
    Mat4 model_{1};
    glm::mat3 normalMatrix_{1};
    unsigned boundsTransformVersion_ = 0;
    std::uint64_t boundsMeshVersion_ = 0;
    const Mesh* boundsMesh_ = nullptr;
};

}  // namespace engine
