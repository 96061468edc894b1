/*
 * Builds view and projection matrices from a camera's pose and lens fields, and uses them to
 * convert between world points and screen pixels. Both conversions start from pixelRect, so their
 * aspect ratio is that of the camera's own rectangle rather than of the whole screen. Out-of-range
 * fields are clamped where they are used and the stored values stay as they were set.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Runtime.h"

namespace engine {

Mat4 Camera::viewMatrix(const Vec3& position, const Quat& rotation) {
    // The conjugate equals the inverse only for a unit quaternion, so rotation must be normalized.
    Mat4 worldToCamera = glm::mat4_cast(glm::conjugate(rotation)) * glm::translate(Mat4(1), -position);
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * worldToCamera;
}

Mat4 Camera::viewMatrix() const { return viewMatrix(object().position(), object().rotation()); }

Mat4 Camera::projectionMatrix(float aspect, float farOverride) const {
    float farPlane = farOverride > 0 ? farOverride : farClip;
    float nearPlane = std::max(nearClip, 0.001f);
    // Far must stay beyond near, because the projection divides by their difference.
    farPlane = std::max(farPlane, nearPlane * 1.001f);
    float fov = std::clamp(fieldOfView, 0.1f, 179.f);
    return glm::perspective(fov * math::kDeg2Rad, std::max(aspect, 1e-4f), nearPlane, farPlane);
}

glm::ivec4 Camera::pixelRect(int screenWidth, int screenHeight) const {
    float x0 = std::clamp(viewportRect.x, 0.f, 1.f), y0 = std::clamp(viewportRect.y, 0.f, 1.f);
    float x1 = std::clamp(viewportRect.x + viewportRect.z, 0.f, 1.f);
    float y1 = std::clamp(viewportRect.y + viewportRect.w, 0.f, 1.f);
    int px = int(x0 * float(screenWidth) + 0.5f), py = int(y0 * float(screenHeight) + 0.5f);
    // Sizes are differences of rounded edges, so adjoining viewports leave no gap: on 101 pixels,
    // halves give 0..51 and 51..101, widths 51 and 50.
    int pw = int(x1 * float(screenWidth) + 0.5f) - px, ph = int(y1 * float(screenHeight) + 0.5f) - py;
    return {px, py, std::max(pw, 0), std::max(ph, 0)};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world, int screenWidth, int screenHeight) const {
    glm::ivec4 r = pixelRect(screenWidth, screenHeight);
    float aspect = r.w > 0 ? float(r.z) / float(r.w) : 1.f;
    Vec4 eye = viewMatrix() * Vec4(world, 1);
    Vec4 clip = projectionMatrix(aspect) * eye;
    // Avoids dividing by zero in the camera's plane. Behind the camera w is negative and x and y
    // come out mirrored, so check the returned z first.
    float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    Vec2 ndc(clip.x / w, clip.y / w);
    return {float(r.x) + (ndc.x * 0.5f + 0.5f) * float(r.z), float(r.y) + (ndc.y * 0.5f + 0.5f) * float(r.w), -eye.z};
}

Ray Camera::screenPointToRay(const Vec2& pixel, int screenWidth, int screenHeight) const {
    glm::ivec4 r = pixelRect(screenWidth, screenHeight);
    float aspect = r.w > 0 ? float(r.z) / float(r.w) : 1.f;
    Vec2 ndc((pixel.x - float(r.x)) / std::max(float(r.z), 1.f) * 2 - 1,
             (pixel.y - float(r.y)) / std::max(float(r.w), 1.f) * 2 - 1);
    Mat4 inv = glm::inverse(projectionMatrix(aspect) * viewMatrix());
    // Unprojects the pixel at both ends of the depth range, so the ray starts on the near plane,
    // not at the camera's position.
    Vec4 nearPoint = inv * Vec4(ndc, -1, 1), farPoint = inv * Vec4(ndc, 1, 1);
    Vec3 a = Vec3(nearPoint) / nearPoint.w, b = Vec3(farPoint) / farPoint.w;
    return {a, glm::normalize(b - a)};
}

Camera* Camera::main() {
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return nullptr;
    for (Scene* scene : {&rt->activeScene(), &rt->persistentScene()}) {
        RenderWorld* world = scene->findSystem<RenderWorld>();
        if (!world) continue;
        for (const Ref<Camera>& ref : world->cameras.items()) {
            Camera* c = ref.get();
            if (c && &c->scene() == scene && c->isActiveAndEnabled() && c->object().compareTag("MainCamera")) return c;
        }
    }
    return nullptr;
}

}  // namespace engine
