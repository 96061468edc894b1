/*
 * Drives the route download panel. A press on a route missing from the cache runs the real
 * protocol of the base class; for one already cached, a simulated download fills the bar in 25
 * steps of a second each. Both finish by marking the journey as downloaded and offering its load
 * button. They share downloadOnRoute as the idle flag, so every way out of a download must set it
 * back to true or later presses are ignored.
 */
#include "game/content/RouteBundleController.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/device/Device.h"
#include "engine/ui/Button.h"
#include "game/content/BundleCache.h"
#include "game/content/MenuViews.h"
#include "game/data/PrefKeys.h"

namespace {

constexpr float kFakeStep = 0.04f;    // bar fill added per simulated second
constexpr int kFakeSteps = 25;        // 0.04 × 25 = a full bar

void setText(engine::Text* t, const std::string& s) {
    if (t) t->text = s;
}

}  // namespace

void RouteBundleController::awake() {
    setUpProtocol("3");
    JrnyNo = 0;
    fakeDownloadOn = false;
}

DownloadController::ProtocolState RouteBundleController::protocol() {
    return {routeCatagoary, requestApiURL, sucessApiURL, routeBundleID, routeURL, wwwRoute, downloadOnRoute};
}

DownloadController::Labels RouteBundleController::labels() {
    return {progressBar.get(), downloadTxt.get(), percentageProgTxt.get(), ErrorMSG.get()};
}

// Looked up on this controller's own object at each call; the result can be null, so callers test
// it.
JourneyScreenView* RouteBundleController::journeyScreen() const { return object().getComponent<JourneyScreenView>(); }

void RouteBundleController::showButtonImage(const std::shared_ptr<engine::Sprite>& sprite) {
    if (downloadBtnImageR) downloadBtnImageR->sprite = sprite;
}

void RouteBundleController::setButtonClickable(bool clickable) {
    if (auto* b = downloadButton ? downloadButton->getComponent<engine::Button>() : nullptr) b->interactable = clickable;
}

void RouteBundleController::RouteDownloader(const std::string& bundleName) {
    if (!downloadOnRoute || requestPending()) return;
    // Fixed at the press: the completion steps mark and unlock this journey even if the selection
    // changes while the download runs.
    JrnyNo = Pref::get(Keys::SELECTED_JOURNEY);
    engine::Log::info("journey value..." + std::to_string(Pref::get(Keys::routeDownloaded(JrnyNo))));
    if (BundleCache::holds(BundleCache::kRouteFolder, bundleName)) {
        engine::Log::info("Fake Downloading. Call...");
        FakeDownloading();
    } else {
        engine::Log::info("Real Downloading. Call...");
        HitRouteAPI(bundleName);
    }
}

void RouteBundleController::HitRouteAPI(const std::string& bundleName) { sendBundleRequest(bundleName); }

void RouteBundleController::SaveDownloadedRouteAsset(const std::shared_ptr<engine::HttpRequest>& transfer,
                                                     const std::string& bundleName) {
    // Must come first: a file the cache rejects leaves the journey locked and its downloaded mark
    // unset, and the interruption step has then already run.
    if (!writeToCache(BundleCache::kRouteFolder, bundleName, transfer)) return;
    if (JourneyScreenView* screen = journeyScreen()) screen->ShowLoadButton(JrnyNo);
    setText(downloadTxt.get(), "COMPLETE");
    if (progressBar) progressBar->fillAmount = 1;
    setText(percentageProgTxt.get(), "100%");
    Pref::set(Keys::routeDownloaded(JrnyNo), 1);
    showButtonImage(downloadDullSprt);
    downloadOnRoute = true;
    if (wwwRoute) wwwRoute->dispose();
    SucessRequestApi();
}

// Wipes the error text that an earlier interrupted attempt may have left, once the new transfer is
// running.
void RouteBundleController::onProgressFrame() { setText(ErrorMSG.get(), ""); }

// Only the route panel's own part; the base step resets the bar, the percentage and the idle flag.
// Without the last line the player could not press again to retry.
void RouteBundleController::onInterrupted() {
    setText(downloadTxt.get(), "RETRY");
    setText(ErrorMSG.get(), "Route download Interrupted");
    showButtonImage(downloadBrightSprt);
    setButtonClickable(true);
}

void RouteBundleController::FakeDownloading() { startRoutine(fakeDownload()); }

engine::Routine RouteBundleController::fakeDownload() {
    downloadOnRoute = false;
    fakeDownloadOn = true;
    setText(downloadTxt.get(), "DOWNLOADING...");
    // Counting whole steps keeps 25 steps exactly a full bar (adding 0.04 up drifts below 1).
    for (int step = 0;;) {
        // The bar's own fill decides when the run ends, so a bar that is already full on entry
        // completes at once. Without a bar the step count stands in: step 10 gives 0.4, and step
        // 25 gives 1 and finishes.
        float shown = progressBar ? progressBar->fillAmount : float(step) * kFakeStep;
        if (shown >= 1 || step >= kFakeSteps) {
            FakeSaveBundle();
            co_return;
        }
        co_await engine::seconds(1);
        float f = float(++step) * kFakeStep;
        setText(percentageProgTxt.get(), percentageText(f));
        if (progressBar) progressBar->fillAmount = f;
        engine::Log::info("Fake Downloading....");
        // Nothing is being transferred, yet losing the network ends the simulation just as it
        // would look for a real download.
        if (engine::Device::reachability() == engine::NetworkReachability::NotReachable) {
            offerDownloadAgain("RETRY", "Route download Interrupted");
            stopAllRoutines();
            co_return;
        }
        co_await engine::nextFrame();
    }
}

// Leaves the panel and the saved mark as SaveDownloadedRouteAsset() does, but writes no file and
// posts no success callback, since the bundle was already in the cache.
void RouteBundleController::FakeSaveBundle() {
    if (JourneyScreenView* screen = journeyScreen()) screen->ShowLoadButton(JrnyNo);
    setText(downloadTxt.get(), "COMPLETE");
    showButtonImage(downloadDullSprt);
    if (progressBar) progressBar->fillAmount = 1;
    setText(percentageProgTxt.get(), "100%");
    Pref::set(Keys::routeDownloaded(JrnyNo), 1);
    downloadOnRoute = true;
    fakeDownloadOn = false;
}

// The simulated download's counterpart to the base interruption step, used for both a lost network
// and a cancel. It sets the idle flag and re-enables the button, so RouteDownloader() accepts the
// next press.
void RouteBundleController::offerDownloadAgain(const std::string& status, const std::string& error) {
    setText(downloadTxt.get(), status);
    showButtonImage(downloadBrightSprt);
    downloadOnRoute = true;
    setText(percentageProgTxt.get(), "0%");
    if (progressBar) progressBar->fillAmount = 0;
    setText(ErrorMSG.get(), error);
    setButtonClickable(true);
    fakeDownloadOn = false;
}

void RouteBundleController::FakeDownloadWWWDispose() {
    offerDownloadAgain("DOWNLOAD", "");
    if (JourneyScreenView* screen = journeyScreen())
        screen->CheckAllJourneyDependencies(BundleCache::kRouteBundle, Pref::get(Keys::SELECTED_JOURNEY));
    // Without this a simulated download still waiting for its next second would go on and fill the
    // bar that was just emptied.
    stopAllRoutines();
}

void RouteBundleController::yesButtonOnLetsWarn() {
    JourneyScreenView* screen = journeyScreen();
    if (_progressObj) _progressObj->setActive(false);
    if (engine::Object* pressed = screen ? screen->selectedButtondownObject() : nullptr) pressed->setActive(true);
    setText(percentageProgTxt.get(), "0%");
    downloadOnRoute = true;
    if (progressBar) progressBar->fillAmount = 0;
    if (downloadFailWarnPopUp1) downloadFailWarnPopUp1->setActive(false);
    // The routines stop before the request is disposed, so that none of them goes on polling a
    // disposed transfer. wwwRoute is still null if no transfer has been started.
    stopAllRoutines();
    if (wwwRoute) wwwRoute->dispose();
    // Comes last, so the panel, the flag and the transfer are already settled when the journey
    // starts.
    if (screen) screen->LoadLevelJourney();
}
