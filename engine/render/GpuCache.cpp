/*
 * Keeps one GL object per asset and decides at each lookup whether it can still be used. A lookup
 * finds the entry by address, discards it if its owner is no longer that asset, uploads when the
 * stored version differs from the asset's, and returns the GL name or mesh. Entries hold weak
 * pointers, so the cache does not keep assets alive, and collect() removes the entries whose
 * owners have gone.
 */
#include "engine/render/GpuCache.h"

#include <vector>

namespace engine {
namespace {

// A cache entry is valid only while the asset at that address is the one it was made for.
template <class Entry, class T>
bool current(const Entry& e, const T& asset) {
    // A new asset can be allocated at a freed one's address, so a matching key is not enough. The
    // lock fails once the old owner has died, even if the address is the same.
    auto owner = e.owner.lock();
    return owner && owner.get() == static_cast<const Asset*>(&asset);
}

// An asset that no shared_ptr owns yields an empty pointer, which counts as expired: its entry is
// discarded at the next lookup or collect().
std::weak_ptr<const Asset> ownerOf(const Asset& a) {
    return std::const_pointer_cast<const Asset>(std::const_pointer_cast<Asset>(a.weak_from_this().lock()));
}

void setTextureParameters(GLenum target, const Texture& t) {
    GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // Cube faces ignore the repeat setting, since wrapping would blend in texels from the opposite
    // edge of a face.
    if (target == GL_TEXTURE_CUBE_MAP) wrap = GL_CLAMP_TO_EDGE;
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
    if (target == GL_TEXTURE_CUBE_MAP) glTexParameteri(target, GL_TEXTURE_WRAP_R, wrap);
    // The mipmap filter makes a texture incomplete until its mip levels exist, so callers generate
    // mipmaps whenever smooth is set.
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, t.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, t.smooth ? GL_LINEAR : GL_NEAREST);
}

}  // namespace

// The GL context must still be current here. Textures and cube maps have separate GL names, even
// when a cube's key is also in textures_, so nothing is deleted twice.
GpuCache::~GpuCache() {
    for (auto& [key, e] : meshes_) release(e.gpu);
    for (auto& [key, e] : textures_) glDeleteTextures(1, &e.id);
    for (auto& [key, e] : cubes_) glDeleteTextures(1, &e.id);
    if (white_) glDeleteTextures(1, &white_);
}

void GpuCache::release(GpuMesh& gpu) {
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
    // Zeroed names make a second release harmless and let upload() create new objects.
    gpu = {};
}

const GpuMesh* GpuCache::mesh(const Mesh& mesh) {
    auto it = meshes_.find(&mesh);
    if (it != meshes_.end() && !current(it->second, mesh)) {
        release(it->second.gpu);
        meshes_.erase(it);
        it = meshes_.end();
    }
    // A new entry starts at version 0, so its first upload happens when the asset reports any
    // other version.
    if (it == meshes_.end()) it = meshes_.emplace(&mesh, MeshEntry{ownerOf(mesh), 0, {}}).first;
    MeshEntry& e = it->second;
    if (e.version != mesh.version()) {
        upload(mesh, e.gpu);
        e.version = mesh.version();
    }
    // The pointer refers to the map's own entry: it survives rehashing but not the entry's
    // removal.
    return e.gpu.indexCount > 0 ? &e.gpu : nullptr;
}

// Interleaved position, normal, uv and colour; missing normals point up, missing colours are white.
void GpuCache::upload(const Mesh& mesh, GpuMesh& gpu) {
    // Positions set the vertex count; shorter attribute arrays are padded with defaults and longer
    // ones cut.
    std::size_t n = mesh.positions.size();
    std::vector<float> data;
    data.reserve(n * 12);
    for (std::size_t i = 0; i < n; ++i) {
        Vec3 p = mesh.positions[i];
        Vec3 nrm = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0);
        Vec4 c = i < mesh.colors.size() ? mesh.colors[i] : Vec4(1);
        data.insert(data.end(), {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, uv.x, uv.y, c.x, c.y, c.z, c.w});
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size());
    // An incomplete last triangle is dropped: 7 indices give triangles at 0 and 3, and the last
    // index is ignored.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (a < n && b < n && c < n) indices.insert(indices.end(), {a, b, c});  // skip broken triangles
    }
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound first and unbound before another
    // index buffer is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    std::size_t offset = 0;
    for (GLuint attr = 0; attr < 4; ++attr) {
        glEnableVertexAttribArray(attr);
        // The four attributes start at bytes 0, 12, 24 and 32 of a 48-byte vertex.
        glVertexAttribPointer(attr, sizes[attr], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += std::size_t(sizes[attr]) * sizeof(float);
    }
    // Locations 4..10 carry per-instance matrices; the renderer points them at its instance buffer per draw.
    for (GLuint attr = 4; attr <= 10; ++attr) {
        glEnableVertexAttribArray(attr);
        glVertexAttribDivisor(attr, 1);
    }
    glBindVertexArray(0);
    // Counts only the indices kept, so a mesh whose triangles were all skipped makes mesh() return
    // nullptr.
    gpu.indexCount = GLsizei(indices.size());
}

GLuint GpuCache::whiteTexture() {
    if (white_) return white_;
    const unsigned char texel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    // GL's default minifying filter expects mipmaps, which this single-level texture lacks.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return white_;
}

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
    // This path binds nothing, while an upload leaves the texture bound to the active unit, so
    // callers must bind the result themselves.
    if (e.version == t->version()) return e.id;
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows are stored top first and glTF/engine uvs have v = 0 at the top, so no flip is needed.
    glTexImage2D(GL_TEXTURE_2D, 0, t->srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, t->width(), t->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, t->pixels().data());
    setTextureParameters(GL_TEXTURE_2D, *t);
    if (t->smooth) glGenerateMipmap(GL_TEXTURE_2D);
    e.version = t->version();
    return e.id;
}

GLuint GpuCache::cubeMap(const std::array<std::shared_ptr<Texture>, 6>& faces) {
    const Texture* key = faces[0].get();
    auto it = cubes_.find(key);
    std::uint64_t version = 0;
    // Folds the six versions into one number that depends on their order: versions 1, 2 fold to 33
    // but 2, 1 to 63. Each face is dereferenced, so none may be null.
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
    for (GLenum i = 0; i < 6; ++i)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, GL_SRGB8_ALPHA8, faces[i]->width(), faces[i]->height(), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, faces[i]->pixels().data());
    // The first face's smooth setting decides the filtering of the whole cube.
    setTextureParameters(GL_TEXTURE_CUBE_MAP, *key);
    if (key->smooth) glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
    e.version = version;
    return e.id;
}

// Without this, a dead asset's entry would keep its GPU memory until a lookup happened to use the
// same address. A cube map goes when its first face does, as that face is its owner.
void GpuCache::collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            release(it->second.gpu);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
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
