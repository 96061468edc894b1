/*
 * Adds the same full force wherever the body is inside the trigger distance; exactly at that
 * distance nothing is added.
 */
#include "game/track/ReverseForce.h"

#include "engine/physics/Rigidbody.h"

namespace Oxbrin::Track {

void ReverseForce::update() {
    if (!thingToReverse) return;
    if (glm::distance(thingToReverse->object().position(), object().position()) < triggerDistance)
        thingToReverse->addForce(force, engine::ForceMode::Force);
}

}  // namespace Oxbrin::Track
