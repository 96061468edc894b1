/*
 * Draws what one camera sees of a set of scenes with OpenGL, from culling to the last blended
 * pixel. init() must succeed first, beginFrame() then opens each frame, and renderCamera() runs
 * once per camera. It resolves the lighting into an Environment, collects the visible renderers as
 * DrawItems, fills the shadow map, then draws opaque surfaces, sky, transparent surfaces,
 * particles and halos in that order. Sorted items go into one shared instance buffer, and each run
 * of alike neighbours becomes a single instanced draw, so a list must keep its order between
 * upload and drawing. The passes also share GL state: each sets what it needs, and renderCamera()
 * restores what a pass in between has changed.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Shaders.h"
#include "engine/render/SkyModel.h"

namespace engine {
namespace {

Vec3 toLinear(const Color& c) { return linearColor(c); }

// Kinds of the lights in the surface shader's list (the w of u_lightColor).
constexpr float kPointLight = 0, kSpotLight = 1, kDirectionalLight = 2;

// Queue 2499 is still drawn as opaque with depth writes; 2500 goes to the blended pass.
constexpr int kTransparentFrom = 2500;  // render queues from here on blend
// Unit 0 belongs to the material's texture and stays the active unit between calls, because
// bindMaterial() binds without selecting one.
constexpr GLint kShadowUnit = 1;
constexpr GLint kCubeUnit = 2;

}  // namespace

// Lighting of one camera's view, in linear light.
struct Renderer::Environment {
    Vec3 sunDirection{0, -1, 0};  // the way the light travels
    // Already multiplied by the light's intensity; zero when no directional light shines, which
    // also switches the shadow pass off.
    Vec3 sunColor{0};
    bool sunShadows = false;
    Vec3 ambientSky{0}, ambientEquator{0}, ambientGround{0};
    // Mode 0 is no fog; 1, 2 and 3 are the FogMode values plus one, so Linear is 1.
    Vec4 fog{0};  // mode, start, end, density
    Vec3 fogColor{0};
    // Set by environment() to the settings' skybox or the default sky, so the drawing code
    // dereferences it without a test.
    const Material* sky = nullptr;
    SkyColors skyColors;
    Vec3 moonDirection{0, -1, 0};  // a second directional light (the moon), drawn in the sky too
    Vec3 moonColor{0};
    // Entries of the three arrays below are filled only up to this count; the rest hold nothing
    // usable.
    int lightCount = 0;
    // xyz is the position and w the range; all zero for a directional light.
    Vec4 lightPosition[shaders::kMaxLights];
    // rgb is linear colour times intensity, w the kind of light.
    Vec4 lightColor[shaders::kMaxLights];
    // xyz is the way the light points, w the cosine of half the spot angle (0 for directional
    // lights).
    Vec4 lightDirection[shaders::kMaxLights];
};

// One renderer's draw in one pass. The pointers are borrowed and the lists are rebuilt for each
// camera, so an item must not be kept beyond the pass that collected it.
struct Renderer::DrawItem {
    const GpuMesh* mesh;
    const Material* material;
    const MeshRenderer* renderer;  // its cached matrices
    // Depth along the view direction of the bounds' centre, not the straight distance; 0 for
    // shadow casters, which are not ordered by it.
    float distance;  // u from the camera, for ordering
    int queue;
    GLuint firstIndex;  // the stretch of the mesh's indices drawn: all of them, or a level of detail's
    GLsizei indexCount;

    // Two items can share an instanced draw only if they draw the same stretch of the same mesh,
    // so two levels of detail of one mesh count as different shapes.
    bool sameShape(const DrawItem& o) const {
        return mesh == o.mesh && firstIndex == o.firstIndex && indexCount == o.indexCount;
    }
    // Orders by the same three values that sameShape() compares, so sorting with it puts equal
    // shapes next to each other. The order between meshes is that of their addresses and means
    // nothing else.
    bool shapeBefore(const DrawItem& o) const {
        if (mesh != o.mesh) return mesh < o.mesh;
        return firstIndex != o.firstIndex ? firstIndex < o.firstIndex : indexCount < o.indexCount;
    }
};

namespace {

// The stretch of indices `r` draws from `eye` at `lodScale`; an empty one when its level of detail drops it.
void pickShape(MeshRenderer& r, const GpuMesh& gpu, const Vec3& eye, float lodScale, GLuint& first, GLsizei& count,
               bool& simplified) {
    first = 0;
    count = gpu.indexCount;
    simplified = false;
    if (r.lods.empty()) return;
    // The scale divides the distance: at scale 0.5 a mesh 40 u away is looked up as if it were 80
    // u away, so a lower scale simplifies sooner. The floor of 0.01 keeps a zero scale from
    // dividing by zero.
    const MeshLod* lod = r.lodAt(r.worldBounds().distanceTo(eye) / std::max(lodScale, 0.01f));
    if (!lod) return;
    simplified = true;
    // Clamped to the indices the GPU mesh has, so a level never reads past the buffer. With 300
    // indices, a level starting at 240 with 120 indices draws only 60, and one starting at 400
    // draws none.
    first = std::min<GLuint>(lod->firstIndex, GLuint(gpu.indexCount));
    count = std::min<GLsizei>(GLsizei(lod->indexCount), gpu.indexCount - GLsizei(first));
}

}  // namespace

Renderer::Renderer() {
    defaultMaterial_ = std::make_shared<Material>();
    defaultMaterial_->color = {0.8f, 0.8f, 0.8f, 1};
    defaultSky_ = std::make_shared<Material>();
    defaultSky_->shader = ShaderKind::Skybox;
}

// The GL context must still be current here. Names that were never created are 0 and are skipped,
// so a renderer whose init() failed can be destroyed too.
Renderer::~Renderer() {
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
    if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
}

// Builds the programs first and returns false at the first that fails, naming it in `error`,
// before any buffer or vertex array is made.
bool Renderer::init(std::string& error) {
    struct Build {
        ShaderProgram& program;
        const char* vs;
        const char* fs;
        const char* name;
    };
    // These strings must outlive the loop below, since Build holds only pointers into them.
    const std::string surfaceVertex = shaders::surfaceSource(shaders::kSurfaceVertex, false);
    const std::string surfaceFragment = shaders::surfaceSource(shaders::kSurfaceFragment, false);
    const std::string litVertex = shaders::surfaceSource(shaders::kSurfaceVertex, true);
    const std::string litFragment = shaders::surfaceSource(shaders::kSurfaceFragment, true);
    const std::string skyVertex = shaders::skySource(shaders::kSkyVertex);
    const std::string skyFragment = shaders::skySource(shaders::kSkyFragment);
    const std::string domeVertex = shaders::skySource(shaders::kSkyDomeVertex);
    const std::string domeFragment = shaders::skySource(shaders::kSkyDomeFragment);
    for (const Build& b : {Build{surface_, surfaceVertex.c_str(), surfaceFragment.c_str(), "surface"},
                           Build{surfaceVertexLit_, litVertex.c_str(), litFragment.c_str(), "vertex-lit surface"},
                           Build{shadow_, shaders::kShadowVertex, shaders::kShadowFragment, "shadow"},
                           Build{sky_, skyVertex.c_str(), skyFragment.c_str(), "sky"},
                           Build{skyDome_, domeVertex.c_str(), domeFragment.c_str(), "sky dome"},
                           Build{particle_, shaders::kParticleVertex, shaders::kParticleFragment, "particle"}}) {
        std::string why;
        if (!b.program.build(b.vs, b.fs, why)) {
            error = std::string(b.name) + " program: " + why;
            return false;
        }
    }
    glGenBuffers(1, &instanceVbo_);
    for (ShaderProgram* p : {&surface_, &surfaceVertexLit_}) {
        // Sampler uniforms keep their value in the program, so setting them once here is enough;
        // drawing only binds textures to these units.
        p->use();
        p->set("u_texture", 0);
        p->set("u_shadowMap", kShadowUnit);
    }
    sky_.use();
    sky_.set("u_cubeMap", kCubeUnit);
    // The sky is drawn without vertex attributes, but a core context still refuses to draw with no
    // vertex array bound.
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // A particle vertex is position (3 floats), corner (2) and linear colour with alpha (4).
    // drawParticles() writes the same nine floats, so both must change together.
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    // The vertex array remembers the buffer bound at this call, so later refills of particleVbo_
    // need no new attribute setup.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

// Call once per frame before the first renderCamera(), whose counts add up over all cameras of the
// frame.
void Renderer::beginFrame() {
    stats_ = {};
    cache_.nextFrame();
    // Collecting only every 300th frame, about every five seconds at 60 frames per second, spreads
    // its cost.
    if (++frames_ % 300 == 0) cache_.collect();
    // Meshes without colours read this constant for their colour attribute.
    glVertexAttrib4f(3, 1, 1, 1, 1);
}

// Per-instance data: the model matrix (16 floats) and the normal matrix (9 floats) of each renderer.
constexpr GLsizei kInstanceFloats = 25;

// Item i of `items` becomes instance i of the buffer, so callers sort before uploading and do not
// reorder afterwards. Each call replaces the previous contents: the shadow casters must be drawn
// before the camera's own items are uploaded.
void Renderer::uploadInstances(const std::vector<DrawItem>& items) {
    instanceData_.resize(items.size() * kInstanceFloats);
    float* out = instanceData_.data();
    for (const DrawItem& item : items) {
        const float* m = &item.renderer->model()[0][0];
        const float* n = &item.renderer->normalMatrix()[0][0];
        out = std::copy(m, m + 16, out);
        out = std::copy(n, n + 9, out);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Asking for a new store rather than overwriting the old one lets the driver finish draws
    // still reading the previous upload without making this call wait.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(float)), instanceData_.data(),
                 GL_STREAM_DRAW);
}

// Draws `count` instances of a mesh whose per-instance data starts at instance `first` of the upload.
void Renderer::drawInstances(const DrawItem& item, std::size_t first, GLsizei count) {
    const GpuMesh& mesh = *item.mesh;
    glBindVertexArray(mesh.vao);
    // glVertexAttribPointer takes the buffer bound at the time of the call, so this must come
    // before the loops.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // One instance takes 100 bytes. For first = 10 the model matrices start at byte 1000 and the
    // normal matrices, 16 floats later, at 1064.
    const std::size_t base = first * kInstanceFloats * sizeof(float);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + column * 4 * sizeof(float)));
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttribPointer(8 + column, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + (16 + column * 3) * sizeof(float)));
    // The index offset is in bytes: firstIndex 300 starts at byte 1200 of the mesh's index buffer.
    glDrawElementsInstanced(GL_TRIANGLES, item.indexCount, GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(std::size_t(item.firstIndex) * sizeof(GLuint)), count);
}

// Quality can only shorten the camera's view, never lengthen it.
float Renderer::drawDistance(float farClip) const { return std::min(farClip, quality_.drawDistance); }

Renderer::Environment Renderer::environment(const std::vector<RenderWorld*>& worlds, RenderSettings* settings,
                                            const Vec3& eye, const Frustum& frustum, float drawDistance,
                                            bool shortened) {
    const RenderSettings defaults;  // a scene without settings looks like a fresh one
    const RenderSettings& s = settings ? *settings : defaults;
    Environment env;
    float ambientScale = s.ambientIntensity;
    env.ambientSky = toLinear(s.ambientColor) * ambientScale;
    bool flat = s.ambientMode == AmbientMode::Flat;
    // Flat mode fills all three terms with the one colour, so the shader needs no mode of its own.
    env.ambientEquator = flat ? env.ambientSky : toLinear(s.ambientEquatorColor) * ambientScale;
    env.ambientGround = flat ? env.ambientSky : toLinear(s.ambientGroundColor) * ambientScale;
    if (s.fog) env.fog = Vec4(float(int(s.fogMode) + 1), s.fogStart, s.fogEnd, s.fogDensity);
    // Drawing less far than the camera would: linear fog (or, without any, fog from 60 % of the way) ends
    // where the drawing does, so the far edge melts into the sky.
    const bool linear = !s.fog || s.fogMode == FogMode::Linear;
    if (shortened && linear && (!s.fog || s.fogEnd > drawDistance)) {
        // Scales the start by the same factor as the end. Fog from 150 to 900 with a drawing
        // distance of 450 becomes 75 to 450; without fog it would run from 270 to 450.
        float start = s.fog ? s.fogStart * drawDistance / std::max(s.fogEnd, 1e-3f) : drawDistance * 0.6f;
        env.fog = Vec4(1, start, drawDistance, s.fogDensity);
    }
    env.fogColor = toLinear(s.fogColor);
    env.sky = s.skybox && s.skybox->shader == ShaderKind::Skybox ? s.skybox.get() : defaultSky_.get();

    // The main light: the one named by the settings while it shines, else the brightest directional light.
    // Other directional lights (the moon beside the sun) join the list of lights, first.
    Light* sun = s.sun.get();
    if (sun && (!sun->shining() || sun->type != LightType::Directional)) sun = nullptr;
    // Fixed before the lights are walked, so a brighter light cannot displace the sun the settings
    // name. Without a named one, the first of equally bright lights wins.
    const bool named = sun != nullptr;
    struct Candidate {
        Light* light;
        float distance;
    };
    std::vector<Candidate> local;
    std::vector<Light*> directional;
    for (RenderWorld* w : worlds) {
        w->lights.forEach(w->scene(), [&](Light& l) {
            if (!l.shining()) return;
            if (l.type == LightType::Directional) {
                directional.push_back(&l);
                if (!named && (!sun || l.intensity > sun->intensity)) sun = &l;
                return;
            }
            Vec3 p = l.object().position();
            // A point or spot light whose sphere of range misses the view cannot light anything
            // visible, so it takes no place in the limited list.
            if (l.range <= 0 || !frustum.intersectsSphere(p, l.range)) return;
            local.push_back({&l, glm::length(p - eye)});
        });
    }
    if (sun) {
        // Without a sun the defaults stay: a direction straight down and no colour.
        env.sunDirection = glm::normalize(sun->object().forward());
        env.sunColor = toLinear(sun->color) * sun->intensity;
        env.sunShadows = sun->castShadows;
    }
    for (Light* l : directional) {
        // The sun has uniforms of its own; listing it here as well would light surfaces with it
        // twice.
        if (l == sun || env.lightCount == shaders::kMaxLights) continue;
        int i = env.lightCount++;
        Vec3 travel = glm::normalize(l->object().forward());
        env.lightPosition[i] = Vec4(0);
        env.lightColor[i] = Vec4(toLinear(l->color) * l->intensity, kDirectionalLight);
        env.lightDirection[i] = Vec4(travel, 0);
        // The first directional light besides the sun is the one the sky shows as the moon. Local
        // lights are added only after this loop, so index 0 cannot be one of them by mistake.
        if (i == 0) {
            env.moonDirection = travel;
            env.moonColor = toLinear(l->color) * l->intensity;
        }
    }
    // Nearest first, so when the list is full the farthest lights are the ones left out.
    std::sort(local.begin(), local.end(), [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    for (const Candidate& c : local) {
        if (env.lightCount == shaders::kMaxLights) break;
        const Light& l = *c.light;
        int i = env.lightCount++;
        env.lightPosition[i] = Vec4(l.object().position(), l.range);
        env.lightColor[i] = Vec4(toLinear(l.color) * l.intensity, l.type == LightType::Spot ? kSpotLight : kPointLight);
        // The clamp keeps half the angle between 0.5 and 89.5 degrees and so the cosine above
        // zero. A spot angle of 60 gives cos 30, about 0.866.
        float half = std::clamp(l.spotAngle, 1.f, 179.f) * 0.5f * math::kDeg2Rad;
        env.lightDirection[i] = Vec4(glm::normalize(l.object().forward()), std::cos(half));
    }
    // Needs the sun's direction, so the sun must be chosen before this.
    env.skyColors = skyColors(*env.sky, env.sunDirection);
    // Replaces the fog colour set above. A cube map has no single horizon colour, so with one the
    // settings' colour stays.
    if (s.fogColorFromSky && !env.sky->hasCubeMap()) env.fogColor = env.skyColors.horizon;
    return env;
}

void Renderer::drawSky(const Camera& camera, const Environment& env, float aspect) {
    const Material& m = *env.sky;
    // Leaving out the camera's position makes the sky turn with the view but never come nearer.
    // The near and far planes below matter little, as only directions are wanted.
    Mat4 rotationOnly = Camera::viewMatrix(Vec3(0), camera.object().rotation());
    Mat4 proj = glm::perspective(std::clamp(camera.fieldOfView, 0.1f, 179.f) * math::kDeg2Rad, aspect, 0.1f, 10.f);
    const bool cube = m.hasCubeMap();
    // The levels lit per vertex draw the gradient per vertex too: a sky covers most of a software renderer's
    // pixels, and its full per-pixel shader cost it about a sixth of a frame. A cube map stays per pixel.
    const bool dome = quality_.vertexLighting && !cube;
    ShaderProgram& sky = dome ? skyDome_ : sky_;
    sky.use();
    if (dome) {
        sky.set("u_viewProj", proj * rotationOnly);
    } else {
        sky.set("u_inverseViewProj", glm::inverse(proj * rotationOnly));
        sky.set("u_cube", cube ? 1 : 0);
    }
    if (cube) {
        glActiveTexture(GL_TEXTURE0 + kCubeUnit);
        glBindTexture(GL_TEXTURE_CUBE_MAP, cache_.cubeMap(m.cubeFaces));
        // Back to unit 0, or the next bindMaterial() would bind its texture to the cube map's
        // unit.
        glActiveTexture(GL_TEXTURE0);
    }
    sky.set("u_top", env.skyColors.top);
    sky.set("u_horizon", env.skyColors.horizon);
    sky.set("u_bottom", env.skyColors.bottom);
    sky.set("u_glow", env.skyColors.glow);
    sky.set("u_stars", env.skyColors.stars);
    sky.set("u_exponent", std::max(m.skyExponent, 0.01f));
    sky.set("u_sunDirection", env.sunDirection);
    sky.set("u_sunColor", env.sunColor);
    sky.set("u_moonDirection", env.moonDirection);
    sky.set("u_moonColor", env.moonColor);
    sky.set("u_fogOn", env.fog.x > 0 ? 1 : 0);
    sky.set("u_fogColor", env.fogColor);
    // At the far plane, behind everything already drawn: only the uncovered pixels run this shader.
    glEnable(GL_DEPTH_TEST);
    // Cleared depth equals the far plane's depth, so a strict less-than test would reject the sky
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, dome ? shaders::kSkyDomeVertexCount : 3);
    glDepthMask(GL_TRUE);
}

void Renderer::renderShadowMap(const std::vector<RenderWorld*>& worlds, const Environment& env, const Camera& camera,
                               float aspect, Mat4& shadowMatrix) {
    int size = quality_.shadowMapSize;
    // Storage is made on first use and again when the quality level changes the size; otherwise
    // the texture and framebuffer are reused.
    if (shadowSize_ != size) {
        if (!shadowTexture_) glGenTextures(1, &shadowTexture_);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes the shader's lookup return the result of a depth comparison instead of the depth
        // itself; with linear filtering, shadow edges soften.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
        // A framebuffer with only a depth attachment is incomplete in OpenGL 3.3 unless its colour
        // buffers are set to none.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        shadowSize_ = size;
    }
    // A sphere around the near part of the camera's view, seen from the light, snapped to whole texels so
    // that shadow edges do not crawl as the camera moves.
    float reach = std::min(quality_.shadowDistance, camera.farClip);
    float tanHalf = std::tan(std::clamp(camera.fieldOfView, 1.f, 179.f) * 0.5f * math::kDeg2Rad);
    float cornerSpread = reach * tanHalf * std::sqrt(1 + aspect * aspect);
    float centreAlong = reach * 0.5f;
    // The sphere is centred halfway along the reach and passes through the view's far corners.
    // With reach 100, a 90 degree field of view and aspect 1, the corners lie 141.4 off the axis
    // and the radius is 150. It does not change as the camera turns, so neither does the texel
    // size.
    float radius = std::sqrt(centreAlong * centreAlong + cornerSpread * cornerSpread);
    Vec3 centre = camera.object().position() + camera.object().forward() * centreAlong;
    // Within about eight degrees of vertical, the usual up vector is nearly parallel to the light
    // and gives no stable rotation, so forward replaces it.
    Quat lightRotation = math::lookRotation(env.sunDirection, std::abs(env.sunDirection.y) > 0.99f ? math::kForward : math::kUp);
    // Placed at the world's origin instead of following the camera: the texel grid then stays
    // fixed in the world while the light's direction does, which the snapping below relies on.
    Mat4 lightView = Camera::viewMatrix(Vec3(0), lightRotation);
    float texel = 2 * radius / float(size);
    Vec4 c = lightView * Vec4(centre, 1);
    // With radius 150 and a map of 1024, a texel is about 0.293 u, and a centre at x = 10 snaps to
    // about 9.96.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const float behind = 300;  // u: casters this far towards the light still throw shadows into the view
    // The light looks down its negative Z, so the centre lies at depth -c.z. For depth 0 and
    // radius 150 the planes are at -450 and 150; an orthographic projection allows a negative near
    // plane.
    Mat4 proj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -c.z - radius - behind,
                           -c.z + radius);
    Mat4 lightViewProj = proj * lightView;
    const Vec3 eye = camera.object().position();
    shadowMatrix = lightViewProj;
    Frustum lightFrustum(lightViewProj);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    // glClear obeys the scissor test and the depth mask, so both are set first; a scissor left on
    // would clear only part of the map.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both sides cast, so open or single-sided meshes throw shadows whichever way they face the
    // light.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the light, more on steep slopes, so that lit surfaces do
    // not shadow themselves in stripes.
    glPolygonOffset(1.5f, 3.f);
    std::vector<DrawItem>& casters = casters_;
    casters.clear();
    for (RenderWorld* w : worlds) {
        // Walks the renderers again instead of reusing the camera's lists, since an object outside
        // the view can still throw its shadow into it.
        w->renderers.forEach(w->scene(), [&](MeshRenderer& r) {
            if (!r.castShadows) return;
            Mesh* mesh = r.mesh();
            const Material* m = r.material();
            // Without a material a mesh still casts; transparent and sky materials do not.
            if (!mesh || (m && (m->shader == ShaderKind::Transparent || m->shader == ShaderKind::Skybox))) return;
            if (!lightFrustum.intersects(r.worldBounds())) return;
            const GpuMesh* gpu = cache_.mesh(*mesh);
            if (!gpu) return;
            DrawItem item{gpu, m, &r, 0, 0, 0, 0};
            bool simplified = false;
            // Measured from the camera, not the light, so a shadow comes from the same level of
            // detail as the mesh on screen.
            pickShape(r, *gpu, eye, quality_.lodDistanceScale, item.firstIndex, item.indexCount, simplified);
            if (item.indexCount > 0) casters.push_back(item);
        });
    }
    // Only depth is written, so material plays no part: casters of shapes A, B, A, A, B sort into
    // two draws.
    std::sort(casters.begin(), casters.end(), [](const DrawItem& a, const DrawItem& b) { return a.shapeBefore(b); });
    shadow_.use();
    shadow_.set("u_lightViewProj", lightViewProj);
    uploadInstances(casters);
    for (std::size_t i = 0; i < casters.size();) {
        std::size_t end = i + 1;
        while (end < casters.size() && casters[end].sameShape(casters[i])) ++end;
        drawInstances(casters[i], i, GLsizei(end - i));
        ++stats_.shadowDrawCalls;
        i = end;
    }
    // Left on, the offset would shift the depths of the surfaces drawn next.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::bindSurfaceEnvironment(const Environment& env, const Vec3& eye, const Mat4& viewProj,
                                      const Mat4& shadowMatrix) {
    // The local name hides the member surface_, so everything below reaches the program that
    // surface() picks.
    ShaderProgram& surface_ = surface();
    surface_.use();
    surface_.set("u_viewProj", viewProj);
    surface_.set("u_shadowMatrix", shadowMatrix);
    surface_.set("u_sunDirection", env.sunDirection);
    surface_.set("u_sunColor", env.sunColor);
    surface_.set("u_ambientSky", env.ambientSky);
    surface_.set("u_ambientEquator", env.ambientEquator);
    surface_.set("u_ambientGround", env.ambientGround);
    surface_.set("u_cameraPosition", eye);
    surface_.set("u_fog", env.fog);
    surface_.set("u_fogColor", env.fogColor);
    surface_.set("u_lightCount", env.lightCount);
    if (env.lightCount > 0) {
        glUniform4fv(surface_.location("u_lightPosition[0]"), env.lightCount, &env.lightPosition[0][0]);
        glUniform4fv(surface_.location("u_lightColor[0]"), env.lightCount, &env.lightColor[0][0]);
        glUniform4fv(surface_.location("u_lightDirection[0]"), env.lightCount, &env.lightDirection[0][0]);
    }
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);
    // The size of one texel in the map's 0 to 1 coordinates, 1/1024 for a map of 1024; 0 while no
    // map has been made.
    surface_.set("u_shadowTexel", shadowSize_ > 0 ? 1.f / float(shadowSize_) : 0.f);
}

// Expects the surface program in use and texture unit 0 active.
void Renderer::bindMaterial(const Material& m) {
    ShaderProgram& surface_ = surface();
    Vec3 base = toLinear(m.color);
    // Alpha is a coverage, not a colour, so it is passed on without conversion.
    surface_.set("u_color", Vec4(base, m.color.a));
    Vec3 emission = m.emissionEnabled() ? toLinear(m.emissionColor) * m.emissionIntensity : Vec3(0);
    surface_.set("u_emission", emission);
    surface_.set("u_lit", m.shader == ShaderKind::Unlit ? 0 : 1);
    surface_.set("u_uvTransform", Vec4(m.textureScale, m.textureOffset));
    const Texture* texture = m.texture.get();
    surface_.set("u_textured", texture && texture->width() > 0 && texture->height() > 0 ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, cache_.texture(texture));
}

// Draws a sorted run of items whose instances start at `first` in the upload, one instanced draw for each
// stretch that shares mesh, material and shadow receiving.
void Renderer::drawItems(const std::vector<DrawItem>& items, std::size_t first, bool shadows) {
    // Starts as nothing bound, so each call sets its first material and shadow flag afresh,
    // whatever was drawn in between.
    const Material* bound = nullptr;
    int receiving = -1;
    for (std::size_t i = 0; i < items.size();) {
        const DrawItem& item = items[i];
        if (item.material != bound) {
            bindMaterial(*item.material);
            bound = item.material;
        }
        int receives = shadows && item.renderer->receiveShadows ? 1 : 0;
        if (receives != receiving) {
            surface().set("u_shadows", receives);
            receiving = receives;
        }
        // Only neighbours are joined, so the list's order is kept. That matters for blending:
        // instances of one draw are blended in order, just like separate draws.
        std::size_t end = i + 1;
        while (end < items.size() && items[end].sameShape(item) && items[end].material == item.material &&
               items[end].renderer->receiveShadows == item.renderer->receiveShadows)
            ++end;
        drawInstances(item, first + i, GLsizei(end - i));
        ++stats_.drawCalls;
        // 36 indices drawn as 10 instances count as 120 triangles.
        stats_.triangles += item.indexCount / 3 * int(end - i);
        i = end;
    }
}

// Draws each system as camera-facing squares with one upload and one draw. Blending on and depth
// writes off are the caller's to set; only the blend function is chosen here.
void Renderer::drawParticles(const std::vector<RenderWorld*>& worlds, const Environment& env, const Camera& camera,
                             const Mat4& viewProj) {
    Vec3 right = camera.object().right(), up = camera.object().up();
    for (RenderWorld* w : worlds) {
        w->particles.forEach(w->scene(), [&](ParticleSystem& ps) {
            if (ps.particleCount() == 0) return;
            particleVertices_.clear();
            for (const ParticleSystem::Particle& p : ps.particles()) {
                float half = ps.sizeOf(p) * 0.5f;
                Color c = ps.colorOf(p);
                Vec3 lin = toLinear(c);
                const Vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
                for (const Vec2& k : corners) {
                    // The camera's right and up span the square, so it faces the viewer from any
                    // angle. Two triangles give 6 vertices or 54 floats a particle: 100 particles
                    // make 5400 floats, 600 vertices.
                    Vec3 pos = p.position + (right * k.x + up * k.y) * half;
                    particleVertices_.insert(particleVertices_.end(),
                                             {pos.x, pos.y, pos.z, k.x, k.y, lin.x, lin.y, lin.z, c.a});
                }
            }
            particle_.use();
            particle_.set("u_viewProj", viewProj);
            particle_.set("u_cameraPosition", camera.object().position());
            particle_.set("u_fog", env.fog);
            particle_.set("u_fogColor", env.fogColor);
            particle_.set("u_additive", ps.additive ? 1 : 0);
            // Additive particles add their light to what is behind; the others cover it according
            // to their alpha.
            glBlendFunc(GL_SRC_ALPHA, ps.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            glBindVertexArray(particleVao_);
            glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleVertices_.size() * sizeof(float)),
                         particleVertices_.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(particleVertices_.size() / 9));
            stats_.particles += int(ps.particleCount());
        });
    }
}

void Renderer::renderCamera(Camera& camera, const std::vector<RenderWorld*>& worlds, RenderSettings* settings,
                            GLuint target, int width, int height) {
    ++stats_.cameras;
    glm::ivec4 rect = camera.pixelRect(width, height);
    // A camera without any pixels has been counted but draws nothing; going on would divide by a
    // zero height.
    if (rect.z <= 0 || rect.w <= 0) return;
    float aspect = float(rect.z) / float(rect.w);
    // Kept beyond the near plane so the projection stays valid: a drawing distance of 0.5 with a
    // near plane at 1 gives 2.
    const float farPlane = std::max(drawDistance(camera.farClip), camera.nearClip * 2);
    const bool shortened = farPlane < camera.farClip;
    Mat4 view = camera.viewMatrix();
    Mat4 viewProj = camera.projectionMatrix(aspect, farPlane) * view;
    Frustum frustum(viewProj);
    Vec3 eye = camera.object().position();
    Vec3 forward = camera.object().forward();
    Environment env = environment(worlds, settings, eye, frustum, farPlane, shortened);

    // Collect what the camera sees before touching GL state, so the shadow pass can follow.
    std::vector<DrawItem>& opaque = opaque_;
    std::vector<DrawItem>& transparent = transparent_;
    opaque.clear();
    transparent.clear();
    for (RenderWorld* w : worlds) {
        w->renderers.forEach(w->scene(), [&](MeshRenderer& r) {
            Mesh* mesh = r.mesh();
            if (!mesh) return;
            const Bounds& b = r.worldBounds();
            if (!frustum.intersects(b)) {
                ++stats_.culledRenderers;
                return;
            }
            // Counts what passed the frustum test, including renderers that are skipped further
            // down.
            ++stats_.visibleRenderers;
            const GpuMesh* gpu = cache_.mesh(*mesh);
            if (!gpu) return;
            const Material* m = r.material() ? r.material() : defaultMaterial_.get();
            if (m->shader == ShaderKind::Skybox) return;
            DrawItem item{gpu, m, &r, glm::dot(b.center() - eye, forward), m->effectiveRenderQueue(), 0, 0};
            bool simplified = false;
            pickShape(r, *gpu, eye, quality_.lodDistanceScale, item.firstIndex, item.indexCount, simplified);
            // Counted before the test for an empty stretch, so a renderer dropped by its level of
            // detail is included.
            stats_.simplifiedRenderers += simplified;
            if (item.indexCount == 0) return;
            (item.queue >= kTransparentFrom ? transparent : opaque).push_back(item);
        });
    }

    Mat4 shadowMatrix(1);
    // A black sun would darken nothing, so the whole pass is saved. Without shadows the matrix
    // stays the identity and drawItems() turns receiving off.
    bool shadows = quality_.shadowMapSize > 0 && env.sunShadows && glm::length(env.sunColor) > 0;
    if (shadows) renderShadowMap(worlds, env, camera, aspect, shadowMatrix);

    // The shadow pass leaves its own framebuffer and viewport set, so both are set here, after it.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(rect.x, rect.y, rect.z, rect.w);
    // glClear ignores the viewport but obeys the scissor, which keeps a camera on part of the
    // target from wiping the rest.
    glScissor(rect.x, rect.y, rect.z, rect.w);
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // Clearing obeys the write masks too, so they are opened first.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;  // the sky follows the opaque surfaces
        case CameraClearFlags::SolidColor:
            glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b,
                         camera.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the colours already in the target, so this camera draws on top of them.
        case CameraClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Engine triangles wind clockwise seen from the front in the left-handed frame; the Z flip of the view
    // matrix keeps them clockwise in OpenGL's frame.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    bindSurfaceEnvironment(env, eye, viewProj, shadowMatrix);

    // Opaque: grouped by material and mesh for instancing, each group front to back so that hidden fragments
    // fail the depth test early. Transparent: back to front.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.material != b.material) return a.material < b.material;
        if (!a.sameShape(b)) return a.shapeBefore(b);
        return a.distance < b.distance;
    });
    // The queue outranks distance: queue 3000 at 5 u is drawn before queue 3100 at 50 u.
    std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.distance > b.distance;
    });
    std::vector<DrawItem>& all = all_;
    // One upload serves both passes: with 120 opaque items, the transparent ones start at instance
    // 120, the offset passed to the second drawItems().
    all.assign(opaque.begin(), opaque.end());
    all.insert(all.end(), transparent.begin(), transparent.end());
    uploadInstances(all);
    drawItems(opaque, 0, shadows);
    // The sky at the far plane fills only what no opaque surface covered, which a software renderer feels.
    if (camera.clearFlags == CameraClearFlags::Skybox) {
        drawSky(camera, env, aspect);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // drawSky() left its own program in use, and drawItems() draws with whichever program is
        // current.
        surface().use();
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still hidden by opaque ones but write no depth, so they cannot cut
    // out others drawn after them. With culling off, their back faces show as well.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    drawItems(transparent, opaque.size(), shadows);
    drawParticles(worlds, env, camera, viewProj);
    drawHalos(worlds, camera, viewProj, frustum, env.fog, env.fogColor);

    // Depth writes go back on because a later depth clear would do nothing without them; the
    // scissor goes off so that later drawing is not confined to this camera's rectangle.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // With no vertex array bound, a later index buffer binding cannot alter a mesh's own.
    glBindVertexArray(0);
}

}  // namespace engine
