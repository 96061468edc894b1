#include "app/ContentDelivery.h"

#include <chrono>
#include <iostream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/device/Device.h"
#include "engine/platform/http/HttpRequest.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/BundleCache.h"
#include "game/content/ContentSettings.h"
#include "game/content/MenuCoachController.h"
#include "game/content/MenuLocomotiveController.h"
#include "game/content/RouteBundleController.h"
#include "game/data/PrefKeys.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kReachabilityWait = std::chrono::seconds(4);  // the probe's first answer takes up to ~2 s
constexpr auto kCallbackWait = std::chrono::seconds(5);      // for the success callback to leave
constexpr int kFirstDownloadedJourney = 9;

std::string shippedAddress(engine::AssetDatabase& assets) {
    std::string text, error;
    if (!assets.readFile(ContentSettings::kSettingsFile, text, error)) return "";
    // With exceptions turned off, malformed JSON parses to a discarded value, which is not an
    // object. It therefore ends in the same empty address as an unreadable file, a missing key or
    // a value that is not a string.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    auto it = doc.is_object() ? doc.find("baseAddress") : doc.end();
    return it != doc.end() && it->is_string() ? it->get<std::string>() : "";
}

// Plain pointers to components of the command's scene; nothing here owns or frees them.
struct LabelObjects {
    engine::Text* status;
    engine::Text* percentage;
    engine::Text* error;
    engine::Text* warning;
    engine::Image* bar;
};

template <class T>
T* labelObject(engine::Scene& scene, const std::string& name) {
    return scene.createObject(name)->addComponent<T>();
}

// The labels a controller writes, printed whenever one changes.
class LabelPrinter {
public:
    explicit LabelPrinter(const LabelObjects& l) : labels_(l) {}
    void print() {
        show("status", labels_.status, status_);
        show("progress", labels_.percentage, percentage_);
        show("error", labels_.error, error_);
        show("warning", labels_.warning, warning_);
    }

private:
    static void show(const char* what, const engine::Text* t, std::string& last) {
        // An emptied label is remembered but not printed, so a message that is cleared and then
        // written again is printed a second time.
        if (!t || t->text == last) return;
        last = t->text;
        if (!last.empty()) std::cout << "railcab: " << what << ": " << last << std::endl;
    }
    LabelObjects labels_;
    std::string status_, percentage_, error_, warning_;
};

// The command presses the model's download button in the journey screen's combined download panel, whose
// labels end with "Complete" (coach "Completed") and "100%"; the garage's would be reset for the next
// download in the same frame, so a script would never read how it ended.
void pressCombinedPanelButton(engine::Scene& scene) {
    engine::Object* panel = scene.createObject(ModelDownloadController::kCombinedPanel);
    engine::Object* button = scene.createObject("Download", scene.createObject("Row", panel));
    button->addComponent<engine::Button>();
    scene.createObject("EventSystem")->addComponent<engine::EventSystem>()->setSelectedGameObject(button);
}

DownloadController* addController(engine::Scene& scene, const std::string& kind, const std::string& name,
                                  const LabelObjects& l) {
    engine::Object* host = scene.createObject("Download Controllers");
    if (kind == "route") {
        auto* c = host->addComponent<RouteBundleController>();
        c->progressBar = l.bar;
        c->downloadTxt = l.status;
        c->percentageProgTxt = l.percentage;
        c->ErrorMSG = l.error;
        // A command fetches the file even when it is cached (the menu would only pretend to, then).
        int journey = Pref::get(Keys::SELECTED_JOURNEY);
        c->JrnyNo = journey >= kFirstDownloadedJourney ? journey : kFirstDownloadedJourney;
        c->HitRouteAPI(name);
        return c;
    }
    ModelDownloadController* c = nullptr;
    if (kind == "locomotive") c = host->addComponent<MenuLocomotiveController>();
    else c = host->addComponent<MenuCoachController>();
    ModelDownloadController::LabelSet combined = c->combinedLabels();
    combined.bar = l.bar;
    combined.status = l.status;
    combined.percentage = l.percentage;
    combined.error = l.error;
    c->downloadingWarning = l.warning;
    pressCombinedPanelButton(scene);
    return c;
}

void startModelDownload(DownloadController* c, const std::string& name) {
    // The controller's real type picks the call; a cast that does not match gives null and is
    // passed over.
    if (auto* loco = dynamic_cast<MenuLocomotiveController*>(c)) loco->EngineDownloader(name);
    if (auto* coach = dynamic_cast<MenuCoachController*>(c)) coach->CoachDownloader(name);
}

}  // namespace

bool applyContentSettings(const std::string& option, engine::AssetDatabase& assets, std::string& error) {
    std::string ignored;
    ContentSettings::setBaseAddress(shippedAddress(assets), ignored);
    const std::string preferred = Pref::get(Keys::CONTENT_SERVER);
    if (!preferred.empty() && !ContentSettings::setBaseAddress(preferred, ignored))
        engine::Log::warning("the CONTENT_SERVER preference is ignored: " + ignored);
    // Only a refused option makes the whole call fail. A refused preference is logged and a
    // refused shipped address is dropped silently.
    if (!option.empty() && !ContentSettings::setBaseAddress(option, error)) {
        error = "--content-server: " + error;
        return false;
    }
    // Having no address at all still counts as success; the probe is then left as it was.
    if (!ContentSettings::baseAddress().empty()) engine::Device::setReachabilityFromUrl(ContentSettings::baseAddress());
    return true;
}

int runDownloadCommand(engine::Runtime& runtime, const std::string& kind, const std::string& name, float fps) {
    // Checked before anything is built, because addController takes whatever is neither route nor
    // locomotive for a coach.
    if (kind != "route" && kind != "locomotive" && kind != "coach") {
        std::cerr << "railcab: --download takes route, locomotive or coach, not \"" << kind << "\"\n";
        return 2;
    }
    if (ContentSettings::baseAddress().empty()) {
        std::cerr << "railcab: no content server is set; give one with --content-server URL\n";
        return 1;
    }
    engine::Scene& scene = runtime.resetScene("download");
    LabelObjects labels{labelObject<engine::Text>(scene, "Status"), labelObject<engine::Text>(scene, "Percentage"),
                        labelObject<engine::Text>(scene, "Error"), labelObject<engine::Text>(scene, "Warning"),
                        labelObject<engine::Image>(scene, "Progress Bar")};
    const float frameTime = 1.0f / fps;
    runtime.frame(frameTime);
    std::cout << "railcab: downloading " << kind << " \"" << name << "\" from " << ContentSettings::baseAddress()
              << std::endl;
    DownloadController* controller = addController(scene, kind, name, labels);
    runtime.frame(frameTime);  // the model controllers set themselves up at start-up
    if (kind != "route") {
        // Their downloads refuse to start while the device reports no network.
        auto until = Clock::now() + kReachabilityWait;
        while (engine::Device::reachability() == engine::NetworkReachability::NotReachable && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        startModelDownload(controller, name);
    }
    LabelPrinter printer(labels);
    // A download refused at the press never enters the loop below, so what it wrote to the labels
    // is printed here.
    printer.print();
    // The transfer's own limits (stall, size) end a download that goes wrong. One refused at the press (no
    // network, not a downloadable name) never runs.
    while (controller->lastOutcome() == DownloadController::Outcome::Running) {
        runtime.frame(frameTime);
        printer.print();
        // Headless frames take no time of their own: give the network a moment between them.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    printer.print();
    // The result is read before the extra frames, so nothing that happens in them changes the exit
    // status. Requests still pending after 5 seconds are no longer waited for.
    bool saved = controller->lastOutcome() == DownloadController::Outcome::Saved;
    auto until = Clock::now() + kCallbackWait;
    while (engine::Http::pending() > 0 && Clock::now() < until) {
        runtime.frame(frameTime);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (saved) std::cout << "railcab: saved " << kind << " \"" << name << "\" into the cache" << std::endl;
    return saved ? 0 : 1;
}
