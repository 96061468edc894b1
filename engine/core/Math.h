#pragma once
// Vectors, quaternions and the engine's rotation conventions.
//
// World frame: left-handed, +X right, +Y up, +Z forward; angles in degrees. Quaternion products and
// vector rotation are the plain Hamilton formulas (a positive turn about +Y carries +Z towards +X), so the
// numbers match the conventions the game data was authored in. Only the renderer converts to OpenGL's frame.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // note glm's constructor order: Quat(w, x, y, z)
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

namespace math {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kBack{0, 0, -1};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kDown{0, -1, 0};
inline const Vec3 kRight{1, 0, 0};
inline const Vec3 kLeft{-1, 0, 0};

inline Quat identity() { return Quat(1, 0, 0, 0); }

// Rotation by `degrees` about `axis` (need not be normalised; a zero axis gives the identity).
Quat angleAxis(float degrees, const Vec3& axis);

// Euler angles in degrees, applied Z first, then X, then Y: euler(x, y, z) = Ry * Rx * Rz.
Quat euler(float x, float y, float z);
inline Quat euler(const Vec3& e) { return euler(e.x, e.y, e.z); }
// Inverse of euler(): each component in [0, 360).
Vec3 eulerAngles(const Quat& q);

// Rotation whose forward axis points along `forward` and whose up axis lies in the plane of forward and `up`,
// on up's side. A zero forward gives the identity; an up parallel to forward picks a stable fallback.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);

// Spherical interpolation; `slerp` clamps t to [0, 1], `slerpUnclamped` does not. Takes the short way.
Quat slerp(const Quat& a, const Quat& b, float t);
Quat slerpUnclamped(const Quat& a, const Quat& b, float t);

// Angle in degrees between two rotations, in [0, 180].
float angle(const Quat& a, const Quat& b);

// Z component of eulerAngles(q) in [0, 360); the signed roll maps values above 180 to value - 360.
float roll(const Quat& q);
float signedRoll(const Quat& q);

// Four-component dot product of two quaternions.
inline float dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

inline Vec3 rotate(const Quat& q, const Vec3& v) { return q * v; }

// Linear interpolation with t clamped to [0, 1].
float lerp(float a, float b, float t);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
inline float clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }

// Vector projected onto `onto` (zero when onto is zero).
Vec3 project(const Vec3& v, const Vec3& onto);

// Translation * rotation * scale.
Mat4 trs(const Vec3& position, const Quat& rotation, const Vec3& scale);

// "(x, y, z)" with two decimals, and "(x, y, z, w)" for rotations: the text form used in logs.
std::string toString(const Vec3& v);
std::string toString(const Quat& q);

}  // namespace math
}  // namespace engine
