#pragma once
// Small pieces the follow cameras share: the space an offset is given in, how a camera takes its place beside
// a target and turns to it, and per-frame smoothing factors that do not depend on the frame rate.
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

enum class Space {
    World = 0,  // added to the target's position as it is
    Self = 1,   // in the target's local axes (its position, rotation and scale)
};

namespace camera_math {

// Where a camera stands for `offset` from `target`.
inline engine::Vec3 offsetPoint(const engine::Object& target, const engine::Vec3& offset, Space space) {
    return space == Space::Self ? target.transformPoint(offset) : target.position() + offset;
}

// Looks at the target, or copies its rotation when `lookAt` is false.
inline void face(engine::Object& camera, const engine::Object& target, bool lookAt) {
    if (lookAt) camera.lookAt(target.position());
    else camera.setRotation(target.rotation());
}

// The content's smoothing factors are tuned as "blend this much per frame" at 60 frames per second; this gives
// the factor for a frame of `dt` seconds that blends as far in the same time, so a slow machine glides as a
// fast one does. At 1/60 s it is `perFrame` itself.
inline float perFrameFactor(float perFrame, float dt) {
    if (perFrame >= 1) return 1;
    if (perFrame <= 0 || dt <= 0) return 0;
    return 1 - std::pow(1 - perFrame, dt * 60);
}

}  // namespace camera_math
