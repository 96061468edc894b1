/*
 * Locks all six axes, since a value-initialised Limits is 0/0 throughout.
 */
#include "engine/physics/FixedJoint.h"

namespace engine {

Joint::Limits FixedJoint::limits() const { return Limits{}; }

}  // namespace engine
