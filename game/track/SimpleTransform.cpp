/*
 * Builds, repairs, combines and inverts poses without scale. Transforming a point and composing
 * two poses follow one rule, rotate first and then add the position; Inverse and
 * InverseTransformPoint undo the two steps in the opposite order. AboutFace and Scale change the
 * pose in place and can be chained, while AboutFaced and Scaled run them on a copy.
 */
#include "game/track/SimpleTransform.h"

#include <cmath>

#include "engine/core/Object.h"

namespace Oxbrin::Track {

using engine::Quat;
using engine::Vec3;

namespace {
bool isZero(const Quat& q) { return q.x == 0 && q.y == 0 && q.z == 0 && q.w == 0; }
bool isFinite(float v) { return std::isfinite(v); }
}  // namespace

const SimpleTransform SimpleTransform::identity{};

// A quaternion that is not all zero is stored as given; normalizing is left to MakeValid.
SimpleTransform::SimpleTransform(const Vec3& p, const Quat& q) : position(p), rotation(isZero(q) ? engine::math::identity() : q) {}

SimpleTransform SimpleTransform::Of(const engine::Object& object) { return {object.position(), object.rotation()}; }

SimpleTransform& SimpleTransform::MakeValid() {
    if (isZero(rotation)) rotation = engine::math::identity();
    for (int i = 0; i < 3; ++i)
        if (!isFinite(position[i])) position[i] = 0;
    // Has to come before the normalize, which would spread a single NaN to all four components.
    if (std::isnan(rotation.x) || std::isnan(rotation.y) || std::isnan(rotation.z) || std::isnan(rotation.w))
        rotation = engine::math::identity();
    rotation = glm::normalize(rotation);
    return *this;
}

void SimpleTransform::ApplyTo(engine::Object& target) const {
    target.setRotation(rotation);
    target.setPosition(position);
}

SimpleTransform& SimpleTransform::SetIdentity() {
    *this = identity;
    return *this;
}

SimpleTransform& SimpleTransform::AboutFace() {
    // Multiplying on the right makes the turn local: forward and right are negated, up stays.
    rotation = rotation * Quat(0, 0, 1, 0);  // 180 degrees about +Y
    return *this;
}

SimpleTransform SimpleTransform::AboutFaced() const { return Clone().AboutFace(); }

SimpleTransform& SimpleTransform::Scale(const Vec3& s) {
    position *= s;
    return *this;
}

SimpleTransform SimpleTransform::Scaled(const Vec3& s) const { return Clone().Scale(s); }

SimpleTransform SimpleTransform::Lerp(const SimpleTransform& a, const SimpleTransform& b, float p) {
    return {engine::math::lerp(a.position, b.position, p), engine::math::slerp(a.rotation, b.rotation, p)};
}

SimpleTransform SimpleTransform::Inverse() const {
    // From w = r * v + p follows v = inv * w + inv * -p, which is the pose returned. An unrotated
    // pose at (0, 0, 5) has its inverse at (0, 0, -5).
    Quat inv = glm::inverse(rotation);
    return {inv * -position, inv};
}

Vec3 SimpleTransform::InverseTransformPoint(const Vec3& p) const { return glm::inverse(rotation) * (p - position); }

std::string SimpleTransform::ToString() const {
    std::string text = "(";
    text.append(engine::math::toString(position)).append(", ").append(engine::math::toString(rotation)).append(")");
    return text;
}

bool SimpleTransform::operator==(const SimpleTransform& o) const {
    // The squared distance is compared with the square of 1e-5, which saves a root. For unit
    // rotations the 0.999999 limit allows about 0.16 degrees.
    Vec3 d = position - o.position;
    return glm::dot(d, d) < 1e-10f && std::fabs(engine::math::dot(rotation, o.rotation)) > 0.999999f;
}

Vec3 operator*(const SimpleTransform& pose, const Vec3& v) { return pose.rotation * v + pose.position; }

// b is read in a's frame, so the order matters: a at (1, 0, 0) turned half about +Y and b at (0,
// 0, 2) give the position (1, 0, -2).
SimpleTransform operator*(const SimpleTransform& a, const SimpleTransform& b) {
    return {a.position + a.rotation * b.position, a.rotation * b.rotation};
}

SimpleTransform operator*(const engine::Object& a, const SimpleTransform& b) { return SimpleTransform::Of(a) * b; }

SimpleTransform operator*(const SimpleTransform& a, const engine::Object& b) { return a * SimpleTransform::Of(b); }

}  // namespace Oxbrin::Track
