/*
 * Describes the menu's behaviours to the engine's type registry: for each class, the fields and
 * operations to be reached by a text name, each tied to a C++ member pointer. registerMenuTypes is
 * the way in and runs three helpers, for the manager, the journey list and the garage. The
 * compiler checks the member pointers but not the texts, so renaming a member leaves its
 * registered name as it was. The code holds no state of its own; everything goes into the registry
 * passed in.
 */
#include "game/menu/MenuRegistry.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Serialization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/content/MenuCoachController.h"
#include "game/content/MenuLocomotiveController.h"
#include "game/content/RouteBundleController.h"
#include "game/menu/CoachSelection.h"
#include "game/menu/JourneyLockUnlock.h"
#include "game/menu/LocomotiveEngineShow.h"
#include "game/menu/MenuUIManager.h"
#include "game/menu/TrainSelection.h"
#include "game/menu/TurntableSpin.h"

namespace {

// Registers the camera view record first, then the manager, which has two such views, mainView and
// garageView. The working values qualityLevel, _trainselect and _userName are not registered: the
// manager sets them itself from the preferences, the button presses and the profile.
void registerManager(engine::TypeRegistry& r) {
    using V = MenuUIManager::View;
    // A plain record with fields and no operations. MenuUIManager::placeCamera uses all four:
    // position and euler move the camera object, fieldOfView and farClip go to its Camera
    // component. A field added to View needs a line here as well to be reachable by name.
    r.record<V>("MenuView")
        .field("position", &V::position)
        .field("euler", &V::euler)
        .field("fieldOfView", &V::fieldOfView)
        .field("farClip", &V::farClip);
    using T = MenuUIManager;
    // The operations take no arguments; the two slider ones, for instance, read the value from the
    // slider object themselves. ResetAllTrain is not listed, so it has no name here and runs from
    // ApplicationExit and StopDownloadingPopExit. The texts keep the members' own spelling, such
    // as carearPanel and _soundSymbole.
    r.type<T>("MenuUIManager")
        .field("menuPanel", &T::menuPanel)
        .field("infoPanel", &T::infoPanel)
        .field("settingPanel", &T::settingPanel)
        .field("locomotivePanel", &T::locomotivePanel)
        .field("carearPanel", &T::carearPanel)
        .field("_aboutUsPanel", &T::_aboutUsPanel)
        .field("_myCamera", &T::_myCamera)
        .field("_menuScene", &T::_menuScene)
        .field("_GarageScene", &T::_GarageScene)
        .field("_homeSoundSource", &T::_homeSoundSource)
        .field("_buttonTapSource", &T::_buttonTapSource)
        .field("_soundSlider", &T::_soundSlider)
        .field("_musicSlider", &T::_musicSlider)
        .field("_soundSymbole", &T::_soundSymbole)
        .field("_musicSymbole", &T::_musicSymbole)
        .field("SoundSymboleON", &T::SoundSymboleON)
        .field("soundSymboleOff", &T::soundSymboleOff)
        .field("_soundRadioButton", &T::_soundRadioButton)
        .field("_musicRadionButton", &T::_musicRadionButton)
        .field("_radioButtonSelect", &T::_radioButtonSelect)
        .field("_radioButtonDeselect", &T::_radioButtonDeselect)
        .field("autoSymbol", &T::autoSymbol)
        .field("daySymbol", &T::daySymbol)
        .field("cloudySymbol", &T::cloudySymbol)
        .field("nightSymbol", &T::nightSymbol)
        .field("autoBtnImg", &T::autoBtnImg)
        .field("dayBtnImg", &T::dayBtnImg)
        .field("cloudyBtnImg", &T::cloudyBtnImg)
        .field("nightBtnImg", &T::nightBtnImg)
        .field("activeColor", &T::activeColor)
        .field("deactiveColor", &T::deactiveColor)
        .field("blueBaseImg", &T::blueBaseImg)
        .field("blackBaseImg", &T::blackBaseImg)
        .field("qualityLevel1", &T::qualityLevel1)
        .field("qualityLevel2", &T::qualityLevel2)
        .field("qualityLevel3", &T::qualityLevel3)
        .field("trainDetailList", &T::trainDetailList)
        .field("LeftArrow", &T::LeftArrow)
        .field("RightArrow", &T::RightArrow)
        .field("menuprofileName", &T::menuprofileName)
        .field("garageProfileName", &T::garageProfileName)
        .field("menuProfilePic", &T::menuProfilePic)
        .field("garageProfilePic", &T::garageProfilePic)
        .field("stopDownloadingPop", &T::stopDownloadingPop)
        .field("_exitQuestion", &T::_exitQuestion)
        .field("_routeBundleController", &T::_routeBundleController)
        .field("_menuLocoController", &T::_menuLocoController)
        .field("moreAppsUrl", &T::moreAppsUrl)
        .field("privacyPolicyUrl", &T::privacyPolicyUrl)
        .field("game1Url", &T::game1Url)
        .field("socialPageUrl", &T::socialPageUrl)
        .field("mainView", &T::mainView)
        .field("garageView", &T::garageView)
        .op("MenuPanelActive", &T::MenuPanelActive)
        .op("CarearPanelActive", &T::CarearPanelActive)
        .op("LocomotivePanelActive", &T::LocomotivePanelActive)
        .op("InfoPanelActive", &T::InfoPanelActive)
        .op("SettingPanelActive", &T::SettingPanelActive)
        .op("ExitPanelActive", &T::ExitPanelActive)
        .op("LowQuality", &T::LowQuality)
        .op("MediumQuality", &T::MediumQuality)
        .op("HighQuality", &T::HighQuality)
        .op("SoundButton", &T::SoundButton)
        .op("MusicButton", &T::MusicButton)
        .op("OnValueChangedOfSoundSlider", &T::OnValueChangedOfSoundSlider)
        .op("OnValueChangedOfMusicSlider", &T::OnValueChangedOfMusicSlider)
        .op("SoundOkButton", &T::SoundOkButton)
        .op("SelectAutoJourney", &T::SelectAutoJourney)
        .op("SelectDayJourney", &T::SelectDayJourney)
        .op("SelectCloudyJourney", &T::SelectCloudyJourney)
        .op("SelectNightJourney", &T::SelectNightJourney)
        .op("LocomotiveLeftArrow", &T::LocomotiveLeftArrow)
        .op("LocomotiveRightArrow", &T::LocomotiveRightArrow)
        .op("AchievementDataFetch", &T::AchievementDataFetch)
        .op("OpenAboutButton", &T::OpenAboutButton)
        .op("closeAboutPanel", &T::closeAboutPanel)
        .op("MoreApps", &T::MoreApps)
        .op("PrivacyPolicy", &T::PrivacyPolicy)
        .op("Game1Link", &T::Game1Link)
        .op("FaceBookLink", &T::FaceBookLink)
        .op("PlayMToA", &T::PlayMToA)
        .op("ApplicationExit", &T::ApplicationExit)
        .op("StopDownloadingPopExit", &T::StopDownloadingPopExit)
        .op("NoPopExit", &T::NoPopExit)
        .op("PlayButtonTapSound", &T::PlayButtonTapSound);
}

// Registers the journey list and the row type nested in it. The alias T stands for a different
// class in each helper, so a line moved from one to another would bind to the wrong class or fail
// to compile.
void registerJourneys(engine::TypeRegistry& r) {
    using R = JourneyLockUnlock::Row;
    // The registered name is longer than the C++ one, because a bare "Row" would not tell its
    // owner among the other menu types; "MenuView" does the same for View.
    r.record<R>("JourneyDownloadRow")
        .field("caption", &R::caption)
        .field("percentage", &R::percentage)
        .field("button", &R::button)
        .field("fill", &R::fill)
        .field("buttonImage", &R::buttonImage);
    using T = JourneyLockUnlock;
    // Similar references are spelled differently from class to class: the manager is
    // _menuUIManager here but _menuUIManger in LocomotiveEngineShow, and _locomotiveEngineShow
    // here has the near twin _locomotiveEngineshow in TrainSelection. Take a name from its own
    // block, not from a neighbour.
    r.type<T>("JourneyLockUnlock")
        .field("_journey", &T::_journey)
        .field("_RouteSelecteBaseImageList", &T::_RouteSelecteBaseImageList)
        .field("allLoadButtons", &T::allLoadButtons)
        .field("allLoadText", &T::allLoadText)
        .field("allDownloadButtons", &T::allDownloadButtons)
        .field("objlock", &T::objlock)
        .field("_menuUIManager", &T::_menuUIManager)
        .field("_loadingScreen", &T::_loadingScreen)
        .field("fillImage", &T::fillImage)
        .field("_percentageLoadingTxt", &T::_percentageLoadingTxt)
        .field("_loadingTrainName", &T::_loadingTrainName)
        .field("_loadingSourceName", &T::_loadingSourceName)
        .field("_loadingDestinationName", &T::_loadingDestinationName)
        .field("_loadingMidStation", &T::_loadingMidStation)
        .field("_tipsText", &T::_tipsText)
        .field("downloadButton", &T::downloadButton)
        .field("blackImg", &T::blackImg)
        .field("tempRouteName", &T::tempRouteName)
        .field("engineRow", &T::engineRow)
        .field("coachRow", &T::coachRow)
        .field("routeRow", &T::routeRow)
        .field("downloadDullSprt", &T::downloadDullSprt)
        .field("downloadBrightSprt", &T::downloadBrightSprt)
        .field("playNowButton", &T::playNowButton)
        .field("PlayNowImg", &T::PlayNowImg)
        .field("playNowDul", &T::playNowDul)
        .field("playNowBright", &T::playNowBright)
        .field("_multipleDwnldPopUp", &T::_multipleDwnldPopUp)
        .field("letsGoWarnPopUp", &T::letsGoWarnPopUp)
        .field("multipleDownloadWarnPopUp", &T::multipleDownloadWarnPopUp)
        .field("noInternetWarnPopUp", &T::noInternetWarnPopUp)
        .field("_menuCoachController", &T::_menuCoachController)
        .field("_menuLocoController", &T::_menuLocoController)
        .field("_locomotiveEngineShow", &T::_locomotiveEngineShow)
        .op("SelectedJourney", &T::SelectedJourney)
        .op("ShowJourney", &T::ShowJourney)
        .op("NextJourney", &T::NextJourney)
        .op("PreviousJourney", &T::PreviousJourney)
        .op("LoadAllfunction", &T::LoadAllfunction)
        .op("LoadLevelJourney", &T::LoadLevelJourney)
        .op("QuickPlayLevelLoad", &T::QuickPlayLevelLoad)
        .op("NewDownLoadButton", &T::NewDownLoadButton)
        .op("ShowLoadButton", &T::ShowLoadButton)
        .op("JourneyLocoDownLoader", &T::JourneyLocoDownLoader)
        .op("JourneyCoachDownLoader", &T::JourneyCoachDownLoader)
        .op("OpenMultiplePopUp", &T::OpenMultiplePopUp)
        .op("CancelMultiplePopUp", &T::CancelMultiplePopUp)
        .op("YesClkOnWarnPopUp", &T::YesClkOnWarnPopUp)
        .op("CancelAllPopUp", &T::CancelAllPopUp)
        .op("HideJourneyDetails", &T::HideJourneyDetails);
}

// Registers the garage view, then the locomotive and coach slot buttons and the turntable's spin.
// The view takes a slot as a number, while the two button classes have one operation per slot.
void registerGarage(engine::TypeRegistry& r) {
    using T = LocomotiveEngineShow;
    // The two thumbnail operations take the slot number as an int; the others here take nothing.
    // showingTrainNo, showingCoachNo and the two previousSelection fields are left out, so they
    // begin at the header's 0 and change in code. slotModels and shownSlot serve C++ callers
    // through GarageView. The lists count from different slots: slot 7 is element 6 of
    // newEngineList but element 0 of eyeListEngine.
    r.type<T>("LocomotiveEngineShow")
        .field("enginePanel", &T::enginePanel)
        .field("coachPanel", &T::coachPanel)
        .field("_engineObject", &T::_engineObject)
        .field("_engineThumbObject", &T::_engineThumbObject)
        .field("_engineDetailsObject", &T::_engineDetailsObject)
        .field("_coachObject", &T::_coachObject)
        .field("_coachThumbObject", &T::_coachThumbObject)
        .field("_coachdetailsObject", &T::_coachdetailsObject)
        .field("newEngineList", &T::newEngineList)
        .field("newCoachList", &T::newCoachList)
        .field("newEngineDetailsList", &T::newEngineDetailsList)
        .field("newCoachDetailsList", &T::newCoachDetailsList)
        .field("selectionBarEngine", &T::selectionBarEngine)
        .field("selectionBarCoach", &T::selectionBarCoach)
        .field("eyeListEngine", &T::eyeListEngine)
        .field("downloadListEngine", &T::downloadListEngine)
        .field("selectListEngine", &T::selectListEngine)
        .field("eyeListCoach", &T::eyeListCoach)
        .field("downloadListCoach", &T::downloadListCoach)
        .field("selectListCoach", &T::selectListCoach)
        .field("downloadActiveImg", &T::downloadActiveImg)
        .field("engineTab", &T::engineTab)
        .field("coachTab", &T::coachTab)
        .field("tabOn", &T::tabOn)
        .field("tabOff", &T::tabOff)
        .field("_warnPopUp", &T::_warnPopUp)
        .field("_menuUIManger", &T::_menuUIManger)
        .field("locoController", &T::locoController)
        .field("coachController", &T::coachController)
        .op("SelectionOfEngineThumbNail", &T::SelectionOfEngineThumbNail)
        .op("SelectionOfCoachThumbNail", &T::SelectionOfCoachThumbNail)
        .op("EngineActiveButton", &T::EngineActiveButton)
        .op("CoachesActiveButton", &T::CoachesActiveButton)
        .op("PlayNowButton", &T::PlayNowButton)
        .op("BackButtonOnLocomotiveSection", &T::BackButtonOnLocomotiveSection)
        .op("LocoDisposeManual", &T::LocoDisposeManual)
        .op("CancelPopUp", &T::CancelPopUp)
        .op("NextSlot", &T::NextSlot)
        .op("PreviousSlot", &T::PreviousSlot)
        .op("SwitchSubPanel", &T::SwitchSubPanel);

    using L = TrainSelection;
    // The slot is part of the operation's name, so a ninth slot would need a new method and a new
    // line here. ResetAllTrain is registered under the same name for CoachSelection, so the name
    // alone does not tell which class is meant.
    r.type<L>("TrainSelection")
        .field("_trainSELECTED", &L::_trainSELECTED)
        .field("_trainSELECTnoVideo", &L::_trainSELECTnoVideo)
        .field("_trainSELECT", &L::_trainSELECT)
        .field("slotImages", &L::slotImages)
        .field("_unlockAlltrainButton", &L::_unlockAlltrainButton)
        .field("_locomotiveEngineshow", &L::_locomotiveEngineshow)
        .op("Train1", &L::Train1)
        .op("Train2", &L::Train2)
        .op("Train3", &L::Train3)
        .op("Train4", &L::Train4)
        .op("Train5", &L::Train5)
        .op("Train6", &L::Train6)
        .op("Train7", &L::Train7)
        .op("Train8", &L::Train8)
        .op("ResetAllTrain", &L::ResetAllTrain);

    using C = CoachSelection;
    // Has the same fields as TrainSelection except for the last, which is _journeylockUnlockScript
    // here and _locomotiveEngineshow there. The digit that ends each coach operation's name gives
    // its place in the row, 1 to 8.
    r.type<C>("CoachSelection")
        .field("_trainSELECTED", &C::_trainSELECTED)
        .field("_trainSELECTnoVideo", &C::_trainSELECTnoVideo)
        .field("_trainSELECT", &C::_trainSELECT)
        .field("slotImages", &C::slotImages)
        .field("_unlockAlltrainButton", &C::_unlockAlltrainButton)
        .field("_journeylockUnlockScript", &C::_journeylockUnlockScript)
        .op("AcCoach1", &C::AcCoach1)
        .op("RajhdhaniCoach2", &C::RajhdhaniCoach2)
        .op("ShatabdiCoach3", &C::ShatabdiCoach3)
        .op("CoalCoach4", &C::CoalCoach4)
        .op("FuelCoach5", &C::FuelCoach5)
        .op("GatimaanCoach6", &C::GatimaanCoach6)
        .op("GaribrathCoach7", &C::GaribrathCoach7)
        .op("HumsafarCoach8", &C::HumsafarCoach8)
        .op("ResetAllTrain", &C::ResetAllTrain);

    // Only one number is registered and no operation, so nothing can be called on it by name.
    r.type<TurntableSpin>("TurntableSpin").field("degreesPerSecond", &TurntableSpin::degreesPerSecond);
}

}  // namespace

// The one function here that other source files can call, since the helpers sit in an unnamed
// namespace. A new menu behaviour has to be registered here or in a helper called from here; a
// helper that is only written and not called adds nothing to the registry.
void registerMenuTypes(engine::TypeRegistry& registry) {
    registerManager(registry);
    registerJourneys(registry);
    registerGarage(registry);
}
