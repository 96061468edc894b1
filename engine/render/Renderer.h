#pragma once
// engine::Renderer — the forward renderer behind RenderService: draws one camera's view of the render worlds
// (sky, shadow map of the main directional light, opaque surfaces grouped by material and mesh into instanced
// draws, transparent surfaces back to front, particles) into the framebuffer it is given.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GpuCache.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class Camera;
class Light;
class Material;
class MeshRenderer;
class RenderSettings;
class RenderWorld;

// Counts of the frame so far; reset by beginFrame().
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;         // surface draws of the camera passes, one per instanced group (not sky, particles)
    int visibleRenderers = 0;  // renderers inside a camera's view volume (summed over cameras)
    int culledRenderers = 0;   // renderers outside it: behind the camera, beyond the draw distance, off to a side
    int simplifiedRenderers = 0;  // visible renderers drawn at one of their levels of detail
    int shadowDrawCalls = 0;
    int triangles = 0;
    int particles = 0;
    int halos = 0;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds the programs; needs a current GL 3.3 core context.
    bool init(std::string& error);
    void beginFrame();
    // `target` is the framebuffer object bound for drawing, of width × height pixels.
    void renderCamera(Camera& camera, const std::vector<RenderWorld*>& worlds, RenderSettings* settings,
                      GLuint target, int width, int height);

    void setQuality(const QualitySettings& q) {
        quality_ = q;
        cache_.setBlendMipLevels(q.blendMipLevels);
    }
    // The farthest a camera with this far clip draws at the current level (u).
    float drawDistance(float farClip) const;
    const QualitySettings& quality() const { return quality_; }
    const RenderStats& stats() const { return stats_; }
    GpuCache& cache() { return cache_; }

private:
    struct Environment;
    struct DrawItem;
    Environment environment(const std::vector<RenderWorld*>& worlds, RenderSettings* settings, const Vec3& eye,
                            const class Frustum& frustum, float drawDistance, bool shortened);
    ShaderProgram& surface() { return quality_.vertexLighting ? surfaceVertexLit_ : surface_; }
    void drawSky(const Camera& camera, const Environment& env, float aspect);
    void renderShadowMap(const std::vector<RenderWorld*>& worlds, const Environment& env, const Camera& camera,
                         float aspect, Mat4& shadowMatrix);
    void bindSurfaceEnvironment(const Environment& env, const Vec3& eye, const Mat4& viewProj,
                                const Mat4& shadowMatrix);
    void bindMaterial(const Material& m);
    void uploadInstances(const std::vector<DrawItem>& items);
    void drawInstances(const DrawItem& item, std::size_t first, GLsizei count);
    void drawItems(const std::vector<DrawItem>& items, std::size_t first, bool shadows);
    void drawParticles(const std::vector<RenderWorld*>& worlds, const Environment& env, const Camera& camera,
                       const Mat4& viewProj);
    // The halos of the lamps that shine (Halos.cpp), additive, after the particles; `fog` as in the shaders.
    void drawHalos(const std::vector<RenderWorld*>& worlds, const Camera& camera, const Mat4& viewProj,
                   const class Frustum& frustum, const Vec4& fog, const Vec3& fogColor);

    ShaderProgram surface_, surfaceVertexLit_, shadow_, sky_, skyDome_, particle_;
    GpuCache cache_;
    QualitySettings quality_;
    RenderStats stats_;
    std::shared_ptr<Material> defaultMaterial_, defaultSky_;

    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0;
    GLuint emptyVao_ = 0;
    GLuint particleVao_ = 0, particleVbo_ = 0;
    std::vector<float> particleVertices_;
    GLuint instanceVbo_ = 0;
    std::vector<float> instanceData_;
    // Reused between frames, so that a steady frame allocates nothing.
    std::vector<DrawItem> casters_, opaque_, transparent_, all_;
    long frames_ = 0;


};

}  // namespace engine
