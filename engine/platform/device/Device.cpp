/*
 * Serves the static device calls from one shared state object, handing work on to SDL, the
 * reachability probe or the running game. Frame rate is merely stored for others to read, while a
 * changed quality level is also announced to listeners. The mutex covers only the reachability
 * host and the forced answer; the other settings have no lock and belong to one thread.
 * isWebAddress() is the gate both for opening an address and for splitting one into the probe's
 * host and port.
 */
#include "engine/platform/device/Device.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/device/ReachabilityProbe.h"

namespace engine {
namespace {

constexpr Uint32 kRumbleMilliseconds = 400;
constexpr std::size_t kLoggedUrlLength = 200;  // characters of a refused address shown in the log

struct DeviceState {
    int sleepTimeout = Device::kSystemSetting;
    int qualityLevel = 2;
    std::map<int, std::function<void(int)>> qualityListeners;
    int nextListenerId = 1;
    int targetFrameRate = -1;
    std::function<bool(const std::string&)> urlOpener;
    SDL_GameController* rumbler = nullptr;  // opened here when no one else had the controller open

    std::mutex reachabilityMutex;  // guards the two fields below; the probe itself is thread-safe
    std::string reachabilityHost;
    std::optional<NetworkReachability> forcedReachability;
    ReachabilityProbe probe;
};

// Built on the first call; C++ makes that initialisation thread-safe, which matters because
// reachability() may come from another thread.
DeviceState& state() {
    static DeviceState s;
    return s;
}

SDL_GameController* firstController() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // Finds a handle opened anywhere in the process, so a controller already in use is shared
        // instead of opened again.
        if (auto* open = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i))) return open;
        auto& s = state();
        // A handle left from an unplugged controller is closed first, which frees the slot for the
        // one found now.
        if (s.rumbler && !SDL_GameControllerGetAttached(s.rumbler)) {
            SDL_GameControllerClose(s.rumbler);
            s.rumbler = nullptr;
        }
        if (!s.rumbler) s.rumbler = SDL_GameControllerOpen(i);
        return s.rumbler;
    }
    return nullptr;
}

// Control characters become '?' so that a bad address cannot split or garble the log line; 250
// characters come out as the first 200 plus "...".
std::string printable(const std::string& text) {
    std::string out = text.substr(0, kLoggedUrlLength);
    for (char& c : out)
        if (std::iscntrl(static_cast<unsigned char>(c))) c = '?';
    return text.size() > kLoggedUrlLength ? out + "..." : out;
}

}  // namespace

bool Device::vibrate() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return false;
    SDL_GameController* controller = firstController();
    // Both motors run at full strength. SDL returns 0 on success, so a controller that cannot
    // rumble also gives false.
    return controller && SDL_GameControllerRumble(controller, 0xFFFF, 0xFFFF, kRumbleMilliseconds) == 0;
}

// ---- screen sleep ----

void Device::setSleepTimeout(int timeout) {
    state().sleepTimeout = timeout;
    bool awake = timeout == kNeverSleep;
    // The hint covers a video subsystem started later; the call covers the running one.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, awake ? "0" : "1");
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (awake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

int Device::sleepTimeout() { return state().sleepTimeout; }

// ---- quality ----

const std::vector<std::string>& Device::qualityNames() {
    static const std::vector<std::string> names = {"Low", "Medium", "High"};
    return names;
}

int Device::qualityLevel() { return state().qualityLevel; }

void Device::setQualityLevel(int level) {
    // With three names the range is 0 to 2: 7 becomes 2 and -1 becomes 0.
    level = std::clamp(level, 0, int(qualityNames().size()) - 1);
    auto& s = state();
    if (level == s.qualityLevel) return;
    // Stored before the listeners run, so one that reads qualityLevel() sees the new value.
    s.qualityLevel = level;
    auto listeners = s.qualityListeners;  // a listener may remove itself while being told
    for (auto& [id, listener] : listeners) listener(level);
}

int Device::onQualityChanged(std::function<void(int)> listener) {
    auto& s = state();
    // Ids count upwards and are not reused after removal, so an old id cannot remove a newer
    // listener.
    int id = s.nextListenerId++;
    s.qualityListeners[id] = std::move(listener);
    return id;
}

void Device::removeQualityListener(int id) { state().qualityListeners.erase(id); }

// ---- frame rate ----

int Device::targetFrameRate() { return state().targetFrameRate; }
void Device::setTargetFrameRate(int framesPerSecond) { state().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1; }

// ---- reachability ----

void Device::setReachabilityHost(const std::string& host, int port) {
    auto& s = state();
    // Host and probe target change under one lock, so reachability() cannot pair a new host with
    // the old target.
    std::lock_guard lock(s.reachabilityMutex);
    s.reachabilityHost = host;
    s.probe.setTarget(host, port);
}

bool Device::setReachabilityFromUrl(const std::string& baseUrl) {
    if (!isWebAddress(baseUrl)) return false;
    std::size_t start = baseUrl.find("://") + 3;
    // Without a path the search gives npos; the count is then huge and substr stops at the end of
    // the text.
    std::string authority = baseUrl.substr(start, baseUrl.find_first_of("/?#", start) - start);
    // With no '@', npos + 1 wraps to 0 and the whole text is kept.
    authority = authority.substr(authority.find('@') + 1);  // drop any user name
    // The scheme is already known to be http or https, so index 4 holds either ':' or the s.
    bool secure = baseUrl[4] == 's' || baseUrl[4] == 'S';
    std::string host = authority, port;
    std::size_t colon = authority.rfind(':');
    std::size_t bracket = authority.rfind(']');
    // Colons inside brackets belong to an IPv6 address; only one after the closing bracket starts
    // a port. "server:8080" splits into "server" and "8080".
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.size() > 1 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    int number = secure ? 443 : 80;
    if (!port.empty()) {
        // At most five digits, and digits only, so std::stoi below can neither throw nor overflow.
        // An empty port, as in "server:", keeps the default.
        if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
            return false;
        number = std::stoi(port);
    }
    // Five digits still allow 0 and 65536 to 99999, which are turned away here before the current
    // target is touched.
    if (host.empty() || number <= 0 || number > 65535) return false;
    setReachabilityHost(host, number);
    return true;
}

NetworkReachability Device::reachability() {
    auto& s = state();
    std::lock_guard lock(s.reachabilityMutex);
    // A forced answer wins even when no host is set.
    if (s.forcedReachability) return *s.forcedReachability;
    if (s.reachabilityHost.empty()) return NetworkReachability::NotReachable;
    return s.probe.reachable() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Device::forceReachability(std::optional<NetworkReachability> forced) {
    auto& s = state();
    std::lock_guard lock(s.reachabilityMutex);
    s.forcedReachability = forced;
}

void Device::refreshReachability() { state().probe.refresh(); }

// ---- web addresses ----

bool Device::isWebAddress(const std::string& url) {
    auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return false;
    std::string scheme = url.substr(0, schemeEnd);
    // Lowercased so that "HTTPS" passes too; the unsigned char parameter keeps bytes above 127
    // valid for std::tolower.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme != "http" && scheme != "https") return false;
    auto hostEnd = url.find_first_of("/?#", schemeEnd + 3);
    // The first test catches a separator right after "://", the second an address that ends there.
    if (hostEnd == schemeEnd + 3 || schemeEnd + 3 >= url.size()) return false;  // no host
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return std::iscntrl(c) || std::isspace(c); });
}

bool Device::openUrl(const std::string& url) {
    // Checked before the replacement opener as well, so that it too receives only web addresses.
    if (!isWebAddress(url)) {
        Log::warning("Device: refused to open \"" + printable(url) + "\": only http and https addresses are opened");
        return false;
    }
    auto& s = state();
    if (s.urlOpener) return s.urlOpener(url);
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::warning("Device: could not open \"" + printable(url) + "\": " + SDL_GetError());
    return false;
}

void Device::setUrlOpener(std::function<bool(const std::string&)> opener) { state().urlOpener = std::move(opener); }

// ---- quitting ----

void Device::quit() {
    if (Runtime* runtime = Runtime::currentOrNull()) {
        runtime->quit();
        return;
    }
    Log::warning("Device: quit requested with no running game");
}

}  // namespace engine
