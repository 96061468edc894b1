/*
 * Binds the driving components to string names, so that their fields and operations can be reached
 * without naming the C++ members. Each type gets one chain of calls that pairs a string with a
 * member pointer: field for data, op for methods. The public function runs the local helpers in
 * turn, and they share nothing but the registry passed in. The strings stand apart from the C++
 * identifiers, so renaming a member leaves its registered name as it was, and whoever looks it up
 * by string depends on that spelling.
 */
#include "game/driving/DrivingRegistry.h"

#include "engine/core/Serialization.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "game/driving/SelectedEngineWithChoice.h"
#include "game/driving/SliderValue.h"
#include "game/driving/SpeedController.h"
#include "game/driving/TrainGeneration.h"
#include "game/driving/TrainGenerationAdvance.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"

namespace {

// Scene links, tuning rates and running state are listed together. SpeedController::start sets ON
// to 5, _BreakON to false and _valueSlider to the slider's value, so what those fields held before
// does not last. It does not reset _lastValueSlider or _storeMagnitude: a value given to them
// carries into the first slider event and the first speedometer update.
void registerSpeedController(engine::TypeRegistry& r) {
    using S = SpeedController;
    // ManullyZeroAllTrack passes the string "CallInvokeReverse" to invoke, so that call and the op
    // of the same name must be renamed together. The static _speedCheckPointCount has no entry:
    // the address of a static member is a plain pointer, not a member pointer like the others
    // here.
    r.type<S>("SpeedController")
        .field("_allJourneyTrackObject", &S::_allJourneyTrackObject)
        .field("_selectedJourneyTracks", &S::_selectedJourneyTracks)
        .field("_mySpeedSlider", &S::_mySpeedSlider)
        .field("_selectedTrainCart", &S::_selectedTrainCart)
        .field("_speedIncreaseRate", &S::_speedIncreaseRate)
        .field("_speedDecreaseRate", &S::_speedDecreaseRate)
        .field("_breakDecreaseRate", &S::_breakDecreaseRate)
        .field("_ReverseDecreaseRate", &S::_ReverseDecreaseRate)
        .field("_valueSlider", &S::_valueSlider)
        .field("_lastValueSlider", &S::_lastValueSlider)
        .field("EngineMagnitude", &S::EngineMagnitude)
        .field("ON", &S::ON)
        .field("_forwardImage", &S::_forwardImage)
        .field("_reverseImage", &S::_reverseImage)
        .field("_fwdOFF", &S::_fwdOFF)
        .field("_fwdON", &S::_fwdON)
        .field("_selectedTrain", &S::_selectedTrain)
        .field("_selectedTrackRoute", &S::_selectedTrackRoute)
        .field("_BreakON", &S::_BreakON)
        .field("_breakOffImg", &S::_breakOffImg)
        .field("_breakOnImg", &S::_breakOnImg)
        .field("_breakImage", &S::_breakImage)
        .field("_speed", &S::_speed)
        .field("_engineRigidbody", &S::_engineRigidbody)
        .field("_maxSpeedLimitSelectedTrain", &S::_maxSpeedLimitSelectedTrain)
        .field("divederInterval", &S::divederInterval)
        .field("_tempMagnitude", &S::_tempMagnitude)
        .field("_storeMagnitude", &S::_storeMagnitude)
        .field("_trackCartRigidbody", &S::_trackCartRigidbody)
        .field("_speedLimitTween", &S::_speedLimitTween)
        .field("_speedTween", &S::_speedTween)
        .field("_speedLimitText", &S::_speedLimitText)
        .op("OnValueChanged", &S::OnValueChanged)
        .op("PowerBreakbuttonDown", &S::PowerBreakbuttonDown)
        .op("PowerBreakbuttonUp", &S::PowerBreakbuttonUp)
        .op("ForwardButton", &S::ForwardButton)
        .op("ReverseButton", &S::ReverseButton)
        .op("Menu", &S::Menu)
        .op("ManullyZeroAllTrack", &S::ManullyZeroAllTrack)
        .op("CallInvokeReverse", &S::CallInvokeReverse)
        .op("OnValueChangedCrash", &S::OnValueChangedCrash)
        .op("AllRigidbodyKinameticTrue", &S::AllRigidbodyKinameticTrue)
        .op("AllRigidbodyKinameticFalse", &S::AllRigidbodyKinameticFalse)
        .op("DecreaseVelocity", &S::DecreaseVelocity)
        .op("PowerBreakDecreaseVelocity", &S::PowerBreakDecreaseVelocity)
        .op("MaximumSpeedAccordingToTrainSelection", &S::MaximumSpeedAccordingToTrainSelection)
        .op("MaximumSpeedQuickPlayTrainSelection", &S::MaximumSpeedQuickPlayTrainSelection);
}

void registerAssemblers(engine::TypeRegistry& r) {
    using A = TrainGenerationAdvance;
    // Of the types in this helper, this one alone binds operations; the two below expose fields.
    r.type<A>("TrainGenerationAdvance")
        .field("_allEngineList", &A::_allEngineList)
        .field("_allCoachList", &A::_allCoachList)
        .field("_CurrentTrackList", &A::_CurrentTrackList)
        .field("_train_pos", &A::_train_pos)
        .field("_trainRot", &A::_trainRot)
        .field("_coachIns", &A::_coachIns)
        .field("_engineIns", &A::_engineIns)
        .field("selectedJourneyPoint", &A::selectedJourneyPoint)
        .field("defaultCurrentTrack", &A::defaultCurrentTrack)
        .field("myEngineIns", &A::myEngineIns)
        .op("AllTypeTrainGen", &A::AllTypeTrainGen)
        .op("TrainPositionAndRotation", &A::TrainPositionAndRotation);

    using G = TrainGeneration;
    r.type<G>("TrainGeneration")
        .field("_allQuickPlayTrainList", &G::_allQuickPlayTrainList)
        .field("_CurrentTrackList", &G::_CurrentTrackList)
        .field("_InsMyTrain", &G::_InsMyTrain)
        .field("_train_pos", &G::_train_pos)
        .field("_trainRot", &G::_trainRot)
        .field("selected_train_No", &G::selected_train_No);

    using E = SelectedEngineWithChoice;
    // No operation is bound because the work happens in awake, which appends the carts it finds to
    // whatever _allTrackcart already holds.
    r.type<E>("SelectedEngineWithChoice")
        .field("_currTrack", &E::_currTrack)
        .field("_allTrackcart", &E::_allTrackcart);
}

void registerSliderValue(engine::TypeRegistry& r) {
    // start sets ON to 0 and clears _allTrack before refilling it, so earlier values of these two
    // fields are replaced. _lastValue is kept, and the first slider event is compared with it.
    r.type<SliderValue>("SliderValue")
        .field("_slider", &SliderValue::_slider)
        .field("_lastValue", &SliderValue::_lastValue)
        .field("_AllPlayerTracks", &SliderValue::_AllPlayerTracks)
        .field("_allTrack", &SliderValue::_allTrack)
        .field("_myCart", &SliderValue::_myCart)
        .field("ON", &SliderValue::ON)
        .op("OnValueChanged", &SliderValue::OnValueChanged)
        .op("Restart", &SliderValue::Restart);
}

}  // namespace

// The helpers register different types, so none of them builds on what another has added.
void registerDrivingTypes(engine::TypeRegistry& registry) {
    registerSpeedController(registry);
    registerAssemblers(registry);
    registerSliderValue(registry);
}
