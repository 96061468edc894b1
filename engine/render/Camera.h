#pragma once
// engine::Camera — renders the scene from its object's pose, looking along the object's forward axis (+Z).
// Every enabled camera of the active and the persistent scene draws each frame, lowest depth first, into its
// viewport rectangle; a later camera draws over an earlier one.
#include "engine/core/Math.h"
#include "engine/render/RenderWorld.h"

namespace engine {

enum class CameraClearFlags {
    Skybox,      // clear colour and depth, then draw the scene's sky material (the background colour if none)
    SolidColor,  // clear colour to backgroundColor and depth
    DepthOnly,   // keep what earlier cameras drew, clear depth only
    Nothing,     // draw over everything
};

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // unit length
};

class Camera : public RenderComponent {
public:
    float fieldOfView = 60;  // degrees, vertical
    float nearClip = 0.3f;   // u
    float farClip = 1000;    // u
    float depth = 0;         // draw order among cameras, lowest first
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};  // sRGB
    Vec4 viewportRect{0, 0, 1, 1};  // x, y, width, height as fractions of the screen, origin bottom left

    // World to OpenGL eye space. The engine frame is left-handed with +Z forward; OpenGL looks down -Z in a
    // right-handed frame. This is the one place where the frames meet: the Z axis is flipped here.
    static Mat4 viewMatrix(const Vec3& position, const Quat& rotation);
    Mat4 viewMatrix() const;
    // OpenGL clip space; `aspect` = viewport width / height, `farOverride` (u) replaces farClip when > 0.
    Mat4 projectionMatrix(float aspect, float farOverride = 0) const;

    // Pixel rectangle (x, y, width, height; origin bottom left) of the viewport on a screen of w × h pixels.
    glm::ivec4 pixelRect(int screenWidth, int screenHeight) const;
    // World point to screen pixels (origin bottom left) on a w × h screen; z is the distance along the
    // camera's forward axis in u (negative behind the camera).
    Vec3 worldToScreenPoint(const Vec3& world, int screenWidth, int screenHeight) const;
    // Ray from the camera through a screen pixel (origin bottom left).
    Ray screenPointToRay(const Vec2& pixel, int screenWidth, int screenHeight) const;

    // First enabled camera tagged "MainCamera" in the active scene, then the persistent scene; else nullptr.
    static Camera* main();

private:
    void enlist(RenderWorld& world) override { world.cameras.add(*this); }
};

}  // namespace engine
