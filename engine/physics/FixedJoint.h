#pragma once
// engine::FixedJoint — welds the first body to the connected body (or the world) in their relative pose at
// capture; usually given a breakForce.
#include "engine/physics/Joint.h"

namespace engine {

class FixedJoint : public Joint {
protected:
    Limits limits() const override;
};

}  // namespace engine
