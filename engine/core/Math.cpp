/*
 * Builds, interpolates and takes apart rotations, with small vector, matrix and text helpers
 * beside them. Euler composition and the look rotation fallback go through angleAxis, and the roll
 * functions read their value from eulerAngles, so the axis order must stay the same in both
 * directions. The functions keep no state, and degenerate input is caught by small thresholds
 * before a division.
 */
#include "engine/core/Math.h"

#include <cmath>
#include <cstdio>

namespace engine::math {

Quat angleAxis(float degrees, const Vec3& axis) {
    float len = glm::length(axis);
    if (len < 1e-12f) return identity();
    Vec3 n = axis / len;
    // A quaternion holds half the angle: 90 degrees about +Y gives w and y of about 0.707.
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return Quat(std::cos(half), n.x * s, n.y * s, n.z * s);
}

Quat euler(float x, float y, float z) {
    return angleAxis(y, kUp) * angleAxis(x, kRight) * angleAxis(z, kForward);
}

namespace {
float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which must become 0 to
    // stay in range.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Vec3 eulerAngles(const Quat& qIn) {
    // R = Ry * Rx * Rz; read the angles back from the rotation matrix (column-major, m[col][row]).
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // Row 1, column 2 of R is -sin(x).
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin would return NaN.
    sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999999f) {
        // Both arguments carry the same factor cos(x), which is positive here and so cancels in
        // atan2.
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the whole yaw/roll into y.
        y = std::atan2(-m[0][2], m[0][0]);
        // Only one combination of yaw and roll is defined here: euler(90, 30, 10) reads back as
        // about (90, 20, 0), the same rotation.
        z = 0;
    }
    return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    float flen = glm::length(forward);
    if (flen < 1e-12f) return identity();
    Vec3 f = forward / flen;
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Up is parallel to forward: rotate the plain forward onto f the short way.
        Vec3 axis = glm::cross(kForward, f);
        // Here forward lies along the Z axis, so the cross product gives no axis; for the backward
        // case a half turn about up serves.
        if (glm::dot(axis, axis) < 1e-12f) return f.z >= 0 ? identity() : angleAxis(180, kUp);
        float a = std::acos(glm::clamp(f.z, -1.0f, 1.0f)) * kRad2Deg;
        return angleAxis(a, axis);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quat slerpUnclamped(const Quat& a, const Quat& bIn, float t) {
    Quat b = bIn;
    float d = dot(a, b);
    // b and -b are the same rotation; flipping the sign picks the shorter arc.
    if (d < 0) {
        b = -b;
        d = -d;
    }
    // Close to parallel, sin(theta) nears zero and the division below loses precision, so a
    // normalised linear blend stands in.
    if (d > 0.9995f) return glm::normalize(a + (b - a) * t);
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return glm::normalize(a * wa + b * wb);
}

Quat slerp(const Quat& a, const Quat& b, float t) { return slerpUnclamped(a, b, clamp01(t)); }

float angle(const Quat& a, const Quat& b) {
    float d = std::fabs(dot(glm::normalize(a), glm::normalize(b)));
    if (d > 1) d = 1;
    return 2.0f * std::acos(d) * kRad2Deg;
}

float roll(const Quat& q) { return eulerAngles(q).z; }

float signedRoll(const Quat& q) {
    // A roll of 350 becomes -10, while 180 stays 180.
    float r = roll(q);
    return r > 180 ? r - 360 : r;
}

float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }

Vec3 project(const Vec3& v, const Vec3& onto) {
    float d = glm::dot(onto, onto);
    if (d < 1e-20f) return Vec3(0);
    return onto * (glm::dot(v, onto) / d);
}

Mat4 trs(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(rotation);
    // Scaling the columns of the rotation makes scale act before rotation on a transformed point.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1);
    return m;
}

std::string toString(const Vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

std::string toString(const Quat& q) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "(%.5f, %.5f, %.5f, %.5f)", q.x, q.y, q.z, q.w);
    return buf;
}

}  // namespace engine::math
