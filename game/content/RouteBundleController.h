#pragma once
// RouteBundleController — fetches the route bundle of the downloadable journeys (9 and up) for the journey
// list, on the journey list's own object (it finds the list there as a JourneyScreenView, and the list finds
// it). A press of the route's download button calls RouteDownloader with the bundle name:
//   - when "/AllRoute/" already holds NAME.assetBundles, a simulated download fills the bar over 25 s
//     (0.04 a second) without contacting the server, then marks the journey as downloaded;
//   - otherwise the content server protocol (DownloadController) with category "3", a 1 s wait before the
//     transfer, and "RETRY" / "Route download Interrupted" when it is interrupted. Once saved the journey's
//     key (its number in decimal) is 1 and the journey's load button is shown.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/content/DownloadController.h"

class JourneyScreenView;

class RouteBundleController : public DownloadController {
public:
    bool downloadOnRoute = true;  // idle: no transfer and no simulated download runs
    int JrnyNo = 0;               // journey whose route is being fetched, from "SELECTED_JOURNEY" at the press
    std::shared_ptr<engine::HttpRequest> wwwRoute;  // the running transfer

    // --- scene ---
    engine::Ref<engine::Object> _progressObj;  // the route's progress panel on the journey screen
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::Text> downloadTxt;        // "DOWNLOAD", "DOWNLOADING...", "COMPLETE" or "RETRY"
    engine::Ref<engine::Text> percentageProgTxt;
    engine::Ref<engine::Text> ErrorMSG;
    engine::Ref<engine::Object> downloadButton;  // clickable again after an interruption
    engine::Ref<engine::Object> downloadFailWarnPopUp1;
    engine::Ref<engine::Image> downloadBtnImageR;
    std::shared_ptr<engine::Sprite> downloadDullSprt;    // after completion
    std::shared_ptr<engine::Sprite> downloadBrightSprt;  // a download can be started

    bool fakeDownloadOn = false;  // a simulated download runs

    // --- protocol state ---
    std::string routeCatagoary;
    std::string requestApiURL;
    std::string sucessApiURL;
    std::string routeBundleID;
    std::string routeURL;

    void awake() override;

    // Starts the real or the simulated download of `bundleName` for "SELECTED_JOURNEY"; ignored while busy.
    void RouteDownloader(const std::string& bundleName);
    void HitRouteAPI(const std::string& bundleName);
    engine::Routine RouteDownloadAssetCallBack(std::string bundleName) { return transferRoutine(std::move(bundleName)); }
    void SaveDownloadedRouteAsset(const std::shared_ptr<engine::HttpRequest>& transfer, const std::string& bundleName);
    void FakeDownloading();
    void FakeSaveBundle();
    // Abandons a simulated download (the journey screen's prompt) and shows the download offer again.
    void FakeDownloadWWWDispose();
    // Abandons the route download and starts the level (the journey screen's warning panel).
    void yesButtonOnLetsWarn();
    void StopRouteCouroutine() { stopAllRoutines(); }

protected:
    ProtocolState protocol() override;
    Labels labels() override;
    float transferDelay() const override { return 1; }
    void onProgressFrame() override;
    void onInterrupted() override;
    void saveDownloaded(const std::shared_ptr<engine::HttpRequest>& transfer, const std::string& bundleName) override {
        SaveDownloadedRouteAsset(transfer, bundleName);
    }

private:
    engine::Routine fakeDownload();
    JourneyScreenView* journeyScreen() const;
    void showButtonImage(const std::shared_ptr<engine::Sprite>& sprite);
    void setButtonClickable(bool clickable);
    // A simulated download that ends without the route: idle, an empty bar, the bright button clickable.
    void offerDownloadAgain(const std::string& status, const std::string& error);
};
