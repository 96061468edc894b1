/*
 * Runs the outside camera as a small state machine driven by the stored view number.
 * NewPositionOffsetChange applies that view and stores the next one; it sets the target, the
 * offset and _stopCamFollow, and lateUpdate acts on these: at 0 the camera stands, turns and
 * measures its distance to the train, at 1 it glides and follows. Passing _bridgeDis calls
 * NewPositionOffsetChange again. The bridge methods use the same path after adjusting the stored
 * number. start has to run first, since the targets come from the list it fills.
 */
#include "game/presentation/CameraTransition.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/PrefKeys.h"

using engine::Vec3;

namespace {

// The order gives the indices passed to targetAt and ease: view 4 uses index 1,
// driver_outer_target, and views 5 and 6 use index 2, back_target.
const char* const kTargetTags[] = {"engine_top_target", "driver_outer_target", "back_target"};
constexpr const char* kOrbitTag = "orbit_camera_controller_tag";
constexpr const char* kDriverControllerTag = "driver_controller_tag";
constexpr int kViews = 7;

}  // namespace

const Vec3* CameraTransition::journeyOffset(int journey) {
    static const Vec3 ahead{-7.4f, 3.44f, 21.92f}, right{15.68f, 1.49f, 12.9f}, farLeft{-21.4f, 1.49f, 21.64f},
        left{-15.68f, 1.49f, 12.9f};
    switch (journey) {
        case 1: case 2: case 5: return &ahead;
        case 3: return &right;
        case 4: case 6: case 8: return &farLeft;
        case 7: return &left;
        // On nullptr, views 0 and 1 keep the offset already set.
        default: return nullptr;
    }
}

void CameraTransition::start() {
    _lerpRate = 0.7f;
    _bridgeDis = 200;
    SelectedCameraPreValue = Pref::get(Keys::SELECTED_CAMERA);
    // A tag that is not found still adds an entry, a null one, so the targets after it keep their
    // index.
    for (const char* tag : kTargetTags) _ActiveTrainTargetList.emplace_back(scene().findWithTag(tag));
    if (engine::Object* old = scene().findWithTag(kDriverControllerTag)) scene().destroy(old);
    if (engine::Object* orbit = scene().findWithTag(kOrbitTag)) {
        _OrbitCameraController.emplace_back(orbit);
        orbit->setActive(false);
    }
    // Forces view 0, whatever was stored, and the call below then stores 1 as the next; the old
    // number survives in SelectedCameraPreValue. The targets and the orbit object must be
    // collected by now, because view 0 uses both.
    Pref::set(Keys::SELECTED_CAMERA, 0);
    NewPositionOffsetChange();
    _stopCamFollow = 0;
    LastCamDetact = 0;
    target = targetAt(0);
}

engine::Object* CameraTransition::targetAt(std::size_t index) const {
    return index < _ActiveTrainTargetList.size() ? _ActiveTrainTargetList[index].get() : nullptr;
}

void CameraTransition::setOwnCamera(bool on) {
    if (auto* camera = object().getComponent<engine::Camera>()) camera->setEnabled(on);
}

void CameraTransition::setOrbit(bool on) {
    if (!_OrbitCameraController.empty() && _OrbitCameraController[0]) _OrbitCameraController[0]->setActive(on);
}

bool CameraTransition::showingOrbit() const {
    return !_OrbitCameraController.empty() && _OrbitCameraController[0] && _OrbitCameraController[0]->activeSelf();
}

bool CameraTransition::showingOwnCamera() const {
    auto* camera = object().getComponent<engine::Camera>();
    return camera && camera->enabled();
}

void CameraTransition::OrbitControllerActive() {
    setOrbit(true);
    setOwnCamera(false);
}

void CameraTransition::OrbitControllerOFF() {
    setOrbit(false);
    setOwnCamera(true);
}

void CameraTransition::TopCameraActive() { setOwnCamera(false); }
void CameraTransition::TopCameraOFF() { setOwnCamera(true); }

void CameraTransition::CameraLerpRateChangeValueChanged() {
    if (!_lerpRateSlider) return;
    _lerpRate = _lerpRateSlider->value();
    if (_lerpRateValueText) {
        // %g prints at most six significant digits, so 32 bytes hold any float.
        char text[32];
        std::snprintf(text, sizeof text, "%g", _lerpRate);
        _lerpRateValueText->text = text;
    }
}

void CameraTransition::place() {
    if (target) object().setPosition(camera_math::offsetPoint(*target, offsetPosition, offsetPositionSpace));
}

void CameraTransition::ease(std::size_t targetIndex, Vec3 offset) {
    target = targetAt(targetIndex);
    // The glide starts from the previous view's full offset, even if that view's own glide had not
    // ended. Only offsets are blended: the old one is read in the new target's axes at once.
    _tempOffset = offsetPosition;
    offsetPosition = offset;
}

// Views 2 to 6 ride with the train. Views 3 to 6 come after view 2 in the cycle, which has set following
// already, but after a bridge (or the cab) the camera stands: a returning view must follow again, or it would
// stand too and hand on to the next view, and the next, as soon as the train was 200 u away.
void CameraTransition::follow() {
    _stopCamFollow = 1;
    setOwnCamera(true);
}

void CameraTransition::NewPositionOffsetChange() {
    const int v = Pref::get(Keys::SELECTED_CAMERA);
    if (v < 0 || v >= kViews) return;
    const Vec3* journey = journeyOffset(Pref::get(Keys::SELECTED_JOURNEY));
    switch (v) {
        case 0:
            target = targetAt(0);
            if (journey) offsetPosition = *journey;
            _stopCamFollow = 0;
            OrbitControllerActive();
            place();
            LastCamDetact = 0;
            break;
        case 1:
            target = targetAt(0);
            if (journey) offsetPosition = *journey;
            _stopCamFollow = 0;
            _bridgeDis = 200;
            OrbitControllerOFF();
            place();
            break;
        case 2:
            ease(0, {-3.7f, 2.4f, -12.5f});
            follow();
            break;
        case 3:
            ease(0, {-6, 1.84f, 24});
            follow();
            // CameraController clamps its yaw only while this is 1, so choosing this view lifts
            // the limits there.
            Pref::set(Keys::CAMERA_BOUND, 0);
            break;
        case 4:
            ease(1, {0, 10.4f, 25});
            follow();
            Pref::set(Keys::CAMERA_BOUND, 0);
            break;
        case 5:
            ease(2, {0, 0, -0.6f});
            follow();
            break;
        case 6:
            ease(2, {-0.46f, 0, 1});
            follow();
            LastCamDetact = 1;
            break;
    }
    // View 6 wraps to 0. The stored number therefore runs one ahead of the view just applied,
    // which the bridge methods reckon with.
    Pref::set(Keys::SELECTED_CAMERA, (v + 1) % kViews);
}

// The camera is set down once, from the pose target 0 has at this moment; with _stopCamFollow at 0
// it stays there while the train moves on.
void CameraTransition::CameraPositionForEnterBridge(Vec3 position) {
    setOwnCamera(true);
    _stopCamFollow = 0;
    _bridgeDis = 200;
    target = targetAt(0);
    offsetPosition = position;
    place();
    const int selected = Pref::get(Keys::SELECTED_CAMERA);
    engine::Log::info("Get Active Camera Details befor minus " + std::to_string(selected));
    // The switch 200 u later applies the counter: step it back so the view that was showing returns.
    if (selected != 0) Pref::set(Keys::SELECTED_CAMERA, selected - 1);
    if (LastCamDetact == 1) OrbitControllerOFF();
}

void CameraTransition::SetPreviousCameraPositionExitBridge() {
    _stopCamFollow = 1;
    setOwnCamera(false);
    // Applying view 6 wrapped the number to 0; storing 6 makes the call below apply view 6 again.
    if (LastCamDetact == 1) Pref::set(Keys::SELECTED_CAMERA, 6);
    NewPositionOffsetChange();
}

void CameraTransition::lateUpdate() {
    if (!target) {
        engine::Log::warning("Missing target ref !");
    } else if (_stopCamFollow == 0 || _stopCamFollow == 1) {
        if (_stopCamFollow == 1) {
            // At 60 fps a _lerpRate of 0.7 covers 70 percent of the remaining way per frame; at 30
            // fps the factor is 1 - 0.3 * 0.3 = 0.91, which gives the same glide over the same
            // time.
            _tempOffset = engine::math::lerp(_tempOffset, offsetPosition,
                                             camera_math::perFrameFactor(_lerpRate, engine::Time::deltaTime()));
            object().setPosition(camera_math::offsetPoint(*target, _tempOffset, offsetPositionSpace));
        }
        camera_math::face(object(), *target, lookAt);
    }
    if (_stopCamFollow != 0) return;
    engine::Object* train = targetAt(0);
    if (!train) return;
    _dis = glm::distance(train->position(), object().position());
    if (_dis > _bridgeDis) {
        NewPositionOffsetChange();
        _dis = 0;
    }
}
