#pragma once
// engine::Device — the services a handheld game expects from its device, on a desktop: vibration (rumble
// on a game controller), keeping the screen awake, graphics quality levels, the target frame rate, network
// reachability of the content server, opening a web address, and quitting. Static and main-thread only,
// except reachability(), which may be read from anywhere.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable = 0, ReachableViaLocalAreaNetwork = 2 };

class Device {
public:
    // Rumbles the first game controller for a moment. Returns false (and does nothing) without one, or
    // while SDL's game-controller subsystem is not running.
    static bool vibrate();

    // --- screen sleep ---
    static constexpr int kNeverSleep = -1;     // keep the screen awake (screensaver off)
    static constexpr int kSystemSetting = -2;  // leave it to the desktop (any other value means the same)
    static void setSleepTimeout(int timeout);
    static int sleepTimeout();

    // --- graphics quality: levels 0 .. qualityNames().size() - 1 ---
    static const std::vector<std::string>& qualityNames();
    static int qualityLevel();
    // Clamped to the known levels; listeners hear of it only when the level changes.
    static void setQualityLevel(int level);
    // The renderer registers here to apply a new level. Returns an id for removeQualityListener().
    static int onQualityChanged(std::function<void(int level)> listener);
    static void removeQualityListener(int id);

    // --- frame rate: what the app's frame limiter aims for, in frames per second; -1 = as fast as possible ---
    static int targetFrameRate();
    static void setTargetFrameRate(int framesPerSecond);  // 0 or less means -1

    // --- network reachability ---
    // The content server the game talks to (from its settings). Probing starts with the first host set.
    static void setReachabilityHost(const std::string& host, int port);
    // The same from the server's base address ("https://host[:port]/path"; port 80 or 443 when absent).
    // Returns false, changing nothing, when it is not an http or https address with a valid port.
    static bool setReachabilityFromUrl(const std::string& baseUrl);
    // The latest answer of the background probe; never waits. Not reachable until a host is set and has
    // answered once.
    static NetworkReachability reachability();
    // Overrides the answer (tests, offline play); std::nullopt returns to probing.
    static void forceReachability(std::optional<NetworkReachability> forced);
    // Asks the probe to check again now instead of at its next interval.
    static void refreshReachability();

    // --- outside web pages ---
    // Opens an http or https address in the desktop's browser. Anything else (file:, javascript:, custom
    // schemes, addresses with spaces or control characters) is refused with a log line. Returns false when
    // refused or when the desktop cannot open it.
    static bool openUrl(const std::string& url);
    static bool isWebAddress(const std::string& url);
    // Replaces the browser launch (tests); an empty function restores it.
    static void setUrlOpener(std::function<bool(const std::string& url)> opener);

    // Ends the game at the end of the current frame (Runtime::quit()).
    static void quit();
};

}  // namespace engine
