/*
 * Runs a bundle download in two steps: sendBundleRequest posts the name and CallbackRequestAPI
 * reads the answer, then transferRoutine fetches the file frame by frame and hands it to
 * saveDownloaded. Failures end in interrupt(), which resets the display and stops the routines.
 * setUpProtocol must come first, as it supplies the addresses. The steps share state through
 * protocol(), whose fields are written in one method and read back in another, so they must refer
 * to the controller's own data.
 */
#include "game/content/DownloadController.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/device/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/BundleCache.h"
#include "game/content/BundleResponse.h"
#include "game/content/ContentSettings.h"

namespace {

constexpr std::size_t kLoggedAnswer = 400;  // characters of a server answer written to the log

// Server answers reach the log only as one printable, shortened line.
std::string printable(const std::string& text) {
    std::string out = text.substr(0, kLoggedAnswer);
    // iscntrl is undefined for negative values, hence the cast to unsigned char.
    for (char& c : out)
        if (std::iscntrl(static_cast<unsigned char>(c))) c = ' ';
    return text.size() > kLoggedAnswer ? out + "..." : out;
}

void setText(engine::Text* t, const std::string& text) {
    if (t) t->text = text;
}

void setFill(engine::Image* i, float fill) {
    if (i) i->fillAmount = fill;
}

}  // namespace

std::string DownloadController::percentageText(float progress) {
    // Truncates, so 0.999 shows 99 % and 100 % appears only at full progress.
    return std::to_string(int(progress * 100)) + " %";
}

void DownloadController::setUpProtocol(const char* category) {
    ProtocolState p = protocol();
    p.category = category;
    p.requestApiURL = ContentSettings::requestEndpoint();
    p.sucessApiURL = ContentSettings::successEndpoint();
    p.idle = true;
}

void DownloadController::sendBundleRequest(const std::string& bundleName) {
    ProtocolState p = protocol();
    outcome_ = Outcome::Running;
    // Only a warning: the request is still posted, and CallbackRequestAPI deals with its failure
    // like any other.
    if (ContentSettings::baseAddress().empty())
        engine::Log::warning("Downloads: no content server is set (--content-server or the CONTENT_SERVER preference)");
    bundleRequest_ = engine::HttpRequest::postForm(p.requestApiURL, {{"category", p.category}, {"bundleName", bundleName}},
                                                   ContentSettings::requestLimits());
    startRoutine(CallbackRequestAPI(bundleRequest_));
}

bool DownloadController::requestPending() const {
    // Polled here too: after the controller's routines were stopped nothing else would finish it.
    return bundleRequest_ && !bundleRequest_->poll();
}

engine::Routine DownloadController::CallbackRequestAPI(std::shared_ptr<engine::HttpRequest> request) {
    auto answered = engine::until([request] { return request->poll(); });  // named: see Routine.h
    co_await answered;
    if (!request->succeeded()) {
        engine::Log::info(" Errors found " + request->error());
        // interrupt() stops the controller's routines, this one among them, so nothing but
        // co_return may follow.
        interrupt();
        co_return;
    }
    engine::Log::info("No Errors  ! " + printable(request->body()));
    std::string error;
    std::optional<BundleResponse> answer = parseBundleResponse(request->body(), error);
    if (!answer) {
        engine::Log::info(" Errors found " + error);
        interrupt();
        co_return;
    }
    ProtocolState p = protocol();
    p.url = answer->bundleUrl;
    p.bundleId = answer->bundleId;
    engine::Log::info(printable(p.bundleId) + "    URL---->  " + printable(p.url));
    startRoutine(transferRoutine(answer->bundleName));
}

// Takes the name by value: the answer it comes from is gone once CallbackRequestAPI returns, while
// this routine runs on over many frames.
engine::Routine DownloadController::transferRoutine(std::string bundleName) {
    protocol().idle = false;
    onTransferStarted();
    co_await engine::seconds(transferDelay());
    ProtocolState p = protocol();
    p.transfer = engine::HttpRequest::get(p.url, ContentSettings::transferLimits());
    std::shared_ptr<engine::HttpRequest> transfer = p.transfer;
    for (;;) {
        transfer->poll();
        bool reachable = !needsReachability() ||
                         engine::Device::reachability() != engine::NetworkReachability::NotReachable;
        // A complete file is still turned down when the network is needed and gone; it then falls
        // to the interruption below.
        if (transfer->succeeded() && !transfer->body().empty() && reachable) {
            saveDownloaded(transfer, bundleName);
            co_return;
        }
        if (!transfer->isDone()) {
            Labels l = labels();
            setText(l.status, "DOWNLOADING...");
            setText(l.percentage, percentageText(transfer->progress()));
            setFill(l.bar, transfer->progress());
            onProgressFrame();
        }
        // A transfer that is done at this point failed, came back empty or lost the network.
        if (transfer->isDone() || !reachable) {
            if (!transfer->error().empty()) engine::Log::info("Download interrupted: " + transfer->error());
            else if (!reachable) engine::Log::info("Download interrupted: the network is gone");
            else engine::Log::info("Download interrupted: the file arrived empty");
            interrupt();
            co_return;
        }
        co_await engine::nextFrame();
    }
}

// On failure interrupt() has already run, so a caller that gets false need not reset the display
// or the protocol state.
bool DownloadController::writeToCache(const std::string& folder, const std::string& bundleName,
                                      const std::shared_ptr<engine::HttpRequest>& transfer) {
    std::string error;
    if (BundleCache::save(folder, bundleName, transfer->body(), error)) {
        outcome_ = Outcome::Saved;
        return true;
    }
    engine::Log::warning("Download interrupted: " + error);
    interrupt();
    return false;
}

void DownloadController::interrupt() {
    outcome_ = Outcome::Interrupted;
    Labels l = labels();
    // The hook runs before the labels are reset, so the zeros below replace anything it writes to
    // them.
    onInterrupted();
    setText(l.percentage, "0%");
    setFill(l.bar, 0);
    ProtocolState p = protocol();
    p.idle = true;
    stopAllRoutines();
    // Null when the failure came before a first transfer was started.
    if (p.transfer) p.transfer->dispose();
}

void DownloadController::SucessRequestApi() {
    ProtocolState p = protocol();
    // Nothing here waits for the answer, so a failed notice leaves outcome_ as it was.
    engine::Http::sendAndForget(
        engine::HttpRequest::postForm(p.sucessApiURL, {{"bundleId", p.bundleId}}, ContentSettings::requestLimits()));
}
