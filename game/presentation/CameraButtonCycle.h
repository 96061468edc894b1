#pragma once
// CameraButtonCycle — what the HUD's camera button (and the C key, a controller's X) does in the driving
// scene: it steps the camera rig (CameraTransition) through its seven views and, after the orbit view, stops
// once in the driver's seat: the locomotive's cab camera ("driver_cam"), where a drag looks around
// (CameraController, held inside its limits: "CAMERA_BOUND" = 1). The next press leaves the cab for the rig's
// next view. A bridge camera that takes the picture meanwhile ends the cab view.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class CameraTransition;

class CameraButtonCycle : public engine::Behaviour {
public:
    engine::Ref<CameraTransition> _cameraTransition;  // the rig; the scene's first one when left empty
    std::string cabCameraTag = "driver_cam";          // on the locomotive's cab camera

    void start() override;
    void lateUpdate() override;
    void NextView();
    bool cabShowing() const { return cabShowing_; }

private:
    void showCab(bool on);
    engine::Ref<engine::Object> cab_;
    bool cabShowing_ = false;
};
