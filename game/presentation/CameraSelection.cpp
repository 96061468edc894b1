/*
 * Collects three tagged cameras at start and steps through them in the order 0, 1, 2, 0 as
 * MyMoreCameraSwitch is called; start itself enables none of them.
 */
#include "game/presentation/CameraSelection.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

void CameraSelection::start() {
    AllCam.clear();
    for (const char* tag : {"bck_cam", "driver_cam", "orbit_cam"}) {
        engine::Object* o = scene().findWithTag(tag);
        // A camera that is not found is stored as null, so the later ones keep their index.
        AllCam.emplace_back(o ? o->getComponent<engine::Camera>() : nullptr);
    }
    _OrbitOn = false;
    _selectedCamera = 0;
}

void CameraSelection::MyMoreCameraSwitch() {
    _selectedCamera = (_selectedCamera + 1) % 3;
    for (int i = 0; i < int(AllCam.size()); ++i)
        if (AllCam[std::size_t(i)]) AllCam[std::size_t(i)]->setEnabled(i == _selectedCamera);
    if (_selectedCamera == 2) _OrbitOn = true;
}
