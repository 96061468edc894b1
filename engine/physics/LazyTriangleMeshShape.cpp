/*
 * Offers Bullet a triangle mesh whose bounds are known at once and whose search tree waits for the
 * first query. create checks the indices and decides whether the mesh's arrays can be read in
 * place; the constructor measures only the scaled bounds, which is all getAabb needs. The first
 * processAllTriangles call runs buildTree, and later calls reuse its result. mesh_ shares
 * ownership of the mesh, since the in-place tree points into its arrays.
 */
#include "engine/physics/LazyTriangleMeshShape.h"

#include <limits>

namespace engine {

std::unique_ptr<LazyTriangleMeshShape> LazyTriangleMeshShape::create(std::shared_ptr<const Mesh> shared,
                                                                     const Vec3& scale) {
    const Mesh& mesh = *shared;
    const std::size_t vertexCount = mesh.positions.size();
    std::size_t usable = 0;
    bool allInRange = true;
    // Leftover indices are ignored: with 7, t takes 0 and 3 and stops at 6. Adding to t rather
    // than subtracting from the size also keeps an empty list from wrapping round.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        bool inRange = mesh.indices[t] < vertexCount && mesh.indices[t + 1] < vertexCount && mesh.indices[t + 2] < vertexCount;
        usable += inRange;
        allInRange = allInRange && inRange;
    }
    if (usable == 0) return nullptr;
    // Bullet reads vertices as three packed floats and indices as ints: the mesh's own arrays are that at scale 1.
    static_assert(sizeof(Vec3) == 3 * sizeof(float), "engine::Vec3 must be three packed floats");
    // One bad index, a leftover index or any other scale forces the copy.
    bool inPlace = allInRange && mesh.indices.size() % 3 == 0 && scale == Vec3(1);
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<LazyTriangleMeshShape>(new LazyTriangleMeshShape(std::move(shared), scale, inPlace));
}

LazyTriangleMeshShape::LazyTriangleMeshShape(std::shared_ptr<const Mesh> shared, const Vec3& scale, bool inPlace)
    : mesh_(std::move(shared)), scale_(scale), inPlace_(inPlace) {
    // The parameter has been moved from, so the mesh is read through the member.
    const Mesh& mesh = *mesh_;
    // A concave type that Bullet treats only through the generic concave interface (its "custom" concave type
    // is taken by signed-distance shapes, which the collision code casts to).
    m_shapeType = FAST_CONCAVE_MESH_PROXYTYPE;
    // The inverted start lets the first vertex set both corners; create guarantees that there is
    // one.
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Vec3& p : mesh.positions) {
        // Scaling comes before the comparison, so a negative scale still gives ordered corners: x
        // from 1 to 2 at scale -1 becomes -2 to -1.
        lo = glm::min(lo, p * scale);
        hi = glm::max(hi, p * scale);
    }
    localMin_.setValue(lo.x, lo.y, lo.z);
    localMax_.setValue(hi.x, hi.y, hi.z);
}

LazyTriangleMeshShape::~LazyTriangleMeshShape() = default;

void LazyTriangleMeshShape::getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const {
    btVector3 halfExtents = (localMax_ - localMin_) * btScalar(0.5) + btVector3(getMargin(), getMargin(), getMargin());
    btVector3 centre = t(btScalar(0.5) * (localMax_ + localMin_));
    btMatrix3x3 abs = t.getBasis().absolute();
    // The absolute rotation gives the box around the turned box: half extents (2, 1, 1) turned 90
    // degrees about Z become (1, 2, 1).
    btVector3 extent(abs[0].dot(halfExtents), abs[1].dot(halfExtents), abs[2].dot(halfExtents));
    aabbMin = centre - extent;
    aabbMax = centre + extent;
}

void LazyTriangleMeshShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                                const btVector3& aabbMax) const {
    // Const queries may build the tree because its members are mutable.
    if (!tree_) buildTree();
    tree_->processAllTriangles(callback, aabbMin, aabbMax);
}

void LazyTriangleMeshShape::buildTree() const {
    const Mesh& mesh = *mesh_;
    const std::size_t vertexCount = mesh.positions.size();
    btIndexedMesh part;
    part.m_numVertices = int(vertexCount);
    part.m_vertexStride = 3 * sizeof(float);
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    if (inPlace_) {
        part.m_numTriangles = int(mesh.indices.size() / 3);
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh.positions.data());
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh.indices.data());
    } else {
        vertices_.reserve(vertexCount * 3);
        // Vertices that no triangle uses are copied too, so the kept indices need no renumbering.
        for (const Vec3& p : mesh.positions) vertices_.insert(vertices_.end(), {p.x * scale_.x, p.y * scale_.y, p.z * scale_.z});
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
            if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;  // a broken triangle is skipped
            indices_.insert(indices_.end(), {int(a), int(b), int(c)});
        }
        part.m_numTriangles = int(indices_.size() / 3);
        // The pointers are taken after the vectors are full, since growth could move their
        // storage.
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices_.data());
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
    }
    arrays_ = std::make_unique<btTriangleIndexVertexArray>();
    arrays_->addIndexedMesh(part, PHY_INTEGER);
    // The tree keeps a pointer to arrays_, which is declared before tree_ and so destroyed after
    // it. The flag turns on Bullet's quantized bounds, which take less memory.
    tree_ = std::make_unique<btBvhTriangleMeshShape>(arrays_.get(), true);
    // The tree takes the margin the shape has at this moment.
    tree_->setMargin(getMargin());
}

}  // namespace engine
