#pragma once
// CameraSelection — a three-way camera switch: the back camera ("bck_cam"), the driver's camera
// ("driver_cam") and the orbit camera ("orbit_cam"), found by tag at start-up. MyMoreCameraSwitch enables the
// next one and disables the other two.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

class CameraSelection : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Camera>> AllCam;  // back, driver, orbit
    int _selectedCamera = 0;                          // 0 back, 1 driver, 2 orbit
    static inline bool _OrbitOn = false;              // set once the orbit camera was chosen; cleared at start-up

    void start() override;
    void MyMoreCameraSwitch();
};
