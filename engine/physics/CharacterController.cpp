#include "engine/physics/CharacterController.h"

#include <algorithm>

#include "engine/physics/Physics.h"

namespace engine {
namespace {

constexpr float kSkin = 0.02f;  // u kept between the figure and what it touches

// The nearest solid hit along a ray, ignoring triggers.
bool solidHit(const Vec3& from, const Vec3& direction, float reach, RaycastHit& hit) {
    return Physics::raycast(from, direction, reach, hit, kAllLayers, false);
}

}  // namespace

Vec3 CharacterController::walk(const Vec3& position, Vec3 horizontal) const {
    // Two tries: straight on, then along whatever stopped it.
    Vec3 at = position;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const float length = glm::length(horizontal);
        if (length < 1e-6f) break;
        const Vec3 direction = horizontal / length;
        float free = length;
        Vec3 normal(0);
        // Feel ahead at the knees (just above a step) and at the head.
        for (float up : {stepOffset + kSkin, height - kSkin}) {
            RaycastHit hit;
            if (!solidHit(at + Vec3(0, up, 0), direction, length + 2 * radius + 1, hit)) continue;
            // Keep `radius` from the wall square to it, not along a slanting walk.
            const float facing = std::max(glm::dot(direction, -hit.normal), 1e-3f);
            const float allowed = std::max(0.f, (hit.distance * facing - radius - kSkin) / facing);
            if (allowed < free) {
                free = allowed;
                normal = hit.normal;
            }
        }
        at += direction * free;
        if (normal == Vec3(0)) break;
        Vec3 rest = horizontal - direction * free;
        normal.y = 0;
        if (glm::length(normal) < 1e-6f) break;
        normal = glm::normalize(normal);
        horizontal = rest - normal * glm::dot(rest, normal);
    }
    return at;
}

void CharacterController::move(const Vec3& motion, float seconds) {
    Vec3 at = walk(object().position(), Vec3(motion.x, 0, motion.z));
    // Ground: a ray down from just above the highest ledge that can be stepped onto.
    fallSpeed_ += -Physics::gravity().y * std::max(seconds, 0.f);
    const float drop = fallSpeed_ * std::max(seconds, 0.f);
    RaycastHit ground;
    const Vec3 from = at + Vec3(0, stepOffset + kSkin, 0);
    if (solidHit(from, Vec3(0, -1, 0), stepOffset + kSkin + drop, ground)) {
        at.y = ground.point.y;
        fallSpeed_ = 0;
        grounded_ = true;
    } else {
        at.y -= drop;
        grounded_ = false;
    }
    object().setPosition(at);
}

}  // namespace engine
