#pragma once
// DownloadController — the content server protocol shared by the three download controllers
// (RouteBundleController, MenuLocomotiveController, MenuCoachController):
//
//   1. bundle request: a form post of "category" and "bundleName" to the request endpoint; the JSON answer
//      gives the file's address ("bundleUrl"), a delivery identifier ("bundleId") and the name to save under
//      ("bundleName", used instead of the name asked for);
//   2. transfer: after a short wait (1 s route, 2 s models) a GET of the address, with "DOWNLOADING...", the
//      percentage and the bar refreshed every frame, until it completes (save) or is interrupted ("Retry");
//   3. success callback: once the file is saved, a form post of "bundleId" that nobody waits for.
//
// Each controller keeps the protocol state under its own field names (routeURL, locoURL, ...) and hands the
// base references to them (protocol()). Everything runs on the main thread; requests and transfers are polled
// once per frame by the controller's routines, so a download never holds up a frame.
//
// Differences from a bare reading of the protocol, for safety: every failure of the bundle request (no
// answer, an error status, an answer that is not the JSON expected, a name that is not plain, an address that
// is not https or loopback http) ends in the interruption step, so the player sees "Retry" instead of a
// button that stays disabled; a saved file must pass the cache's checks (BundleCache::save), and a file that
// does not is an interruption too; answers are logged only in a printable, shortened form.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/platform/http/HttpRequest.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class DownloadController : public engine::Behaviour {
public:
    // Awaits the bundle request, reads the answer and starts the transfer (resumes once, when it completes).
    engine::Routine CallbackRequestAPI(std::shared_ptr<engine::HttpRequest> request);
    // Posts the stored delivery identifier to the success endpoint without waiting; failures are ignored.
    void SucessRequestApi();

    // "37 %" for 0.375: the integer part of the percentage, a space, the sign.
    static std::string percentageText(float progress);

    // Where the latest download of this controller stands, for scripts and tests: None before the first,
    // Running from its bundle request until it is saved or interrupted. The simulated route download does not
    // count (it saves nothing).
    enum class Outcome { None, Running, Saved, Interrupted };
    Outcome lastOutcome() const { return outcome_; }

    // True while the latest bundle request still awaits its answer. The idle flag turns false only when
    // the transfer starts, so a second press in the meantime would start a second download on the same
    // controller, its labels and its button; the controllers refuse it as busy instead.
    bool requestPending() const;

protected:
    // References to the controller's own fields that hold the protocol state.
    struct ProtocolState {
        std::string& category;
        std::string& requestApiURL;
        std::string& sucessApiURL;
        std::string& bundleId;
        std::string& url;
        std::shared_ptr<engine::HttpRequest>& transfer;
        bool& idle;  // true while no transfer runs
    };
    // The labels the transfer writes; any may be missing.
    struct Labels {
        engine::Image* bar = nullptr;
        engine::Text* status = nullptr;
        engine::Text* percentage = nullptr;
        engine::Text* error = nullptr;
    };

    virtual ProtocolState protocol() = 0;
    virtual Labels labels() = 0;
    virtual float transferDelay() const = 0;  // s from the answer to the start of the transfer
    // The model controllers also give up when the device loses its network.
    virtual bool needsReachability() const { return false; }
    // Step 1 of the transfer, after the idle flag is cleared.
    virtual void onTransferStarted() {}
    // Each frame the transfer is still running, after the labels are written.
    virtual void onProgressFrame() {}
    // The controller's own part of the interruption step: its texts, its button image, its button back on.
    virtual void onInterrupted() = 0;
    // The save operation: write the body (writeToCache) and show the result.
    virtual void saveDownloaded(const std::shared_ptr<engine::HttpRequest>& transfer, const std::string& bundleName) = 0;

    // Category, both endpoints and the idle flag, as every controller sets them when it comes into being.
    void setUpProtocol(const char* category);
    // Sends the bundle request for `bundleName` and starts CallbackRequestAPI on it.
    void sendBundleRequest(const std::string& bundleName);
    // The transfer routine, on the name from the answer.
    engine::Routine transferRoutine(std::string bundleName);
    // Saves the finished transfer's body into the cache folder; on failure logs it, runs the interruption step
    // and returns false.
    bool writeToCache(const std::string& folder, const std::string& bundleName,
                      const std::shared_ptr<engine::HttpRequest>& transfer);
    // The interruption step: "0%", an empty bar, the button back on, idle, every routine stopped, the transfer
    // disposed, and the controller's own texts.
    void interrupt();

private:
    Outcome outcome_ = Outcome::None;
    std::shared_ptr<engine::HttpRequest> bundleRequest_;
};
