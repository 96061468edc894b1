/*
 * Adds up the object's movement frame by frame. The size of each step comes from the change in
 * position, its sign from the body's velocity along the object's own z axis.
 */
#include "game/level/CalculateDistance.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

void CalculateDistance::start() {
    distanceTravelled = 0;
    lastPosition = object().position();
    startTime = float(engine::Time::time());
    _rigidbody = object().getComponent<engine::Rigidbody>();
    if (_target) _actualDIstance_temp = glm::distance(object().position(), _target->position());
}

void CalculateDistance::update() {
    const engine::Vec3 position = object().position();
    const float moved = glm::distance(position, lastPosition);
    const float forward = _rigidbody ? object().inverseTransformDirection(_rigidbody->velocity()).z : 0;
    // Strictly above the threshold the step is added, otherwise it is taken off: at 5 u, a step of
    // 8 back gives 0 and not -3.
    if (forward > kForwardSpeed)
        distanceTravelled += moved;
    else
        distanceTravelled = std::max(0.f, distanceTravelled - moved);
    lastPosition = position;
    convert = int(distanceTravelled);
}
