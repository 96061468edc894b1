#pragma once
// CameraFollowRotate — a plain follow camera: after all per-frame work it stands at `offsetPosition` from its
// target and looks at it. CameraActive's camera 5 carries one and switches its view (NewPositionOffsetChange)
// between behind the train, at its back and beside its front; the targets come per locomotive type.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/presentation/CameraMath.h"

class CameraFollowRotate : public engine::Behaviour {
public:
    engine::Ref<engine::Object> target;
    engine::Vec3 offsetPosition{0};  // u
    Space offsetPositionSpace = Space::Self;
    bool lookAt = true;  // false: copy the target's rotation
    // One entry per locomotive type (1..4, "DEFAULT_TRAIN_SELECT"); an invalid type keeps `target`.
    std::vector<engine::Ref<engine::Object>> _backtargetTransformlist;
    std::vector<engine::Ref<engine::Object>> _frontTargetTransformList;

    void start() override;
    void lateUpdate() override;
    // View 4: behind the train; 5: at its back; 6: beside its front. Other numbers do nothing.
    void NewPositionOffsetChange(int view);

private:
    void pickTarget(const std::vector<engine::Ref<engine::Object>>& list);
};
