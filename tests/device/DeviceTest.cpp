/*
 * Exercises the static Device interface: quality levels, frame rate, reachability, web addresses,
 * screensaver, vibration and quitting. Tests change a setting and read it back, or watch its
 * effect through a listener, a replaced opener, the log or SDL itself. Reachability is answered by
 * a background probe, so those tests open a port on the loopback address and poll until the answer
 * arrives. The fixture undoes the settings and removes the listeners afterwards.
 */
#include "engine/platform/device/Device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/device/LocalPort.h"

using engine::Device;
using engine::NetworkReachability;

namespace {

// Device state is process-wide: every test leaves it as it found it.
class DeviceTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Listeners go first: they capture locals of the finished test by reference, and resetting
        // the quality level below would otherwise call them after those locals are gone.
        for (int id : listeners_) Device::removeQualityListener(id);
        Device::setQualityLevel(2);
        Device::setTargetFrameRate(-1);
        Device::forceReachability(std::nullopt);
        Device::setReachabilityHost("", 0);
        Device::setUrlOpener({});
    }
    int listen(std::function<void(int)> fn) {
        listeners_.push_back(Device::onQualityChanged(std::move(fn)));
        return listeners_.back();
    }
    std::vector<int> listeners_;
};

TEST_F(DeviceTest, QualityListenersHearChangesOnly) {
    std::vector<int> heard;
    listen([&](int level) { heard.push_back(level); });
    Device::setQualityLevel(0);
    Device::setQualityLevel(0);   // unchanged: not told again
    Device::setQualityLevel(1);
    Device::setQualityLevel(9);   // clamped to the highest
    Device::setQualityLevel(-3);  // and to the lowest
    // 9 is clamped to 2 and -3 to 0. Each differs from the level before it, so both are reported,
    // as clamped values.
    EXPECT_EQ(heard, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(Device::qualityLevel(), 0);
    EXPECT_EQ(Device::qualityNames().size(), 3u);
}

TEST_F(DeviceTest, RemovedQualityListenerIsNotCalledEvenWhenItRemovesItselfMidCall) {
    int calls = 0, other = 0;
    int self = 0;
    // The lambda reads `self` by reference because the id exists only once listen() has returned.
    // TearDown removes the same id again, so removing an id that is already gone must be harmless.
    self = listen([&](int) {
        ++calls;
        Device::removeQualityListener(self);
    });
    // Registered after the listener that removes itself, so it would miss a call if that removal
    // disturbed the round in progress.
    listen([&](int) { ++other; });
    Device::setQualityLevel(0);
    Device::setQualityLevel(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(other, 2);
}

TEST_F(DeviceTest, TargetFrameRate) {
    const std::pair<int, int> cases[] = {{60, 60}, {30, 30}, {0, -1}, {-5, -1}, {-1, -1}, {144, 144}};
    for (auto [set, expected] : cases) {
        Device::setTargetFrameRate(set);
        EXPECT_EQ(Device::targetFrameRate(), expected) << set;
    }
}

TEST_F(DeviceTest, ForcedReachabilityWinsUntilCleared) {
    Device::forceReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Device::reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);  // even with no host

    LocalPort server(true);
    Device::setReachabilityHost("127.0.0.1", server.port());
    Device::forceReachability(NetworkReachability::NotReachable);
    Device::refreshReachability();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the probe answer underneath
    EXPECT_EQ(Device::reachability(), NetworkReachability::NotReachable);
    Device::forceReachability(std::nullopt);
    // The forced value hid the probe's answer without stopping the probe; polling allows for one
    // that has not finished yet.
    EXPECT_TRUE(eventually([] { return Device::reachability() == NetworkReachability::ReachableViaLocalAreaNetwork; }));
}

TEST_F(DeviceTest, ReachabilityFollowsTheContentServer) {
    EXPECT_EQ(Device::reachability(), NetworkReachability::NotReachable);  // no host configured
    LocalPort server(true);
    Device::setReachabilityHost("127.0.0.1", server.port());
    EXPECT_TRUE(eventually([] { return Device::reachability() == NetworkReachability::ReachableViaLocalAreaNetwork; }));
    Device::setReachabilityHost("", 0);
    // Clearing the host takes effect at once, so this is checked without polling.
    EXPECT_EQ(Device::reachability(), NetworkReachability::NotReachable);
}

TEST_F(DeviceTest, ReachabilityTargetFromTheServersBaseAddress) {
    LocalPort server(true);
    std::string port = std::to_string(server.port());
    // In turn: a foreign scheme, no scheme, port 0, a port above 65535, a port with a letter in
    // it, and an empty host.
    const char* refused[] = {"ftp://127.0.0.1/", "127.0.0.1:80", "http://127.0.0.1:0/", "http://127.0.0.1:99999/",
                             "http://127.0.0.1:8x/", "http://:80/"};
    for (const char* url : refused) EXPECT_FALSE(Device::setReachabilityFromUrl(url)) << url;
    // True means only that the address was understood and set as the target; nothing has to answer
    // there. The scheme may be in capitals, an IPv6 host stands in brackets, and a query may
    // follow the port directly.
    EXPECT_TRUE(Device::setReachabilityFromUrl("HTTP://[::1]:8080?x=1"));
    EXPECT_TRUE(Device::setReachabilityFromUrl("https://127.0.0.1"));
    for (std::string url : {"http://127.0.0.1:" + port + "/content/", "https://user@localhost:" + port}) {
        SCOPED_TRACE(url);
        // Clears the previous target, so the second address cannot pass on the first one's answer.
        Device::setReachabilityHost("", 0);
        ASSERT_TRUE(Device::setReachabilityFromUrl(url));
        EXPECT_TRUE(eventually([] { return Device::reachability() == NetworkReachability::ReachableViaLocalAreaNetwork; }));
    }
}

TEST_F(DeviceTest, OnlyWebAddressesAreOpened) {
    std::vector<std::string> opened;
    // Replaces the real opener, so no browser starts; its return value becomes the result of
    // openUrl().
    Device::setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const char* refused[] = {
        "",
        "example.com",
        "file:///etc/passwd",
        "javascript:alert(1)//http://example.com",
        "ftp://example.com/file",
        "mailto:someone@example.com",
        "railcab://journey/3",
        "http://",
        "http:///path",
        "https://exa mple.com",
        "http://example.com/\nX-Injected: 1",
    };
    engine::Log::setEcho(false);
    engine::LogCapture log;
    for (const char* url : refused) EXPECT_FALSE(Device::openUrl(url)) << url;
    EXPECT_TRUE(opened.empty());
    // One log line for each refusal.
    EXPECT_EQ(int(log.lines().size()), int(std::size(refused)));
    EXPECT_TRUE(log.contains("only http and https addresses"));
    engine::Log::setEcho(true);

    const char* accepted[] = {"http://example.com", "HTTPS://Example.com/path?q=1#top", "https://127.0.0.1:8080/"};
    for (const char* url : accepted) EXPECT_TRUE(Device::openUrl(url)) << url;
    EXPECT_EQ(opened, (std::vector<std::string>(std::begin(accepted), std::end(accepted))));
}

// The offscreen driver lets this run without a display; the final 0 of setenv keeps a driver
// already chosen in the environment.
TEST_F(DeviceTest, SleepTimeoutDrivesTheScreensaver) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Device::setSleepTimeout(Device::kNeverSleep);
    EXPECT_EQ(Device::sleepTimeout(), Device::kNeverSleep);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER), "0");
    Device::setSleepTimeout(Device::kSystemSetting);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER), "1");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(DeviceTest, VibrateWithoutAControllerDoesNothing) {
    EXPECT_FALSE(Device::vibrate());  // controller subsystem not running
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // With a controller attached vibrate() may rightly succeed, so the check applies only when
    // there is none.
    if (SDL_NumJoysticks() == 0) {
        EXPECT_FALSE(Device::vibrate());
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST_F(DeviceTest, QuitEndsTheRunningGame) {
    engine::Runtime runtime;
    runtime.resetScene();
    EXPECT_FALSE(runtime.quitRequested());
    // quit() is handed no runtime, so it acts on the one alive; it raises the request and returns.
    Device::quit();
    EXPECT_TRUE(runtime.quitRequested());
}

}  // namespace
