// The halos of the lamps: for every light that shines and has a haloSize, two camera-facing additive quads at
// the lamp — a small bright core and a wide soft glow — drawn with the particles' program after everything
// else, tested against the depth buffer so that walls hide them, and fading into the fog.
#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SkyModel.h"

namespace engine {

void Renderer::drawHalos(const std::vector<RenderWorld*>& worlds, const Camera& camera, const Mat4& viewProj,
                         const Frustum& frustum, const Vec4& fog, const Vec3& fogColor) {
    const Vec3 eye = camera.object().position(), right = camera.object().right(), up = camera.object().up();
    particleVertices_.clear();
    int count = 0;
    auto quad = [&](const Vec3& centre, float half, const Vec3& colour, float alpha) {
        const Vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
        for (const Vec2& k : corners) {
            Vec3 p = centre + (right * k.x + up * k.y) * half;
            particleVertices_.insert(particleVertices_.end(), {p.x, p.y, p.z, k.x, k.y, colour.x, colour.y, colour.z, alpha});
        }
    };
    for (RenderWorld* w : worlds) {
        w->lights.forEach(w->scene(), [&](Light& l) {
            if (l.haloSize <= 0 || l.type == LightType::Directional || !l.shining()) return;
            Vec3 at = l.object().position();
            if (!frustum.intersectsSphere(at, l.haloSize)) return;
            // Towards the camera, so that the lamp's own housing does not cut the halo in half.
            Vec3 toEye = eye - at;
            float distance = glm::length(toEye);
            if (distance > 1e-3f) at += toEye / distance * std::min(l.haloSize * 0.5f, distance * 0.5f);
            Vec3 colour = linearColor(l.color) * std::min(l.intensity, 2.f);
            quad(at, l.haloSize * 0.5f, colour, 0.35f);
            quad(at, l.haloSize * 0.12f, colour, 1.f);
            ++count;
        });
    }
    if (count == 0) return;
    particle_.use();
    particle_.set("u_viewProj", viewProj);
    particle_.set("u_cameraPosition", eye);
    particle_.set("u_fog", fog);
    particle_.set("u_fogColor", fogColor);
    particle_.set("u_additive", 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleVertices_.size() * sizeof(float)), particleVertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(particleVertices_.size() / 9));
    stats_.halos += count;
}

}  // namespace engine
