/*
 * Makes GL copies of meshes and textures on demand and decides when to refresh or free them. A
 * lookup drops an entry whose owner is no longer the asset at that address, adds a missing entry
 * with version 0, and uploads when the stored version differs from the asset's. Mesh data passes
 * through two shared staging vectors into buffers under one vertex array. collect() frees entries
 * that lookups do not revisit, measuring a mesh's age with the counter that nextFrame() advances.
 */
#include "engine/render/GpuCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// A cache entry is valid only while the asset at that address is the one it was made for.
template <class Entry, class T>
bool current(const Entry& e, const T& asset) {
    // A new asset can get the address of a freed one, so a matching key is not enough: the owner
    // must still exist and be this object.
    auto owner = e.owner.lock();
    return owner && owner.get() == static_cast<const Asset*>(&asset);
}

// The asset must be held by a shared_ptr. Otherwise the lock gives null, the entry's owner is
// empty, current() fails and the copy is remade on each lookup.
std::weak_ptr<const Asset> ownerOf(const Asset& a) {
    return std::const_pointer_cast<const Asset>(std::const_pointer_cast<Asset>(a.weak_from_this().lock()));
}

// Both filters read mipmaps, so a texture given one needs its full chain.
GLint smoothMinFilter(bool blendMipLevels) {
    return blendMipLevels ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
}

// Acts on the texture bound to `target`, so bind it first. cubeMap() leaves blendMipLevels at its
// default, so smooth cube maps stay trilinear.
void setTextureParameters(GLenum target, const Texture& t, bool blendMipLevels = true) {
    GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // Repeating would filter a face's edge texels with those of its opposite edge and show seams.
    if (target == GL_TEXTURE_CUBE_MAP) wrap = GL_CLAMP_TO_EDGE;
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
    if (target == GL_TEXTURE_CUBE_MAP) glTexParameteri(target, GL_TEXTURE_WRAP_R, wrap);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, t.smooth ? smoothMinFilter(blendMipLevels) : GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, t.smooth ? GL_LINEAR : GL_NEAREST);
}

}  // namespace

// Deletes GL objects, so the context must still be current when the cache is destroyed.
GpuCache::~GpuCache() {
    for (auto& [key, e] : meshes_) release(e.gpu);
    for (auto& [key, e] : textures_) glDeleteTextures(1, &e.id);
    for (auto& [key, e] : cubes_) glDeleteTextures(1, &e.id);
    if (white_) glDeleteTextures(1, &white_);
}

// The reset to zero names keeps a second call from deleting the same objects again.
void GpuCache::release(GpuMesh& gpu) {
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
    gpu = {};
}

// The returned pointer holds until the entry is erased, by collect() or by a lookup that finds the
// asset replaced; growth of an unordered_map does not move its entries.
const GpuMesh* GpuCache::mesh(const Mesh& mesh) {
    auto it = meshes_.find(&mesh);
    if (it != meshes_.end() && !current(it->second, mesh)) {
        release(it->second.gpu);
        meshes_.erase(it);
        it = meshes_.end();
    }
    if (it == meshes_.end()) it = meshes_.emplace(&mesh, MeshEntry{ownerOf(mesh), 0, {}}).first;
    MeshEntry& e = it->second;
    e.lastUsed = frame_;
    if (e.version != mesh.version()) {
        upload(mesh, e.gpu);
        // Stored for a mesh without triangles too, so an unchanged empty mesh is not uploaded
        // again on each call.
        e.version = mesh.version();
    }
    return e.gpu.indexCount > 0 ? &e.gpu : nullptr;
}

namespace {

// A unit normal in GL_INT_2_10_10_10_REV: x in the low ten bits, then y, then z.
std::uint32_t packNormal(Vec3 n) {
    // Scales to -511..511 and keeps the low ten bits of the two's complement: -1 becomes -511,
    // stored as 0x201. The normal (0, 1, 0) packs to 0x7fc00.
    auto bits = [](float v) { return std::uint32_t(int(std::lround(std::clamp(v, -1.f, 1.f) * 511.f)) & 0x3ff); };
    return bits(n.x) | bits(n.y) << 10 | bits(n.z) << 20;
}

// 0.5 gives 32767.5, which rounds to 32768.
std::uint16_t unorm16(float v) { return std::uint16_t(std::lround(std::clamp(v, 0.f, 1.f) * 65535.f)); }

template <class T>
void put(std::vector<std::uint8_t>& out, const T& value) {
    // Copies raw bytes, so T must be a plain type without padding, or the attribute offsets in
    // upload() no longer match.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

}  // namespace

// Interleaved position (3 floats), normal (packed in 4 bytes), uv (2 floats) and, only when the mesh has
// colours, colour (4 unsigned shorts): 24 or 32 bytes a vertex. Missing normals point up; a mesh without
// colours reads the constant white the renderer sets for that attribute. Triangles with an index out of range
// become empty ones, so index stretches (levels of detail) keep their places.
void GpuCache::upload(const Mesh& mesh, GpuMesh& gpu) {
    const std::size_t n = mesh.positions.size();
    const bool coloured = !mesh.colors.empty();
    const GLsizei stride = coloured ? 32 : 24;
    std::vector<std::uint8_t>& data = staging_;
    data.clear();
    data.reserve(n * std::size_t(stride));
    for (std::size_t i = 0; i < n; ++i) {
        put(data, mesh.positions[i]);
        put(data, packNormal(i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0)));
        put(data, i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0));
        if (!coloured) continue;
        Vec4 c = i < mesh.colors.size() ? mesh.colors[i] : Vec4(1);
        for (int k = 0; k < 4; ++k) put(data, unorm16(c[k]));
    }
    std::vector<std::uint32_t>& indices = stagingIndices_;
    indices.clear();
    indices.reserve(mesh.indices.size());
    // Leftover indices that do not fill a triangle are dropped: 7 indices give 6.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (a < n && b < n && c < n)
            indices.insert(indices.end(), {a, b, c});
        else
            indices.insert(indices.end(), {0, 0, 0});
    }
    // A changed mesh keeps its objects and gets new contents.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size()), data.data(), GL_STATIC_DRAW);
    // The index buffer binding is recorded in the bound vertex array, so the array has to be bound
    // before this.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    // The offsets add up the fields before: 12 bytes of position, 4 of normal (16), 8 of uv (24).
    // GL requires four components for this packed type.
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
    if (coloured) {
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_SHORT, GL_TRUE, stride, reinterpret_cast<void*>(24));
    } else {
        // The vertex array outlives uploads: a mesh that lost its colours would otherwise keep
        // reading them at the old offset.
        glDisableVertexAttribArray(3);
    }
    // Locations 4..10 carry per-instance matrices; the renderer points them at its instance buffer per draw.
    for (GLuint attr = 4; attr <= 10; ++attr) {
        glEnableVertexAttribArray(attr);
        glVertexAttribDivisor(attr, 1);
    }
    // Unbound so that a later index buffer binding does not land in this mesh's vertex array.
    glBindVertexArray(0);
    gpu.indexCount = GLsizei(indices.size());
    gpu.bytes = data.size() + indices.size() * sizeof(std::uint32_t);
    // Staging grows to the largest mesh seen; a very large one should not stay held.
    if (data.capacity() > kStagingKept) std::vector<std::uint8_t>().swap(data);
    // The limit is in bytes, so up to 262144 indices stay held; swapping with a temporary frees
    // the memory, which clear() would not.
    if (indices.capacity() * sizeof(std::uint32_t) > kStagingKept) std::vector<std::uint32_t>().swap(indices);
}

GLuint GpuCache::whiteTexture() {
    if (white_) return white_;
    const unsigned char texel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    // The default minifying filter needs mipmaps, and this texture has only level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return white_;
}

void GpuCache::setBlendMipLevels(bool blend) {
    if (blend == blendMipLevels_) return;
    blendMipLevels_ = blend;
    bool bound = false;
    for (const auto& [texture, e] : textures_) {
        // The key is a raw pointer, so the owner must be checked before `texture` is dereferenced.
        if (!e.id || e.owner.expired() || !texture->smooth) continue;
        glBindTexture(GL_TEXTURE_2D, e.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smoothMinFilter(blend));
        bound = true;
    }
    if (bound) glBindTexture(GL_TEXTURE_2D, 0);
}

// The texture is left bound after an upload but not on a cached return, so callers must bind the
// result themselves.
GLuint GpuCache::texture(const Texture* t) {
    if (!t || t->width() <= 0 || t->height() <= 0) return whiteTexture();
    auto it = textures_.find(t);
    if (it != textures_.end() && !current(it->second, *t)) {
        glDeleteTextures(1, &it->second.id);
        textures_.erase(it);
        it = textures_.end();
    }
    if (it == textures_.end()) it = textures_.emplace(t, TextureEntry{ownerOf(*t), 0, 0}).first;
    TextureEntry& e = it->second;
    if (e.version == t->version()) return e.id;
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows are stored top first and glTF/engine uvs have v = 0 at the top, so no flip is needed.
    glTexImage2D(GL_TEXTURE_2D, 0, t->srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, t->width(), t->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, t->pixels().data());
    // Wrap mode and colour format are set only on an upload; a change to repeat or srgb needs a
    // new version() to take effect.
    setTextureParameters(GL_TEXTURE_2D, *t, blendMipLevels_);
    if (t->smooth) glGenerateMipmap(GL_TEXTURE_2D);
    e.version = t->version();
    return e.id;
}

// All six pointers must be set; they are dereferenced without a check.
GLuint GpuCache::cubeMap(const std::array<std::shared_ptr<Texture>, 6>& faces) {
    const Texture* key = faces[0].get();
    auto it = cubes_.find(key);
    std::uint64_t version = 0;
    // Folds the six versions into one number in which a face's place counts: six 1s give 29583456,
    // and a 2 for the last face gives 29583457.
    for (const auto& f : faces) version = version * 31 + f->version();
    if (it != cubes_.end() && !current(it->second, *key)) {
        glDeleteTextures(1, &it->second.id);
        cubes_.erase(it);
        it = cubes_.end();
    }
    if (it == cubes_.end()) it = cubes_.emplace(key, TextureEntry{ownerOf(*key), 0, 0}).first;
    TextureEntry& e = it->second;
    if (e.version == version) return e.id;
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_CUBE_MAP, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL numbers the face targets consecutively from +X to -Z, the order of `faces`. All faces are
    // loaded as sRGB, whatever their srgb flag.
    for (GLenum i = 0; i < 6; ++i)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, GL_SRGB8_ALPHA8, faces[i]->width(), faces[i]->height(), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, faces[i]->pixels().data());
    // The first face's smooth flag decides for the whole cube.
    setTextureParameters(GL_TEXTURE_CUBE_MAP, *key);
    if (key->smooth) glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
    e.version = version;
    return e.id;
}

std::size_t GpuCache::meshBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, e] : meshes_) bytes += e.gpu.bytes;
    return bytes;
}

void GpuCache::collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // With evictAfter_ at 600, a mesh last looked up in frame 100 stays through frame 700 and
        // goes in 701.
        if (it->second.owner.expired() || frame_ - it->second.lastUsed > evictAfter_) {
            release(it->second.gpu);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    // Textures carry no lastUsed, so they stay until their asset is gone; a cube map goes with its
    // first face.
    for (auto* table : {&textures_, &cubes_}) {
        for (auto it = table->begin(); it != table->end();) {
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = table->erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace engine
