/*
 * Switches between the cameras of ActivateCamera. start() appends the set of the selected train
 * type; each button press then runs OnActiveCamera, which turns the current stop into a camera
 * through CameraActiveFalse or into another view of camera 5, and moves selectedCamera on. Lookups
 * go through cameraAt(), which gives null for a missing or empty entry, so a short list skips
 * steps.
 */
#include "game/presentation/CameraActive.h"

#include "engine/render/Camera.h"
#include "game/data/PrefKeys.h"
#include "game/presentation/CameraFollowRotate.h"
#include "game/presentation/CameraTestingScript.h"
#include "game/presentation/CameraTransition.h"

namespace {
bool isLookAround(int index) { return index == 1 || index == 3; }
}  // namespace

void CameraActive::start() {
    selectedCamera = 0;
    const std::vector<engine::Ref<engine::Camera>>* byType[] = {&Train_1_Camera, &Train_2_Camera, &Train_3_Camera,
                                                                &Train_4_Camera};
    const int type = Pref::get(Keys::DEFAULT_TRAIN_SELECT);
    if (type >= 1 && type <= 4) {
        const auto& list = *byType[type - 1];
        // These follow any entries set in the scene, so the fixed camera numbers used below count
        // through the combined list.
        ActivateCamera.insert(ActivateCamera.end(), list.begin(), list.end());
    }
}

engine::Camera* CameraActive::cameraAt(int index) const {
    return index >= 0 && index < int(ActivateCamera.size()) ? ActivateCamera[std::size_t(index)].get() : nullptr;
}

void CameraActive::CameraActiveFalse(int n) {
    for (int i = 0; i < int(ActivateCamera.size()); ++i) {
        engine::Camera* camera = cameraAt(i);
        if (!camera) continue;
        engine::Object* cab = camera->object().parent();
        if (i == n) {
            camera->setEnabled(true);
            if (isLookAround(n)) {
                Pref::set(Keys::CAMERA_BOUND, n);
                if (cab) cab->setActive(true);
            }
        } else {
            camera->setEnabled(false);
            // The parents of cameras 1 and 3 have to be different objects: with n = 1, the pass
            // for i = 3 comes later and would switch a shared parent off again.
            if (isLookAround(i) && cab) cab->setActive(false);
        }
    }
}

void CameraActive::OnActiveCamera() {
    auto follow = [this](int view) {
        if (engine::Camera* c = cameraAt(5))
            if (auto* f = c->object().getComponent<CameraFollowRotate>()) f->NewPositionOffsetChange(view);
    };
    switch (selectedCamera) {
        case 0: CameraActiveFalse(1); break;
        case 1:
            if (engine::Camera* c = cameraAt(2))
                if (auto* glide = c->object().getComponent<CameraTestingScript>()) glide->ResetValue();
            CameraActiveFalse(2);
            break;
        case 2: CameraActiveFalse(3); break;
        case 3: CameraActiveFalse(4); break;
        // Sets the view before camera 5 is enabled. Stops 5 and 6 change only the view, as camera
        // 5 is already on by then.
        case 4:
            follow(4);
            CameraActiveFalse(5);
            break;
        case 5: follow(5); break;
        case 6: follow(6); break;
        case 7: CameraActiveFalse(0); break;
        default: return;
    }
    // The number names the stop being left, not the camera shown: at 0 a press enables camera 1,
    // and after stop 7, (7 + 1) % 8 leads back to 0.
    selectedCamera = (selectedCamera + 1) % 8;
}

void CameraActive::DemoClickCamera() {
    if (!_demo) return;
    if (auto* rig = _demo->getComponent<CameraTransition>()) rig->NewPositionOffsetChange();
}
