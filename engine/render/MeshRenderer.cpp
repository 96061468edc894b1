/*
 * Finds the mesh to draw, picks its level of detail and caches its world-space box and matrices.
 * worldBounds() compares the mesh pointer, mesh version and transform version with the last call's
 * and recomputes what changed. It must therefore run before model() and normalMatrix() are read.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshFilter.h"

namespace engine {

void MeshRenderer::setMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials.front() = std::move(m);
}

// Stops at the first larger distance, so `lods` must be sorted: with levels at 50 and 200, 120
// gives the first and 20 gives nullptr.
const MeshLod* MeshRenderer::lodAt(float distance) const {
    const MeshLod* chosen = nullptr;
    for (const MeshLod& lod : lods) {
        if (distance < lod.distance) break;
        chosen = &lod;
    }
    return chosen;
}

Mesh* MeshRenderer::mesh() {
    if (!filter_) filter_ = object().getComponent<MeshFilter>();
    return filter_ ? filter_->mesh.get() : nullptr;
}

const Bounds& MeshRenderer::worldBounds() {
    Mesh* m = mesh();
    unsigned tv = object().transformVersion();
    if (m == boundsMesh_ && tv == boundsTransformVersion_ && (!m || m->version() == boundsMeshVersion_))
        return worldBounds_;
    if (tv != boundsTransformVersion_) {
        model_ = object().localToWorld();
        // The inverse transpose keeps normals perpendicular to surfaces under uneven scale.
        normalMatrix_ = glm::transpose(glm::inverse(glm::mat3(model_)));
    }
    boundsMesh_ = m;
    boundsTransformVersion_ = tv;
    if (!m) {
        // Without a mesh the box shrinks to the object's position.
        worldBounds_ = Bounds{Vec3(model_[3]), Vec3(model_[3])};
        return worldBounds_;
    }
    boundsMeshVersion_ = m->version();
    // Transform the centre and take the extent along each world axis (exact for boxes, tight enough to cull).
    const Mat4& model = model_;
    const Bounds& b = m->bounds();
    Vec3 centre = Vec3(model * Vec4(b.center(), 1));
    Vec3 half = b.size() * 0.5f;
    Vec3 extent(0);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) extent[row] += std::abs(model[col][row]) * half[col];
    worldBounds_ = Bounds{centre - extent, centre + extent};
    return worldBounds_;
}

}  // namespace engine
