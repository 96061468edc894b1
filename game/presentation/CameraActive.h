#pragma once
// CameraActive — a camera switcher that enables one camera of `ActivateCamera` at a time. Its button
// (OnActiveCamera) runs through eight stops: cameras 1 to 4, the three views of camera 5 (a
// CameraFollowRotate) and camera 0. Cameras 1 and 3 are look-around cameras: choosing one writes its number to
// "CAMERA_BOUND" and switches on its parent (the cab around it); leaving it switches the parent off. Camera 2
// glides in (CameraTestingScript) each time it is chosen.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

class CameraActive : public engine::Behaviour {
public:
    // --- scene ---
    // Cameras per locomotive type (1..4, "DEFAULT_TRAIN_SELECT"), appended to ActivateCamera at start-up.
    std::vector<engine::Ref<engine::Camera>> Train_1_Camera, Train_2_Camera, Train_3_Camera, Train_4_Camera;
    std::vector<engine::Ref<engine::Camera>> ActivateCamera;  // [2] has a CameraTestingScript, [5] a CameraFollowRotate
    engine::Ref<engine::Object> _demo;                        // an object with a CameraTransition

    int selectedCamera = 0;  // 0..7, the stop the next press leaves

    void start() override;
    void OnActiveCamera();
    // Enables camera n of ActivateCamera and disables the others.
    void CameraActiveFalse(int n);
    // The next view of the _demo camera rig.
    void DemoClickCamera();

private:
    engine::Camera* cameraAt(int index) const;
};
