#pragma once
// GPU copies of meshes and textures, made on first use and remade when the asset's version() changes.
// Entries are keyed by the asset and dropped once the asset itself is gone; a mesh copy is also dropped when
// nothing drew it for a while (its CPU mesh stays, so it is made again when it comes back into view).
// Needs a current GL context.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::size_t bytes = 0;  // of its vertex and index buffers
};

class GpuCache {
public:
    GpuCache() = default;
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // nullptr for a mesh without triangles.
    const GpuMesh* mesh(const Mesh& mesh);
    // The texture object (sRGB colour or linear data as the texture says); a white texel for nullptr.
    GLuint texture(const Texture* texture);
    // A cube map from six faces (+X, -X, +Y, -Y, +Z, -Z); keyed by the first face.
    GLuint cubeMap(const std::array<std::shared_ptr<Texture>, 6>& faces);
    GLuint whiteTexture();
    // Whether smooth 2D textures blend their two nearest mip levels (trilinear) or read the nearest one, which
    // costs a software renderer half the texel reads; applies to the textures already uploaded too.
    void setBlendMipLevels(bool blend);

    // Counts frames for the eviction of unseen meshes; call once a frame.
    void nextFrame() { ++frame_; }
    // Frees the GPU copies of assets that no longer exist and of meshes unused for more than
    // evictAfter() frames.
    void collect();
    long evictAfter() const { return evictAfter_; }
    void setEvictAfter(long frames) { evictAfter_ = frames; }

    std::size_t meshCount() const { return meshes_.size(); }
    std::size_t meshBytes() const;

private:
    struct MeshEntry {
        std::weak_ptr<const Asset> owner;
        std::uint64_t version = 0;
        GpuMesh gpu;
        long lastUsed = 0;  // frame
    };
    struct TextureEntry {
        std::weak_ptr<const Asset> owner;
        std::uint64_t version = 0;
        GLuint id = 0;
    };
    void upload(const Mesh& mesh, GpuMesh& gpu);
    static void release(GpuMesh& gpu);

    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const Texture*, TextureEntry> textures_;
    std::unordered_map<const Texture*, TextureEntry> cubes_;
    GLuint white_ = 0;
    bool blendMipLevels_ = true;
    long frame_ = 0;
    long evictAfter_ = 600;  // frames: ten seconds at 60 frames a second
    static constexpr std::size_t kStagingKept = 1 << 20;  // bytes
    std::vector<std::uint8_t> staging_;  // an upload's vertices, kept between uploads
    std::vector<std::uint32_t> stagingIndices_;
};

}  // namespace engine
