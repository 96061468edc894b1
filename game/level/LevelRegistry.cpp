/*
 * Enters the level's behaviour classes in the engine's type registry, giving each class a text
 * name and pairing further text names with pointers to its data members and methods. Control
 * enters at registerLevelTypes, which passes one registry by reference through four file-local
 * helpers and then adds the tutorial class itself. Each helper builds one chained statement per
 * class: type opens the entry, field adds data and op adds a callable method. No behaviour is
 * created or run here, and the file keeps no state of its own; the registry passed in receives all
 * the results.
 */
#include "game/level/LevelRegistry.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Serialization.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/driving/SpeedController.h"
#include "game/level/ActiveObjectAccordingJourney.h"
#include "game/level/CalculateDistance.h"
#include "game/level/CalculateExactDistance.h"
#include "game/level/GameController.h"
#include "game/level/LevelComplete.h"
#include "game/level/LevelFail.h"
#include "game/level/LevelTimer.h"
#include "game/level/MidStationNotStopSimFail.h"
#include "game/level/MidStationWait.h"
#include "game/level/ObjectHideAndShow.h"
#include "game/level/PlayerCollisionDetact.h"
#include "game/level/TutorialScript.h"
#include "game/presentation/SoundManager.h"

namespace {

// The aliases T, D and E share one scope, so each class in this function needs its own letter; the
// same letter in another function is independent. The compiler checks the member pointer but not
// the text beside it: a misspelt string still builds, and anything that looks the member up by its
// old name no longer finds it. When a member is renamed, decide separately whether its string
// should follow.
void registerTimer(engine::TypeRegistry& r) {
    using T = LevelTimer;
    // The allotted time, XP bonus and reward fields matter as registered values because
    // GivenLevelTime, by its header, sets them for journeys 1 to 8 only. The eight marker lists
    // serve sixteen journeys, each list two journeys eight apart: journey 11 uses the list of
    // journey 3 (11 - 8), which is _nextLevelObjectPL, and keeps the time, XP and money already in
    // the fields. earningXP is static, so it has no pointer to member and is left out.
    // AddEarningXP takes an int while the other two ops take nothing, so op has to accept both
    // signatures.
    r.type<T>("LevelTimer")
        .field("_LevelShowTimeValue", &T::_LevelShowTimeValue)
        .field("_LevelShowXPValue", &T::_LevelShowXPValue)
        .field("_levelShowNextStop", &T::_levelShowNextStop)
        .field("_levelShowAllottedTime", &T::_levelShowAllottedTime)
        .field("_assignLevelTime", &T::_assignLevelTime)
        .field("_tempTime", &T::_tempTime)
        .field("_assignLevelXP", &T::_assignLevelXP)
        .field("_tempXP", &T::_tempXP)
        .field("_playerEngine", &T::_playerEngine)
        .field("_rewardMoney", &T::_rewardMoney)
        .field("_nextLevelObjectHP", &T::_nextLevelObjectHP)
        .field("_nextLevelObjectHM", &T::_nextLevelObjectHM)
        .field("_nextLevelObjectPL", &T::_nextLevelObjectPL)
        .field("_nextLevelObjectLP", &T::_nextLevelObjectLP)
        .field("_nextLevelObjectHL", &T::_nextLevelObjectHL)
        .field("_nextLevelObjectLH", &T::_nextLevelObjectLH)
        .field("_nextLevelObjectDA", &T::_nextLevelObjectDA)
        .field("_nextLevelObjectAD", &T::_nextLevelObjectAD)
        .field("_CalculateDis", &T::_CalculateDis)
        .field("_targetStop", &T::_targetStop)
        .field("_nextStop", &T::_nextStop)
        .field("selectedStop", &T::selectedStop)
        .field("_Notime", &T::_Notime)
        .op("AddEarningXP", &T::AddEarningXP)
        .op("GivenLevelTime", &T::GivenLevelTime)
        .op("SelectedNextStopList", &T::SelectedNextStopList);

    using D = CalculateDistance;
    // Registered with data only: without an op, none of its methods gets a name here. The strings
    // copy the members' exact spelling and case, as in _actualDIstance_temp with its capital I.
    r.type<D>("CalculateDistance")
        .field("distanceTravelled", &D::distanceTravelled)
        .field("lastPosition", &D::lastPosition)
        .field("_rigidbody", &D::_rigidbody)
        .field("convert", &D::convert)
        .field("_target", &D::_target)
        .field("_actualDIstance_temp", &D::_actualDIstance_temp)
        .field("startTime", &D::startTime)
        .field("Tempdis1", &D::Tempdis1)
        .field("total_dis_temp", &D::total_dis_temp);

    using E = CalculateExactDistance;
    // Also data only. loaclDist is spelled this way in both the string and the member, so
    // correcting one alone either breaks the build or changes the registered name.
    r.type<E>("CalculateExactDistance")
        .field("_allCheckPtsTrfm", &E::_allCheckPtsTrfm)
        .field("indexNo", &E::indexNo)
        .field("Totaldist", &E::Totaldist)
        .field("tempAlldis", &E::tempAlldis)
        .field("loaclDist", &E::loaclDist)
        .field("_Dist", &E::_Dist)
        .field("_intDis", &E::_intDis);
}

// Kept as a single chain, so the semicolon belongs after the last op; a new field or op goes in
// before it. Only public members can be named here, because this is a free function outside the
// class. Private helpers such as respawn and loadAsync therefore cannot be registered without
// changing their access.
void registerController(engine::TypeRegistry& r) {
    using G = GameController;
    // The fields mix several kinds of value: Ref handles to scene objects, shared_ptr sprites and
    // the Vec3 positions. The field named SpeedController shares its name with a class;
    // &G::SpeedController picks the data member, which is why the header writes the type as
    // ::SpeedController. The public member ao, the scene load in progress, is not registered, nor
    // is the static nextOk. The ops here take no arguments, including those the triggers call
    // directly, such as CrashPanelActive.
    r.type<G>("GameController")
        .field("_gamePlayPanel", &G::_gamePlayPanel)
        .field("_pausePanel", &G::_pausePanel)
        .field("_crashPanel", &G::_crashPanel)
        .field("_timeOutPanel", &G::_timeOutPanel)
        .field("_completePanel", &G::_completePanel)
        .field("_speedSlider", &G::_speedSlider)
        .field("_radioButtonSelect", &G::_radioButtonSelect)
        .field("_radioButtonDeselect", &G::_radioButtonDeselect)
        .field("_musicRadionButton", &G::_musicRadionButton)
        .field("_soundRadioButton", &G::_soundRadioButton)
        .field("_musicSlider", &G::_musicSlider)
        .field("_soundSlider", &G::_soundSlider)
        .field("_musicSymbole", &G::_musicSymbole)
        .field("_soundSymbole", &G::_soundSymbole)
        .field("soundSymboleOff", &G::soundSymboleOff)
        .field("SoundSymboleON", &G::SoundSymboleON)
        .field("_fillImage", &G::_fillImage)
        .field("_loadingTrainName", &G::_loadingTrainName)
        .field("_loadingSourceName", &G::_loadingSourceName)
        .field("_loadingDestinationName", &G::_loadingDestinationName)
        .field("_loadingMidStation", &G::_loadingMidStation)
        .field("_tips", &G::_tips)
        .field("_percentageLoadingTxt", &G::_percentageLoadingTxt)
        .field("_leveltimer", &G::_leveltimer)
        .field("_distanceCovered", &G::_distanceCovered)
        .field("_usedTime", &G::_usedTime)
        .field("_earnedXP", &G::_earnedXP)
        .field("_getRewarded", &G::_getRewarded)
        .field("_playerEngine", &G::_playerEngine)
        .field("_playerStartPos", &G::_playerStartPos)
        .field("_playerLastPos", &G::_playerLastPos)
        .field("DoubleCoinButton", &G::DoubleCoinButton)
        .field("NextButton", &G::NextButton)
        .field("HomeButton", &G::HomeButton)
        .field("_pantoButton", &G::_pantoButton)
        .field("_openedPantoImage", &G::_openedPantoImage)
        .field("_offPantoImage", &G::_offPantoImage)
        .field("_pantoSound", &G::_pantoSound)
        .field("SpeedController", &G::SpeedController)
        .field("_hittedAITrain", &G::_hittedAITrain)
        .field("_hittedObj", &G::_hittedObj)
        .field("_redImageSiganl", &G::_redImageSiganl)
        .field("_greenImageSiganl", &G::_greenImageSiganl)
        .field("_baseImageSiganl", &G::_baseImageSiganl)
        .field("stopMsg", &G::stopMsg)
        .field("bgFade", &G::bgFade)
        .op("GamePauseButton", &G::GamePauseButton)
        .op("ResumeGameAfterPause", &G::ResumeGameAfterPause)
        .op("SoundButton", &G::SoundButton)
        .op("MusicButton", &G::MusicButton)
        .op("OnValueChangedOfSoundSlider", &G::OnValueChangedOfSoundSlider)
        .op("OnValueChangedOfMusicSlider", &G::OnValueChangedOfMusicSlider)
        .op("SoundOkButton", &G::SoundOkButton)
        .op("PauseRetry", &G::PauseRetry)
        .op("PauseHomeALL", &G::PauseHomeALL)
        .op("LoadNextJourney", &G::LoadNextJourney)
        .op("LoadingScreenFillData", &G::LoadingScreenFillData)
        .op("LoadingScreenFillDataGoToHome", &G::LoadingScreenFillDataGoToHome)
        .op("PantoPlaybutton", &G::PantoPlaybutton)
        .op("PantoOffPlayPanelOn", &G::PantoOffPlayPanelOn)
        .op("watchcontinuegame", &G::watchcontinuegame)
        .op("AfterWatchVideoDoubleCoin", &G::AfterWatchVideoDoubleCoin)
        .op("DefaultTrainAccordingToJourney", &G::DefaultTrainAccordingToJourney)
        .op("DetectSelectedJourney", &G::DetectSelectedJourney)
        .op("GamePlayPanelActive", &G::GamePlayPanelActive)
        .op("PausePanelActive", &G::PausePanelActive)
        .op("CrashPanelActive", &G::CrashPanelActive)
        .op("TimePanelActive", &G::TimePanelActive)
        .op("CompletePanelActive", &G::CompletePanelActive)
        .op("WatchRespwanVideo", &G::WatchRespwanVideo)
        .op("HitTrain102", &G::HitTrain102)
        .op("HitTrain103", &G::HitTrain103)
        .op("InvokeSignaleOff", &G::InvokeSignaleOff)
        .op("CompletePanelDetails", &G::CompletePanelDetails)
        .op("LevelCompletedOnXPNextButton", &G::LevelCompletedOnXPNextButton);
}

// Several classes here have a field called _gameController. Each belongs to the chain of its own
// class, so the repeated name needs no prefix.
void registerEnds(engine::TypeRegistry& r) {
    using C = LevelComplete;
    // The outcome flag _levelCompleted is static and shared by all destination volumes, so it is
    // not part of an instance's fields. The private handle rest_, which holds the running 3 s
    // count, is left out too.
    r.type<C>("LevelComplete")
        .field("_gameController", &C::_gameController)
        .field("Temp", &C::Temp)
        .field("repeat", &C::repeat)
        .field("_soundManager", &C::_soundManager);

    using F = LevelFail;
    // _particleObject and _BlastParticle are separate entries because one refers to the scene
    // object and the other to the particle system on it. The static _levelFailed stays out, as it
    // belongs to the class and not to one obstacle.
    r.type<F>("LevelFail")
        .field("_gameController", &F::_gameController)
        .field("_soundManager", &F::_soundManager)
        .field("_particleObject", &F::_particleObject)
        .field("_BlastParticle", &F::_BlastParticle)
        .field("_speedControllerScriptLF", &F::_speedControllerScriptLF);

    // Registers the class name alone, with no field or op, so the class can be known by name while
    // none of its members is.
    r.type<PlayerCollisionDetact>("PlayerCollisionDetact");

    using W = MidStationWait;
    // _vec is a Vec2 and _leaveStationMsg a std::string, so the boarding text is registered data.
    // The limits are static constexpr and cannot be set through a field: changing the 5 s stop or
    // the 2 u/s threshold means editing the header and rebuilding. MessageClose is registered
    // though it is a timed call, not a button's action.
    r.type<W>("MidStationWait")
        .field("_rigidbody", &W::_rigidbody)
        .field("_midStationStopFail", &W::_midStationStopFail)
        .field("_UIMessagePopUp", &W::_UIMessagePopUp)
        .field("_vec", &W::_vec)
        .field("_leaveStationMsg", &W::_leaveStationMsg)
        .field("_PAIstartpoint", &W::_PAIstartpoint)
        .field("signalRedPhy", &W::signalRedPhy)
        .field("signalGreenPhy", &W::signalGreenPhy)
        .op("MessageClose", &W::MessageClose);

    using M = MidStationNotStopSimFail;
    // The speed controller field ends in MF here and in LF on the crash volume. The two names are
    // not interchangeable, although both members have the same type.
    r.type<M>("MidStationNotStopSimFail")
        .field("_gameController", &M::_gameController)
        .field("_playerEngine", &M::_playerEngine)
        .field("_speedControllerScriptMF", &M::_speedControllerScriptMF);
}

// Both classes here expose fields and no ops.
void registerScenery(engine::TypeRegistry& r) {
    using H = ObjectHideAndShow;
    // The signal names are not uniform: _HLSignal and _DASignal, but _LHSingnal and _ADSingnal.
    // Copy the spelling from the member when adding or looking up one of them.
    r.type<H>("ObjectHideAndShow")
        .field("_TurnObjectList", &H::_TurnObjectList)
        .field("_GeneralAIObjectList", &H::_GeneralAIObjectList)
        .field("_GeneralAITrainObjectList", &H::_GeneralAITrainObjectList)
        .field("_SpeedLimitObjectList", &H::_SpeedLimitObjectList)
        .field("_PlayerObjectList", &H::_PlayerObjectList)
        .field("_PlayerAITrainsObjectList", &H::_PlayerAITrainsObjectList)
        .field("_TrackerBlockerObjectList", &H::_TrackerBlockerObjectList)
        .field("_GreenLightObjectList", &H::_GreenLightObjectList)
        .field("_DefaultTrainsObjectList", &H::_DefaultTrainsObjectList)
        .field("_LevelCompleteObjectList", &H::_LevelCompleteObjectList)
        .field("_NextStationObjectList", &H::_NextStationObjectList)
        .field("_forwardJourneyObj", &H::_forwardJourneyObj)
        .field("_reverseJourneyObj", &H::_reverseJourneyObj)
        .field("_HLSignal", &H::_HLSignal)
        .field("_LHSingnal", &H::_LHSingnal)
        .field("_DASignal", &H::_DASignal)
        .field("_ADSingnal", &H::_ADSingnal);

    using A = ActiveObjectAccordingJourney;
    // Case differs between the four route names, as in _howarahToLucknow and _LucknowTohowarah,
    // and a lookup that compares text exactly depends on it.
    r.type<A>("ActiveObjectAccordingJourney")
        .field("_howarahToLucknow", &A::_howarahToLucknow)
        .field("_LucknowTohowarah", &A::_LucknowTohowarah)
        .field("_DelhiToAgra", &A::_DelhiToAgra)
        .field("_AgraToDelhi", &A::_AgraToDelhi);
}

}  // namespace

// The helpers sit in an unnamed namespace, so other source files cannot call them; a new helper
// has no effect until it is called from here. The timer comes before the controller that refers to
// it, and the controller before the end volumes that refer to the controller.
void registerLevelTypes(engine::TypeRegistry& registry) {
    registerTimer(registry);
    registerController(registry);
    registerEnds(registry);
    registerScenery(registry);
    using T = TutorialScript;
    // Field and op names can differ by one letter: Horn is data and HornT a method. The other
    // pairs do not match so neatly, as with Starin and StrainT, so an op's name cannot be derived
    // from its field's.
    registry.type<T>("TutorialScript")
        .field("paddleUp", &T::paddleUp)
        .field("breakPaddle", &T::breakPaddle)
        .field("Starin", &T::Starin)
        .field("Horn", &T::Horn)
        .op("paddleUpT", &T::paddleUpT)
        .op("brackPadelT", &T::brackPadelT)
        .op("StrainT", &T::StrainT)
        .op("HornT", &T::HornT)
        .op("FinishTutorial", &T::FinishTutorial);
}
