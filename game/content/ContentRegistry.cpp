/*
 * Binds the content-delivery classes to the type registry, giving each listed member a text name
 * through which scene and template files can reach it. registerContentTypes() is the way in: it
 * runs one helper per download controller, then registers the route types itself. The locomotive
 * and coach helpers both start from modelController(), which binds the members the two classes
 * have in common and returns the builder for the helper to extend.
 */
#include "game/content/ContentRegistry.h"

#include "engine/core/Serialization.h"
#include "game/content/MenuCoachController.h"
#include "game/content/MenuLocomotiveController.h"
#include "game/content/RouteBundleController.h"
#include "game/content/RouteInstatiator.h"
#include "game/content/RouteLinks.h"

namespace {

// The route controller does not go through modelController(), because its members go by other
// names: _progressObj and progressBar here, _progressObject and progressFillbar there.
void registerRouteController(engine::TypeRegistry& r) {
    using R = RouteBundleController;
    // The quoted names repeat the members' spelling letter for letter, "routeCatagoary" and
    // "sucessApiURL" included. The compiler checks only the &R:: side, so a slip in the quoted
    // text still builds, but registers the member under a name that existing files do not use.
    r.type<R>("RouteBundleController")
        .field("downloadOnRoute", &R::downloadOnRoute)
        .field("JrnyNo", &R::JrnyNo)
        .field("_progressObj", &R::_progressObj)
        .field("progressBar", &R::progressBar)
        .field("downloadTxt", &R::downloadTxt)
        .field("percentageProgTxt", &R::percentageProgTxt)
        .field("ErrorMSG", &R::ErrorMSG)
        .field("downloadButton", &R::downloadButton)
        .field("downloadFailWarnPopUp1", &R::downloadFailWarnPopUp1)
        .field("fakeDownloadOn", &R::fakeDownloadOn)
        .field("downloadBtnImageR", &R::downloadBtnImageR)
        .field("downloadDullSprt", &R::downloadDullSprt)
        .field("downloadBrightSprt", &R::downloadBrightSprt)
        .field("routeCatagoary", &R::routeCatagoary)
        .field("requestApiURL", &R::requestApiURL)
        .field("sucessApiURL", &R::sucessApiURL)
        .field("routeBundleID", &R::routeBundleID)
        .field("routeURL", &R::routeURL)
        .op("RouteDownloader", &R::RouteDownloader)
        .op("HitRouteAPI", &R::HitRouteAPI)
        .op("SucessRequestApi", &R::SucessRequestApi)
        .op("FakeDownloading", &R::FakeDownloading)
        .op("FakeSaveBundle", &R::FakeSaveBundle)
        .op("FakeDownloadWWWDispose", &R::FakeDownloadWWWDispose)
        .op("yesButtonOnLetsWarn", &R::yesButtonOnLetsWarn)
        .op("StopRouteCouroutine", &R::StopRouteCouroutine);
}

// The fields both model controllers have under the same names.
template <class T>
engine::TypeBuilder<T> modelController(engine::TypeRegistry& r, const std::string& name) {
    // Every &T:: member below must exist in both controllers. Renaming one in a single class stops
    // the build here; a member that only one class has belongs in that class's own helper.
    auto b = r.type<T>(name);
    b.field("downloadOn", &T::downloadOn)
        .field("_locomotiveEngineShowScript", &T::_locomotiveEngineShowScript)
        .field("locomotivePanel", &T::locomotivePanel)
        .field("_downloadButtonList", &T::_downloadButtonList)
        .field("selectButtonList", &T::selectButtonList)
        .field("_eyeList", &T::_eyeList)
        .field("selectedButton", &T::selectedButton)
        .field("selectedButtonImage", &T::selectedButtonImage)
        .field("downloadActiveImg", &T::downloadActiveImg)
        .field("downloadNonActiveImg", &T::downloadNonActiveImg)
        .field("tryAgainDownload", &T::tryAgainDownload)
        .field("Roller", &T::Roller)
        .field("_progressObject", &T::_progressObject)
        .field("progressFillbar", &T::progressFillbar)
        .field("ShowDownloadingTxt", &T::ShowDownloadingTxt)
        .field("ProgressPercentage", &T::ProgressPercentage)
        .field("errorMsg", &T::errorMsg)
        .field("warningObj", &T::warningObj)
        .field("downloadingWarning", &T::downloadingWarning)
        .field("requestApiURL", &T::requestApiURL)
        .field("sucessApiURL", &T::sucessApiURL)
        .op("HideEyeDownloadButton", &T::HideEyeDownloadButton)
        .op("WarningHideInvoke", &T::WarningHideInvoke)
        .op("SucessRequestApi", &T::SucessRequestApi);
    // Handed back so the caller can go on adding to the same type; the shared members are thus
    // bound before the controller's own.
    return b;
}

// On top of the shared progressFillbar, ShowDownloadingTxt, ProgressPercentage, errorMsg and
// _progressObject, this controller has two more of each, ending in Jrny and in L. They are
// separate fields, so a file has to fill each set on its own.
void registerLocomotiveController(engine::TypeRegistry& r) {
    using L = MenuLocomotiveController;
    // HitCoachAPI is the op's name on this type too. Both model controllers bind it, so the name
    // alone does not tell which controller is meant; the type does.
    modelController<L>(r, "MenuLocomotiveController")
        .field("preEngineList", &L::preEngineList)
        .field("postEngineList", &L::postEngineList)
        .field("progressFillbarJrny", &L::progressFillbarJrny)
        .field("ShowDownloadingTxtJrny", &L::ShowDownloadingTxtJrny)
        .field("ProgressPercentageJrny", &L::ProgressPercentageJrny)
        .field("errorMsgJrny", &L::errorMsgJrny)
        .field("progressFillbarL", &L::progressFillbarL)
        .field("ShowDownloadingTxtL", &L::ShowDownloadingTxtL)
        .field("ProgressPercentageL", &L::ProgressPercentageL)
        .field("errorMsgL", &L::errorMsgL)
        .field("_progressObjectJrny", &L::_progressObjectJrny)
        .field("_progressObjectL", &L::_progressObjectL)
        .field("_jrnyLockUnlkScript", &L::_jrnyLockUnlkScript)
        .field("locoCatagoary", &L::locoCatagoary)
        .field("locoBundleID", &L::locoBundleID)
        .field("locoURL", &L::locoURL)
        .op("CheckEngineDownloadedAsset", &L::CheckEngineDownloadedAsset)
        .op("CheckSingleEngineDownloadedAsset", &L::CheckSingleEngineDownloadedAsset)
        .op("EngineDownloader", &L::EngineDownloader)
        .op("HitCoachAPI", &L::HitCoachAPI)
        .op("StopLocoCouroutine", &L::StopLocoCouroutine);
}

// The extra progress members end in JrnyC and C here, where the locomotive's end in Jrny and L.
// The template takes a member by one exact name, so these pairs are bound separately in each
// helper.
void registerCoachController(engine::TypeRegistry& r) {
    using C = MenuCoachController;
    modelController<C>(r, "MenuCoachController")
        .field("preCoachList", &C::preCoachList)
        .field("postCoachList", &C::postCoachList)
        .field("progressFillbarJrnyC", &C::progressFillbarJrnyC)
        .field("ShowDownloadingTxtJrnyC", &C::ShowDownloadingTxtJrnyC)
        .field("ProgressPercentageJrnyC", &C::ProgressPercentageJrnyC)
        .field("errorMsgJrnyC", &C::errorMsgJrnyC)
        .field("progressFillbarC", &C::progressFillbarC)
        .field("ShowDownloadingTxtC", &C::ShowDownloadingTxtC)
        .field("ProgressPercentageC", &C::ProgressPercentageC)
        .field("errorMsgC", &C::errorMsgC)
        .field("_progressObjectJrnyC", &C::_progressObjectJrnyC)
        .field("_progressObjectC", &C::_progressObjectC)
        .field("_jrnyLockUnlkScriptC", &C::_jrnyLockUnlkScriptC)
        .field("coachCatagoary", &C::coachCatagoary)
        .field("coachBundleID", &C::coachBundleID)
        .field("coachURL", &C::coachURL)
        .op("CheckCoachDownloadedAsset", &C::CheckCoachDownloadedAsset)
        .op("CheckSingleCoachDownloadedAsset", &C::CheckSingleCoachDownloadedAsset)
        .op("CoachDownloader", &C::CoachDownloader)
        .op("HitCoachAPI", &C::HitCoachAPI)
        .op("StopCoachCouroutine", &C::StopCoachCouroutine);
}

}  // namespace

void registerContentTypes(engine::TypeRegistry& registry) {
    // The helpers sit in an unnamed namespace and can be reached only from here, so a new
    // controller's helper needs its call added to this list.
    registerRouteController(registry);
    registerLocomotiveController(registry);
    registerCoachController(registry);
    // Bound by type name alone: no field or op is registered for it, so a new member that files
    // should fill needs its own entry here.
    registry.type<RouteInstatiator>("RouteInstatiator");
    // RouteLink and RouteObject go in through record(), not type(), and carry fields without ops.
    registry.record<RouteLink>("RouteLink")
        .field("target", &RouteLink::target)
        .field("component", &RouteLink::component)
        .field("field", &RouteLink::field)
        .field("value", &RouteLink::value);
    registry.record<RouteObject>("RouteObject")
        .field("id", &RouteObject::id)
        .field("name", &RouteObject::name)
        .field("path", &RouteObject::path);
    registry.type<RouteLinks>("RouteLinks").field("links", &RouteLinks::links).field("objects", &RouteLinks::objects);
}
