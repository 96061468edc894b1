#pragma once
// engine::ConfigurableJoint — each of the six degrees of freedom of the joint frame is Locked, Limited or Free.
// Limited linear axes allow ±linearLimit each; limited angular axes ±angularLimit (keep angular Y under 90°).
#include "engine/physics/Joint.h"

namespace engine {

class ConfigurableJoint : public Joint {
public:
    JointMotion xMotion = JointMotion::Free;
    JointMotion yMotion = JointMotion::Free;
    JointMotion zMotion = JointMotion::Free;
    JointMotion angularXMotion = JointMotion::Free;
    JointMotion angularYMotion = JointMotion::Free;
    JointMotion angularZMotion = JointMotion::Free;
    float linearLimit = 0;    // m, read every step
    float angularLimit = 0;   // degrees, read every step

    // Sets all six motions at once.
    void setAllMotions(JointMotion motion);

protected:
    Limits limits() const override;
};

}  // namespace engine
