#pragma once
// A pose without scale: a world or local position and a unit rotation. Poses are plain values; copies are
// independent. An absent pose is written std::optional<SimpleTransform> (nullopt compares equal only to
// nullopt, as the pose's own equality requires).
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace Oxbrin::Track {

class SimpleTransform {
public:
    engine::Vec3 position{0};                              // u
    engine::Quat rotation{1, 0, 0, 0};                     // unit quaternion

    // Origin, identity rotation.
    static const SimpleTransform identity;

    SimpleTransform() = default;
    // An all-zero quaternion (as a blank record gives) is read as the identity.
    SimpleTransform(const engine::Vec3& position, const engine::Quat& rotation);
    // The world pose of a scene object (its scale is not part of a pose).
    static SimpleTransform Of(const engine::Object& object);

    engine::Vec3 forward() const { return rotation * engine::math::kForward; }
    engine::Vec3 backward() const { return rotation * engine::math::kBack; }
    engine::Vec3 up() const { return rotation * engine::math::kUp; }
    engine::Vec3 down() const { return rotation * engine::math::kDown; }
    engine::Vec3 right() const { return rotation * engine::math::kRight; }
    engine::Vec3 left() const { return rotation * engine::math::kLeft; }

    SimpleTransform Clone() const { return *this; }
    // Repairs a pose read from content: zero or NaN rotation, NaN or infinite position components.
    SimpleTransform& MakeValid();
    // Sets the object's world rotation, then its world position.
    void ApplyTo(engine::Object& target) const;
    SimpleTransform& SetIdentity();
    // Half turn about the pose's own up axis.
    SimpleTransform& AboutFace();
    SimpleTransform AboutFaced() const;
    // Multiplies the position component-wise; the rotation is kept.
    SimpleTransform& Scale(const engine::Vec3& s);
    SimpleTransform Scaled(const engine::Vec3& s) const;
    // Positions interpolated linearly, rotations spherically; p is clamped to [0, 1].
    static SimpleTransform Lerp(const SimpleTransform& a, const SimpleTransform& b, float p);
    // The pose's inverse: inverse() * (*this) is the identity.
    SimpleTransform Inverse() const;
    // A world point into this pose's frame (no scale).
    engine::Vec3 InverseTransformPoint(const engine::Vec3& p) const;

    // "(position, rotation)" in the log's number format.
    std::string ToString() const;

    // Positions closer than 1e-5 u and rotations whose 4-component dot product exceeds 0.999999 in size (q and
    // -q are the same rotation, as two half turns show).
    bool operator==(const SimpleTransform& other) const;
};

// Point transform: rotation * v + position.
engine::Vec3 operator*(const SimpleTransform& pose, const engine::Vec3& v);
// Composition: rotation r1 * r2, position p1 + r1 * p2. A scene object contributes its world pose.
SimpleTransform operator*(const SimpleTransform& a, const SimpleTransform& b);
SimpleTransform operator*(const engine::Object& a, const SimpleTransform& b);
SimpleTransform operator*(const SimpleTransform& a, const engine::Object& b);

}  // namespace Oxbrin::Track
