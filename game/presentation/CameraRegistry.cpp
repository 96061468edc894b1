/*
 * Enters the camera classes in the engine's TypeRegistry, tying a text name to each listed field
 * and operation. registerCameraTypes declares the Space enumeration and then runs four helpers,
 * one per group of cameras. The names are plain strings beside member pointers, so renaming a
 * member in C++ leaves its registered name as it was. Several listed fields are overwritten when
 * their object's start runs, so a value given to them earlier does not always last.
 */
#include "game/presentation/CameraRegistry.h"

#include "engine/core/Serialization.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/presentation/BridgeCameraON.h"
#include "game/presentation/Camera2DView.h"
#include "game/presentation/CameraActive.h"
#include "game/presentation/CameraButtonCycle.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CameraFollowRotate.h"
#include "game/presentation/CameraSelection.h"
#include "game/presentation/CameraTestingScript.h"
#include "game/presentation/CameraTransition.h"
#include "game/presentation/InputManager.h"
#include "game/presentation/OrbitCamera.h"

namespace {

// CameraTransition::start puts _lerpRate back to 0.7 and _bridgeDis to 200, and ends with
// _stopCamFollow and LastCamDetact at 0, so values given to these fields earlier do not outlive
// it. CameraPositionForEnterBridge is not among the operations.
void registerRig(engine::TypeRegistry& r) {
    using T = CameraTransition;
    r.type<T>("CameraTransition")
        .field("target", &T::target)
        .field("offsetPosition", &T::offsetPosition)
        .field("offsetPositionSpace", &T::offsetPositionSpace)
        .field("lookAt", &T::lookAt)
        .field("_tempOffset", &T::_tempOffset)
        .field("_ActiveTrainTargetList", &T::_ActiveTrainTargetList)
        .field("_lerpRate", &T::_lerpRate)
        .field("_OrbitCameraController", &T::_OrbitCameraController)
        .field("_lerpRateSlider", &T::_lerpRateSlider)
        .field("_lerpRateValueText", &T::_lerpRateValueText)
        .field("_stopCamFollow", &T::_stopCamFollow)
        .field("SelectedCameraPreValue", &T::SelectedCameraPreValue)
        .field("LastCamDetact", &T::LastCamDetact)
        .field("_dis", &T::_dis)
        .field("_bridgeDis", &T::_bridgeDis)
        .op("NewPositionOffsetChange", &T::NewPositionOffsetChange)
        .op("SetPreviousCameraPositionExitBridge", &T::SetPreviousCameraPositionExitBridge)
        .op("OrbitControllerActive", &T::OrbitControllerActive)
        .op("OrbitControllerOFF", &T::OrbitControllerOFF)
        .op("TopCameraActive", &T::TopCameraActive)
        .op("TopCameraOFF", &T::TopCameraOFF)
        .op("CameraLerpRateChangeValueChanged", &T::CameraLerpRateChangeValueChanged);

    r.type<BridgeCameraON>("BridgeCameraON")
        .field("_cameraTransition", &BridgeCameraON::_cameraTransition)
        .field("_bridgeCamPos", &BridgeCameraON::_bridgeCamPos);

    r.type<CameraButtonCycle>("CameraButtonCycle")
        .field("_cameraTransition", &CameraButtonCycle::_cameraTransition)
        .field("cabCameraTag", &CameraButtonCycle::cabCameraTag)
        .op("NextView", &CameraButtonCycle::NextView);

    using O = OrbitCamera;
    r.type<O>("OrbitCamera")
        .field("targetTag", &O::targetTag)
        .field("distance", &O::distance)
        .field("yaw", &O::yaw)
        .field("pitch", &O::pitch)
        .field("minPitch", &O::minPitch)
        .field("maxPitch", &O::maxPitch)
        .field("dragSpeed", &O::dragSpeed)
        .field("idleSpin", &O::idleSpin);
}

// CameraController's Rotate has no entry; start subscribes it to InputManager directly. Of the
// fields, _bounds is replaced at start, and so are the limits when REVERSE_JOURNEY is 0 or 1;
// _target and _lerpRate keep what they were given.
void registerLookAround(engine::TypeRegistry& r) {
    using C = CameraController;
    r.type<C>("CameraController")
        .field("_target", &C::_target)
        .field("_bounds", &C::_bounds)
        .field("_minValue", &C::_minValue)
        .field("_maxValue", &C::_maxValue)
        .field("_selected_engine", &C::_selected_engine)
        .field("_lerpRate", &C::_lerpRate)
        .field("_xRotation", &C::_xRotation)
        .field("_yYRotation", &C::_yYRotation)
        .op("SetBoundsValue", &C::SetBoundsValue);
    r.type<InputManager>("InputManager")
        .field("_xMovement", &InputManager::_xMovement)
        .field("_yMovement", &InputManager::_yMovement);
}

void registerSwitchers(engine::TypeRegistry& r) {
    using A = CameraActive;
    r.type<A>("CameraActive")
        .field("Train_1_Camera", &A::Train_1_Camera)
        .field("Train_2_Camera", &A::Train_2_Camera)
        .field("Train_3_Camera", &A::Train_3_Camera)
        .field("Train_4_Camera", &A::Train_4_Camera)
        .field("ActivateCamera", &A::ActivateCamera)
        .field("_demo", &A::_demo)
        .field("selectedCamera", &A::selectedCamera)
        .op("OnActiveCamera", &A::OnActiveCamera)
        .op("CameraActiveFalse", &A::CameraActiveFalse)
        .op("DemoClickCamera", &A::DemoClickCamera);
    // start rebuilds AllCam from tags and resets _selectedCamera, so entries given earlier are
    // dropped. _OrbitOn is static: its address is an ordinary pointer, not a pointer to member
    // like the ones listed here.
    r.type<CameraSelection>("CameraSelection")
        .field("AllCam", &CameraSelection::AllCam)
        .field("_selectedCamera", &CameraSelection::_selectedCamera)
        .op("MyMoreCameraSwitch", &CameraSelection::MyMoreCameraSwitch);
}

void registerFollowers(engine::TypeRegistry& r) {
    using F = CameraFollowRotate;
    // start sets offsetPosition anew and replaces target when the stored locomotive type fits the
    // list; the two lists, the space and lookAt are used as given.
    r.type<F>("CameraFollowRotate")
        .field("target", &F::target)
        .field("offsetPosition", &F::offsetPosition)
        .field("offsetPositionSpace", &F::offsetPositionSpace)
        .field("lookAt", &F::lookAt)
        .field("_backtargetTransformlist", &F::_backtargetTransformlist)
        .field("_frontTargetTransformList", &F::_frontTargetTransformList)
        .op("NewPositionOffsetChange", &F::NewPositionOffsetChange);
    r.type<Camera2DView>("Camera2DView").field("player", &Camera2DView::player).field("offset", &Camera2DView::offset);
    using G = CameraTestingScript;
    // startOffset is measured again at start when lookAt is set. ResetValue puts animationOffset
    // back to {0, 0.5, -0.5}, so another value in that field lasts only until the first reset.
    r.type<G>("CameraTestingScript")
        .field("lookAt", &G::lookAt)
        .field("startOffset", &G::startOffset)
        .field("MoveVector", &G::MoveVector)
        .field("animationOffset", &G::animationOffset)
        .field("transistion", &G::transistion)
        .field("animationDuration", &G::animationDuration)
        .op("ResetValue", &G::ResetValue)
        .op("LastCoachOuterValue", &G::LastCoachOuterValue);
}

}  // namespace

void registerCameraTypes(engine::TypeRegistry& r) {
    // The numbers repeat the values of enum class Space in CameraMath.h and have to change with
    // them; CameraTransition and CameraFollowRotate both have a field of this type.
    r.enumeration<Space>("Space", {{"Self", 1}, {"World", 0}});
    registerRig(r);
    registerLookAround(r);
    registerSwitchers(r);
    registerFollowers(r);
}
