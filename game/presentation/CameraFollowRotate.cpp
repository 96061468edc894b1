/*
 * Holds a camera at an offset from a target picked by the stored locomotive type. start and
 * NewPositionOffsetChange set target and offset, and lateUpdate reads both afresh each frame, so a
 * new view shows at once without a glide.
 */
#include "game/presentation/CameraFollowRotate.h"

#include "engine/core/Log.h"
#include "game/data/PrefKeys.h"

void CameraFollowRotate::pickTarget(const std::vector<engine::Ref<engine::Object>>& list) {
    // The slot comes from the preference file: numbers below 1 pick nothing, without wrapping a subtraction.
    const int slot = Pref::get(Keys::DEFAULT_TRAIN_SELECT);
    // Slot 3 reads index 2; a slot past the list's end leaves the earlier target.
    if (slot >= 1 && slot <= int(list.size())) target = list[std::size_t(slot - 1)];
}

void CameraFollowRotate::start() {
    offsetPosition = {0, 4, -38};
    pickTarget(_backtargetTransformlist);
}

void CameraFollowRotate::NewPositionOffsetChange(int view) {
    switch (view) {
        case 4:
            // Picked again because view 6 may have left the front target set.
            pickTarget(_backtargetTransformlist);
            offsetPosition = {0, 4, -38};
            break;
        case 5:
            pickTarget(_backtargetTransformlist);
            offsetPosition = {0, 0, 1};
            break;
        case 6:
            pickTarget(_frontTargetTransformList);
            offsetPosition = {-3.82f, 2.32f, 9};
            break;
        default: break;
    }
}

void CameraFollowRotate::lateUpdate() {
    if (!target) {
        engine::Log::warning("Missing target ref !");
        return;
    }
    // Position comes first, since looking at the target depends on where the camera stands.
    object().setPosition(camera_math::offsetPoint(*target, offsetPosition, offsetPositionSpace));
    camera_math::face(object(), *target, lookAt);
}
