// The route download controller: a real download from the content server, the simulated download of a
// cached route, the timing and the labels of the transfer, and what an interruption leaves.
#include "game/content/RouteBundleController.h"

#include "engine/ui/Button.h"
#include "game/content/MenuViews.h"
#include "game/data/PrefKeys.h"
#include "tests/content/ContentFixture.h"
#include "tests/content/ServerProcess.h"
#include "tests/http/ScriptedServer.h"

using namespace content_test;
using testing_http::Connection;
using testing_http::Request;
using testing_http::ScriptedServer;

namespace {

// The journey list as the route controller sees it: records what it is told.
class FakeJourneyScreen : public JourneyScreenView {
public:
    // Journey numbers in the order they are announced. Tests compare the whole vector with {9}, so
    // a second announcement of the same journey fails them too.
    std::vector<int> loadButtons;
    std::vector<std::pair<std::string, int>> refreshes;
    int levelStarts = 0;
    engine::Object* pressed = nullptr;
    void ShowLoadButton(int n) override { loadButtons.push_back(n); }
    void CheckAllJourneyDependencies(const std::string& route, int journey) override { refreshes.push_back({route, journey}); }
    void LoadLevelJourney() override { ++levelStarts; }
    engine::Object* selectedButtondownObject() const override { return pressed; }
};

// Puts the fake journey list and the real controller on one scene object and wires the labels and
// button by hand. Selecting journey 9 here is what makes the tests expect JrnyNo 9 and the
// routeDownloaded(9) key.
class RouteBundleControllerTest : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        engine::Object* screen = scene().createObject("Journey Screen");
        journey = screen->addComponent<FakeJourneyScreen>();
        route = screen->addComponent<RouteBundleController>();
        labels = makeLabels("Route");
        route->progressBar = labels.bar;
        route->downloadTxt = labels.status;
        route->percentageProgTxt = labels.percentage;
        route->ErrorMSG = labels.error;
        button = scene().createObject("Route Download Button")->addComponent<engine::Button>();
        button->interactable = false;  // the journey screen disables the pressed button
        route->downloadButton = &button->object();
        Pref::set(Keys::SELECTED_JOURNEY, 9);
    }
    // Points the controller at the server; its endpoints are set when it comes into being.
    void serverAt(const std::string& base) {
        // The server has to be chosen first, because the two endpoints are read from
        // ContentSettings afterwards. They are copied again here since SetUp has already created
        // the controller with its earlier ones.
        useServer(base);
        route->requestApiURL = ContentSettings::requestEndpoint();
        route->sucessApiURL = ContentSettings::successEndpoint();
    }
    // True for success and failure alike, so a test that waits on this must still check which
    // outcome it got.
    bool ended() { return route->lastOutcome() != DownloadController::Outcome::Running; }

    FakeJourneyScreen* journey = nullptr;
    RouteBundleController* route = nullptr;
    engine::Button* button = nullptr;
    LabelSet labels;
};

}  // namespace

TEST_F(RouteBundleControllerTest, DownloadsTheRouteFromTheContentServer) {
    ServerProcess server;
    ASSERT_FALSE(server.address().empty()) << "the content server did not start";
    serverAt(server.address());
    EXPECT_TRUE(route->downloadOnRoute);
    EXPECT_EQ(route->routeCatagoary, "3");
    route->RouteDownloader("mtoa_route");
    EXPECT_EQ(route->JrnyNo, 9);
    std::vector<std::string> statuses;
    ASSERT_TRUE(runUntil([&] {
        // Samples the label whenever the condition is evaluated and keeps changes only, giving the
        // sequence of texts shown. Recording before testing for the end means the final text is in
        // the list as well.
        if (statuses.empty() || statuses.back() != labels.status->text) statuses.push_back(labels.status->text);
        return ended();
    }));
    EXPECT_EQ(route->lastOutcome(), DownloadController::Outcome::Saved) << labels.error->text;
    EXPECT_EQ(statuses.back(), "COMPLETE");
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "DOWNLOADING..."), statuses.end());
    EXPECT_EQ(labels.percentage->text, "100%");
    EXPECT_FLOAT_EQ(labels.bar->fillAmount, 1);
    EXPECT_TRUE(route->downloadOnRoute);
    EXPECT_EQ(Pref::get(Keys::routeDownloaded(9)), 1);
    // Compares the saved file with the built bundle byte for byte, so a truncated or altered body
    // fails even though the outcome says Saved.
    EXPECT_EQ(readFile(BundleCache::filePath(BundleCache::kRouteFolder, "mtoa_route")), readFile(builtBundle("mtoa_route")));
    EXPECT_EQ(journey->loadButtons, std::vector<int>{9});
    EXPECT_EQ(route->routeBundleID, "route-mtoa_route-1");
    // The callback reaches the server's log independently of the saved outcome, so it is waited
    // for. The count must be exactly 1: a repeated callback fails as well.
    EXPECT_TRUE(runUntil([&] { return server.count("success callback: delivery route-mtoa_route-1") == 1; }, 5))
        << "the server never logged the success callback";
}

TEST_F(RouteBundleControllerTest, SavesUnderTheAnsweredNameAndReportsOnlyOnceTheFileExists) {
    const std::string bundle = readFile(builtBundle("mtoa_route"));
    std::atomic<int> fileWasThere{0};  // 1: the callback came before the file, 2: after it
    std::string savedPath = BundleCache::filePath(BundleCache::kRouteFolder, "mtoa_route");
    // The answer names "mtoa_route" although "old_route" was asked for; the file lives on the same server.
    std::atomic<int> port{0};
    // The handler needs the server's own port for the file address, but that is known only after
    // construction. It therefore reads the atomic when a request arrives, and the port is stored
    // before the download starts.
    ScriptedServer endpoint([&](const Request& r, Connection& c) {
        if (r.path == ContentSettings::kRequestPath) {
            // The identifier is a bare JSON number here, while HeldFile sends a quoted string. The
            // number must come back unchanged in the callback body as bundleId=42.
            c.answer(200, "{\"bundleUrl\":\"http://127.0.0.1:" + std::to_string(port.load()) +
                              "/file\",\"bundleId\":42,\"bundleName\":\"mtoa_route\"}", "application/json");
        } else if (r.path == "/file") {
            c.answer(200, bundle);
        } else if (r.path == ContentSettings::kSuccessPath) {
            // Looks for the file at the moment the callback arrives. Checking after the download
            // would find it in either order and prove nothing about which came first.
            fileWasThere = fs::exists(savedPath) ? 2 : 1;
            c.answer(200, "{}", "application/json");
        }
    });
    port = endpoint.port();
    serverAt(endpoint.url(""));
    route->RouteDownloader("old_route");
    ASSERT_TRUE(runUntil([&] { return ended(); }));
    ASSERT_EQ(route->lastOutcome(), DownloadController::Outcome::Saved) << labels.error->text;
    EXPECT_TRUE(fs::exists(savedPath));
    EXPECT_FALSE(BundleCache::holds(BundleCache::kRouteFolder, "old_route"));
    // Waiting for the callback handler to have run comes before indexing the requests, since
    // seen[2] is the callback. The order is bundle request, file, callback.
    ASSERT_TRUE(runUntil([&] { return fileWasThere.load() != 0; }, 5)) << "no success callback";
    std::vector<Request> seen = endpoint.requests();
    EXPECT_EQ(seen[0].body, "category=3&bundleName=old_route");
    EXPECT_EQ(seen[1].method, "GET");
    EXPECT_EQ(seen[2].path, ContentSettings::kSuccessPath);
    EXPECT_EQ(seen[2].body, "bundleId=42") << "the identifier of the latest answer";
    EXPECT_EQ(fileWasThere.load(), 2) << "the success callback left before the file was saved";
}

namespace {

// A content server whose file is 8000 bytes, of which it sends the first `sent` and then holds the rest until
// `release` is set; "/fail" answers 500.
struct HeldFile {
    std::string bundle;
    // 3000 of 8000 bytes is a fraction of 0.375, the source of the progress figures the transfer
    // test expects.
    std::atomic<std::size_t> sent{3000};
    std::atomic<bool> release{false};
    // Tells a test that the controller has got past the answer and into the file transfer.
    std::atomic<bool> fileRequested{false};
    std::atomic<int> port{0};
    // Declared last because its handler uses the members above through this: they exist before the
    // server starts and outlive it, as members are destroyed in reverse order.
    ScriptedServer server{[this](const Request& r, Connection& c) {
        if (r.path == ContentSettings::kRequestPath) {
            c.answer(200, "{\"bundleUrl\":\"http://127.0.0.1:" + std::to_string(port.load()) +
                              "/file\",\"bundleId\":\"7\",\"bundleName\":\"mtoa_route\"}", "application/json");
        } else if (r.path == "/file") {
            fileRequested = true;
            // The header promises 8000 bytes but fewer follow, so the client keeps waiting for the
            // rest and the transfer stays in progress.
            c.send("HTTP/1.1 200 OK\r\nContent-Length: 8000\r\n\r\n" + std::string(sent.load(), 'x'));
            // The limit of 20 seconds lets the handler finish even if a failed assertion leaves
            // the test before it sets release.
            testing_http::pollUntil([&] { return release.load(); }, std::chrono::seconds(20));
            c.reset();
        } else {
            c.answer(200, "{}");
        }
    }};
    HeldFile() { port = server.port(); }
};

}  // namespace

TEST_F(RouteBundleControllerTest, StartsTheTransferOneSecondAfterTheAnswerAndShowsItsProgress) {
    HeldFile held;
    serverAt(held.server.url(""));
    route->RouteDownloader("mtoa_route");
    // A filled routeURL marks the moment the answer was read, and a non-null wwwRoute below marks
    // the start of the transfer. The one-second pause is measured between the two.
    ASSERT_TRUE(runUntil([&] { return !route->routeURL.empty(); }, 5)) << "the answer was never read";
    float answered = gameTime();
    EXPECT_FALSE(route->downloadOnRoute) << "busy from the start of the transfer routine";
    ASSERT_TRUE(runUntil([&] { return route->wwwRoute != nullptr; }, 5));
    // Both moments are noticed only at frame granularity, hence a tolerance of one and a half
    // frames.
    EXPECT_NEAR(gameTime() - answered, 1.0f, 1.5f * kFrame);
    // 0.375 is shown as 37, so the percentage is cut off, not rounded to 38. The running text has
    // a space before the sign, unlike the final "100%" and the reset "0%".
    ASSERT_TRUE(runUntil([&] { return labels.percentage->text == "37 %"; }, 10)) << labels.percentage->text;
    EXPECT_EQ(labels.status->text, "DOWNLOADING...");
    EXPECT_FLOAT_EQ(labels.bar->fillAmount, 0.375f);
    labels.error->text = "stale";
    frame();
    EXPECT_EQ(labels.error->text, "") << "the route clears its error label while the transfer runs";
    held.release = true;  // the server now resets the connection mid-body
    ASSERT_TRUE(runUntil([&] { return ended(); }));
    EXPECT_EQ(route->lastOutcome(), DownloadController::Outcome::Interrupted);
    EXPECT_EQ(labels.status->text, "RETRY");
    EXPECT_EQ(labels.error->text, "Route download Interrupted");
    EXPECT_EQ(labels.percentage->text, "0%");
    EXPECT_FLOAT_EQ(labels.bar->fillAmount, 0);
    EXPECT_TRUE(route->downloadOnRoute);
    EXPECT_TRUE(button->interactable) << "the download button is clickable again";
    // The failed request object stays in place after the interruption. Its state is Failed here,
    // whereas abandoning a transfer leaves it Disposed.
    EXPECT_EQ(route->wwwRoute->state(), engine::HttpRequest::State::Failed);
    EXPECT_NE(Pref::get(Keys::routeDownloaded(9)), 1);
    EXPECT_TRUE(filesIn(BundleCache::kRouteFolder).empty());
}

TEST_F(RouteBundleControllerTest, ASecondPressWhileBusyChangesNothing) {
    HeldFile held;
    serverAt(held.server.url(""));
    route->RouteDownloader("mtoa_route");
    // Changing the selection before the repeated presses makes an accepted one visible: JrnyNo
    // would become 11 or 12. The two presses cover both busy phases, awaiting the answer and
    // transferring the file.
    Pref::set(Keys::SELECTED_JOURNEY, 11);
    route->RouteDownloader("mtoa_route");  // while the bundle request still awaits its answer
    ASSERT_TRUE(runUntil([&] { return held.fileRequested.load(); }, 5));
    Pref::set(Keys::SELECTED_JOURNEY, 12);
    route->RouteDownloader("mtoa_route");
    runFor(0.5f);
    EXPECT_EQ(route->JrnyNo, 9);
    // The two requests are the one for the bundle and the one for the file.
    EXPECT_EQ(held.server.requests().size(), 2u) << "no second bundle request";
    held.release = true;
}

TEST_F(RouteBundleControllerTest, ACachedRouteFillsTheBarOverTwentyFiveSecondsWithoutTheServer) {
    cache(BundleCache::kRouteFolder, "mtoa_route");
    // Answers 500 to everything, so a controller that did contact it would get no usable bundle,
    // and the request would show up in the list checked at the end.
    ScriptedServer server([](const Request&, Connection& c) { c.answer(500, ""); });
    serverAt(server.url(""));
    labels.bar->fillAmount = 0;
    route->RouteDownloader("mtoa_route");
    EXPECT_TRUE(route->fakeDownloadOn);
    EXPECT_FALSE(route->downloadOnRoute);
    EXPECT_EQ(labels.status->text, "DOWNLOADING...");
    // Stops midway between the twelfth and thirteenth one-second steps, so frame rounding cannot
    // change the count: 12 × 0.04 = 0.48. At that rate the bar is full after 25 steps.
    runFor(12.5f);
    EXPECT_EQ(labels.percentage->text, "48 %") << "12 steps of 0.04";
    ASSERT_TRUE(runUntil([&] { return !route->fakeDownloadOn; }, 15));
    EXPECT_NEAR(gameTime(), 25.0f, 0.5f);
    EXPECT_EQ(labels.status->text, "COMPLETE");
    EXPECT_EQ(labels.percentage->text, "100%");
    EXPECT_FLOAT_EQ(labels.bar->fillAmount, 1);
    EXPECT_EQ(Pref::get(Keys::routeDownloaded(9)), 1);
    EXPECT_EQ(journey->loadButtons, std::vector<int>{9});
    EXPECT_TRUE(route->downloadOnRoute);
    EXPECT_TRUE(server.requests().empty()) << "no request and no success callback";
}

TEST_F(RouteBundleControllerTest, LosingTheNetworkStopsTheSimulatedDownloadWithinASecond) {
    cache(BundleCache::kRouteFolder, "mtoa_route");
    labels.bar->fillAmount = 0;
    route->RouteDownloader("mtoa_route");
    // Just past the third step, so most of a second remains before the next one. The bound of 1.05
    // allows one whole step plus a little frame slack.
    runFor(3.2f);
    engine::Device::forceReachability(engine::NetworkReachability::NotReachable);
    float lost = gameTime();
    ASSERT_TRUE(runUntil([&] { return !route->fakeDownloadOn; }, 2));
    EXPECT_LE(gameTime() - lost, 1.05f);
    EXPECT_EQ(labels.status->text, "RETRY");
    EXPECT_EQ(labels.error->text, "Route download Interrupted");
    EXPECT_EQ(labels.percentage->text, "0%");
    EXPECT_TRUE(button->interactable);
    EXPECT_NE(Pref::get(Keys::routeDownloaded(9)), 1) << "the key is not touched";
}

TEST_F(RouteBundleControllerTest, AbandoningTheSimulatedDownloadOffersTheDownloadAgain) {
    cache(BundleCache::kRouteFolder, "mtoa_route");
    labels.bar->fillAmount = 0;
    route->RouteDownloader("mtoa_route");
    // Two steps have passed, so the bar and percentage have moved and the zeros below show a real
    // reset. No frame runs between the dispose call and those checks, so the reset must happen
    // within the call.
    runFor(2.5f);
    labels.error->text = "old";
    route->FakeDownloadWWWDispose();
    EXPECT_EQ(labels.status->text, "DOWNLOAD");
    EXPECT_EQ(labels.percentage->text, "0%");
    EXPECT_EQ(labels.error->text, "");
    EXPECT_FLOAT_EQ(labels.bar->fillAmount, 0);
    EXPECT_TRUE(route->downloadOnRoute);
    EXPECT_FALSE(route->fakeDownloadOn);
    EXPECT_TRUE(button->interactable);
    ASSERT_EQ(journey->refreshes.size(), 1u);
    EXPECT_EQ(journey->refreshes[0], (std::pair<std::string, int>{"mtoa_route", 9}));
    // Long enough for several more steps, so a routine that was still alive would have moved the
    // percentage off zero.
    runFor(3);
    EXPECT_EQ(labels.percentage->text, "0%") << "its routine has stopped";
}

TEST_F(RouteBundleControllerTest, TheWarningsYesAbandonsTheDownloadAndStartsTheLevel) {
    HeldFile held;
    serverAt(held.server.url(""));
    engine::Object* pressed = scene().createObject("Pressed");
    // Inactive beforehand, so finding it active later shows that the yes button switched it back
    // on.
    pressed->setActive(false);
    journey->pressed = pressed;
    route->RouteDownloader("mtoa_route");
    // Waits until the file is being transferred, so the yes button has a live request to dispose
    // of.
    ASSERT_TRUE(runUntil([&] { return held.fileRequested.load(); }, 5));
    route->yesButtonOnLetsWarn();
    EXPECT_TRUE(route->downloadOnRoute);
    EXPECT_TRUE(pressed->activeSelf());
    EXPECT_EQ(route->wwwRoute->state(), engine::HttpRequest::State::Disposed);
    EXPECT_EQ(journey->levelStarts, 1);
    // Frees the handler from its wait at once, so it need not run to its time limit while the
    // server is torn down.
    held.release = true;
}
