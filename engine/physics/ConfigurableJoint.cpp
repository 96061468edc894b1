/*
 * Translates the six per-axis motions into the lower and upper bounds that Joint asks for.
 */
#include "engine/physics/ConfigurableJoint.h"

namespace engine {

void ConfigurableJoint::setAllMotions(JointMotion motion) {
    xMotion = yMotion = zMotion = motion;
    angularXMotion = angularYMotion = angularZMotion = motion;
}

Joint::Limits ConfigurableJoint::limits() const {
    const JointMotion motions[6] = {xMotion, yMotion, zMotion, angularXMotion, angularYMotion, angularZMotion};
    Limits l{};
    for (int i = 0; i < 6; ++i) {
        // Entries 0 to 2 are metres, 3 to 5 radians: 90 degrees becomes about 1.571.
        float range = i < 3 ? linearLimit : angularLimit * math::kDeg2Rad;
        switch (motions[i]) {
            case JointMotion::Locked: l.lower[i] = l.upper[i] = 0; break;
            case JointMotion::Limited: l.lower[i] = -range; l.upper[i] = range; break;
            // Lower above upper is Bullet's convention for an unlimited axis.
            case JointMotion::Free: l.lower[i] = 1; l.upper[i] = -1; break;
        }
    }
    return l;
}

}  // namespace engine
