/*
 * Fits a cab view into the camera rig's cycle. A press leaves the cab, enters it from the orbit
 * view or is passed on to the rig, depending on cabShowing_ and on what the rig shows. showCab()
 * is the one place that changes cabShowing_, together with the cab's camera and look control.
 */
#include "game/presentation/CameraButtonCycle.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/data/PrefKeys.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CameraTransition.h"

void CameraButtonCycle::start() {
    if (!_cameraTransition) _cameraTransition = scene().findComponent<CameraTransition>();
    cab_ = scene().findWithTag(cabCameraTag);
}

void CameraButtonCycle::showCab(bool on) {
    cabShowing_ = on;
    if (!cab_) return;
    if (auto* camera = cab_->getComponent<engine::Camera>()) camera->setEnabled(on);
    if (auto* look = cab_->getComponent<CameraController>()) {
        look->setEnabled(on);
        look->_xRotation = look->_yYRotation = 0;  // drags made outside the cab do not carry in
    }
}

void CameraButtonCycle::NextView() {
    CameraTransition* rig = _cameraTransition.get();
    if (!rig) return;
    if (cabShowing_) {
        showCab(false);
        rig->NewPositionOffsetChange();
        return;
    }
    if (cab_ && rig->showingOrbit()) {
        // The rig stands still while the cab has the picture; its counter still names view 1.
        rig->OrbitControllerOFF();
        rig->TopCameraActive();
        rig->_stopCamFollow = 2;
        Pref::set(Keys::CAMERA_BOUND, 1);
        showCab(true);
        return;
    }
    rig->NewPositionOffsetChange();
}

void CameraButtonCycle::lateUpdate() {
    if (!cabShowing_ || !_cameraTransition) return;
    // Entering from the orbit view turns the orbit off first, so that this check does not end the
    // cab view at once.
    if (_cameraTransition->showingOwnCamera() || _cameraTransition->showingOrbit()) showCab(false);
}
