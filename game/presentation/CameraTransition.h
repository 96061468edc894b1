#pragma once
// CameraTransition — the main outside camera of the driving scene. The camera button steps it through seven
// views around the player's train ("SELECTED_CAMERA" holds the number of the view the next press applies);
// a change of view glides from the old offset to the new one. View 0 hands the picture over to the orbit
// camera object; views 0 and 1 (and a bridge camera) stand beside the line and move on to the next view by
// themselves once the train is more than `_bridgeDis` away.
//
// The targets are found by tag on the player's train at start-up: [0] "engine_top_target",
// [1] "driver_outer_target", [2] "back_target"; the orbit camera object by "orbit_camera_controller_tag".
// Its per-frame work runs after all other per-frame work, so it sees the train where it was drawn.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/presentation/CameraMath.h"

namespace engine {
class Camera;
class Slider;
class Text;
}  // namespace engine

class CameraTransition : public engine::Behaviour {
public:
    // --- scene ---
    engine::Ref<engine::Object> target;     // looked at; in follow mode its offset is kept
    engine::Vec3 offsetPosition{0};         // u, of the current view
    Space offsetPositionSpace = Space::Self;
    bool lookAt = true;                     // false: copy the target's rotation
    engine::Ref<engine::Slider> _lerpRateSlider;  // optional tuning slider and its label
    engine::Ref<engine::Text> _lerpRateValueText;

    // --- found or set at start-up ---
    std::vector<engine::Ref<engine::Object>> _ActiveTrainTargetList;  // the three targets on the train
    std::vector<engine::Ref<engine::Object>> _OrbitCameraController;  // [0] the orbit camera object
    float _lerpRate = 0.7f;     // share of the way to the new offset per frame (at 60 fps)
    float _bridgeDis = 200;     // u, beyond which a standing camera moves on to the next view
    int SelectedCameraPreValue = 0;  // "SELECTED_CAMERA" when the level started

    // --- running state ---
    engine::Vec3 _tempOffset{0};  // u, the offset applied in follow mode; glides towards offsetPosition
    // 0 the camera stands and turns to the target; 1 it follows at the glided offset; other values: still.
    int _stopCamFollow = 0;
    int LastCamDetact = 0;  // 1 after view 6 was applied, 0 after view 0
    float _dis = 0;         // u, last measured distance between target [0] and the camera

    void start() override;
    void lateUpdate() override;

    // Applies the view numbered by "SELECTED_CAMERA" (0..6; other numbers do nothing) and advances the number.
    void NewPositionOffsetChange();
    // A bridge's fixed camera at `position` (in target [0]'s axes) for the passage; the view that was showing
    // comes back by itself once the train is `_bridgeDis` away.
    void CameraPositionForEnterBridge(engine::Vec3 position);
    void SetPreviousCameraPositionExitBridge();
    void OrbitControllerActive();  // orbit camera object on, own camera off
    void OrbitControllerOFF();     // orbit camera object off, own camera on
    void TopCameraActive();        // own camera off
    void TopCameraOFF();           // own camera on
    void CameraLerpRateChangeValueChanged();

    bool showingOrbit() const;      // the orbit camera object is active
    bool showingOwnCamera() const;  // this object's camera is enabled

    // The offset of views 0 and 1 for a journey, or nullptr outside journeys 1..8.
    static const engine::Vec3* journeyOffset(int journey);

private:
    engine::Object* targetAt(std::size_t index) const;
    void setOwnCamera(bool on);
    void setOrbit(bool on);
    void follow();
    void place();                                          // camera at the target's offset point at once
    void ease(std::size_t targetIndex, engine::Vec3 offset);  // glide from the old offset to this one
};
