#include "engine/core/Mesh.h"

#include <algorithm>

namespace engine {

void Mesh::clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
    markChanged();
}

void Mesh::markChanged() {
    if (positions.empty()) {
        bounds_ = {};
    } else {
        bounds_.min = bounds_.max = positions.front();
        for (const Vec3& p : positions) {
            bounds_.min = glm::min(bounds_.min, p);
            bounds_.max = glm::max(bounds_.max, p);
        }
    }
    ++version_;
    // A copy: an observer may remove itself while it is told.
    if (!observers_.list.empty())
        for (MeshObserver* o : std::vector<MeshObserver*>(observers_.list)) o->meshChanged();
}

void Mesh::removeObserver(MeshObserver* observer) { std::erase(observers_.list, observer); }

void Mesh::recalculateNormals() {
    normals.assign(positions.size(), Vec3(0));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Clockwise front faces in the left-handed frame: (b - a) x (c - a) points out of the front.
        Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        float len = glm::length(n);
        n = len > 1e-12f ? n / len : math::kUp;
    }
    markChanged();
}

}  // namespace engine
