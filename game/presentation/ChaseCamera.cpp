/*
 * Each late update works out a wanted place and a focus point in the target's frame, eases the
 * camera towards the first and turns it to the second.
 */
#include "game/presentation/ChaseCamera.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

void ChaseCamera::lateUpdate() {
    if (!target_) {
        target_ = scene().findWithTag(targetTag);
        // A newly found target is taken without easing, so the camera does not sweep across the
        // scene.
        placed_ = false;
        if (!target_) return;
    }
    const engine::Object& t = *target_;
    const engine::Vec3 wanted = t.position() + t.rotation() * offset;
    const engine::Vec3 focus = t.position() + t.rotation() * lookAt;
    engine::Vec3 p = wanted;
    if (placed_ && smoothing > 0) {
        // Frame-rate independent easing towards the wanted place.
        const float keep = std::exp(-smoothing * engine::Time::deltaTime());
        // With smoothing at 3, a frame of 1/60 s keeps exp(-0.05), about 95 percent, of the gap.
        p = wanted + (object().position() - wanted) * keep;
    }
    placed_ = true;
    object().setPosition(p);
    object().lookAt(focus, t.rotation() * engine::math::kUp);
}
