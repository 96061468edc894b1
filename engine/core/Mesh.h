#pragma once
// CPU-side triangle mesh shared by the renderer (which uploads it when `version` changes), mesh colliders and
// generators. Positions, normals and uvs are parallel arrays; indices are three per triangle.
// Front faces wind clockwise seen from the front (left-handed frame): the face normal is cross(b - a, c - a).
#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vec3 min{0};
    Vec3 max{0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    // u from `p` to the nearest point of the box; 0 inside it.
    float distanceTo(const Vec3& p) const { return glm::length(glm::max(glm::max(min - p, p - max), Vec3(0))); }
};

// Hears every markChanged() of the meshes it observes (engine systems that would otherwise poll version()).
class MeshObserver {
public:
    virtual void meshChanged() = 0;

protected:
    ~MeshObserver() = default;
};

class Mesh : public Asset {
public:
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Vec4> colors;  // optional per-vertex colour, empty when unused
    std::vector<std::uint32_t> indices;

    void clear();
    // Call after changing the arrays: recomputes bounds and bumps the version.
    void markChanged();
    // Fills normals by averaging face normals (for meshes built in code without them).
    void recalculateNormals();
    const Bounds& bounds() const { return bounds_; }
    std::uint64_t version() const { return version_; }
    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }

    // An observer removes itself before it goes away. Copies of a mesh start without observers.
    void addObserver(MeshObserver* observer) { observers_.list.push_back(observer); }
    void removeObserver(MeshObserver* observer);

private:
    struct Observers {
        std::vector<MeshObserver*> list;
        Observers() = default;
        Observers(const Observers&) {}
        Observers& operator=(const Observers&) { return *this; }
    };
    Bounds bounds_;
    std::uint64_t version_ = 1;
    Observers observers_;
};

}  // namespace engine
