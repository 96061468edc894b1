// The content server over HTTP on a loopback port: its answers to the game's requests, the files it serves
// and the ones it does not, and the log line of each success callback.
#include "tools/content-server/ContentServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/platform/http/HttpRequest.h"
#include "tests/http/ScriptedServer.h"
#include "tests/platform/TempFolder.h"

using engine::HttpRequest;
using railcab::server::Catalogue;
using railcab::server::ContentServer;

namespace {

// Runs a real content server on its own thread and talks to it with the engine's HTTP client, so
// each test covers the whole path from request to answer. A test calls start() first, which writes
// the files, loads the catalogue, binds a port and begins serving; TearDown stops the server and
// joins the thread. The server's log lines arrive through a callback and are shared with the test
// under a mutex.
class ContentServerTest : public ::testing::Test {
protected:
    // This is not SetUp because the bundle base differs between tests. secret.txt lies beside the
    // served bundle but is absent from the catalogue, so a request that returns its text has
    // escaped the list.
    void start(const std::string& bundleBase = "") {
        std::ofstream(dir.path() / "r.assetBundles", std::ios::binary) << std::string(70000, 'r');
        std::ofstream(dir.path() / "secret.txt") << "not for players";
        std::ofstream(dir.path() / "catalogue.json") << R"({"bundleBase": ")" + bundleBase + R"(", "bundles": [
            {"category": "3", "name": "mtoa_route", "id": "route-1", "file": "r.assetBundles"},
            {"category": "1", "name": "wdp_engine", "id": 77, "url": "https://cdn.example.org/wdp.assetBundles"}]})";
        Catalogue catalogue;
        std::string error;
        ASSERT_TRUE(railcab::server::loadCatalogue(dir.path() / "catalogue.json", catalogue, error)) << error;
        // The callback can run on the serving thread while the test reads the log, hence the lock.
        server = std::make_unique<ContentServer>(std::move(catalogue), [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex);
            log.push_back(line);
        });
        // Port 0 lets the system choose a free port, so server->address() is meaningful only after
        // this call. Binding comes before the thread starts, so the address is known when start()
        // returns.
        ASSERT_TRUE(server->bind("127.0.0.1", 0, error)) << error;
        serving = std::thread([this] { server->run(); });
    }
    void TearDown() override {
        // The stop must come before the join, which waits for run() to return. Both checks are
        // needed because a failed assertion in start() can leave no server or no thread.
        if (server) server->stop();
        if (serving.joinable()) serving.join();
    }
    // Returns once the request has ended, whether it succeeded or failed; the caller checks which.
    std::shared_ptr<HttpRequest> finished(std::shared_ptr<HttpRequest> r) {
        testing_http::pollUntil([&] { return r->poll(); });
        return r;
    }
    std::shared_ptr<HttpRequest> ask(const std::string& category, const std::string& name) {
        return finished(HttpRequest::postForm(server->address() + "/vantra/api/download-bundle",
                                              {{"category", category}, {"bundleName", name}}));
    }
    // Returns a copy made under the lock, so a test can walk it while the server is still able to
    // append.
    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(mutex);
        return log;
    }

    engine::TempFolder dir;
    std::unique_ptr<ContentServer> server;
    std::thread serving;
    std::mutex mutex;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(ContentServerTest, AnswersABundleRequestWithAnAddressOnItselfAndServesTheFile) {
    start();
    auto answer = ask("3", "mtoa_route");
    ASSERT_TRUE(answer->succeeded()) << answer->error();
    nlohmann::json j = nlohmann::json::parse(answer->body());
    // The address carries the bundle's name, although the file on disk is r.assetBundles.
    EXPECT_EQ(j["bundleUrl"], server->address() + "/bundles/mtoa_route.assetBundles");
    EXPECT_EQ(j["bundleId"], "route-1");
    EXPECT_EQ(j["bundleName"], "mtoa_route");
    auto file = finished(HttpRequest::get(j["bundleUrl"]));
    ASSERT_TRUE(file->succeeded()) << file->error();
    EXPECT_EQ(file->body(), std::string(70000, 'r'));
    auto other = ask("1", "wdp_engine");
    // An entry with its own url is answered with that url unchanged.
    EXPECT_EQ(nlohmann::json::parse(other->body())["bundleUrl"], "https://cdn.example.org/wdp.assetBundles");
}

TEST_F(ContentServerTest, ABundleBasePointsTheAnswersAtIt) {
    start("https://cdn.example.org/railcab");
    auto answer = ask("3", "mtoa_route");
    // The base wins over the server's own address even though this entry has a local file.
    EXPECT_EQ(nlohmann::json::parse(answer->body())["bundleUrl"], "https://cdn.example.org/railcab/mtoa_route.assetBundles");
}

TEST_F(ContentServerTest, RefusesWhatItDoesNotHave) {
    start();
    // A known name in the wrong category, an unknown name, and blank fields.
    for (auto [category, name] : {std::pair<const char*, const char*>{"1", "mtoa_route"}, {"3", "nothing"}, {"", ""}}) {
        auto r = ask(category, name);
        EXPECT_EQ(r->status(), 404) << category << " " << name;
    }
    // %2F is an encoded slash, so the first path decodes to ../secret.txt. The last path uses the
    // on-disk name of a bundle that is served under another name.
    for (const char* path : {"/bundles/..%2Fsecret.txt", "/bundles/secret.txt", "/bundles/wdp_engine.assetBundles",
                             "/catalogue.json", "/r.assetBundles"}) {
        auto r = finished(HttpRequest::get(server->address() + path));
        EXPECT_FALSE(r->succeeded()) << path;
        EXPECT_EQ(r->body().find("not for players"), std::string::npos) << path;
    }
}

TEST_F(ContentServerTest, LogsEachSuccessCallback) {
    start();
    auto ok = finished(HttpRequest::postForm(server->address() + "/vantra/api/download-success-callback", {{"bundleId", "route-1"}}));
    EXPECT_TRUE(ok->succeeded());
    auto unknown = finished(HttpRequest::postForm(server->address() + "/vantra/api/download-success-callback",
                                                  {{"bundleId", "x\n\x1b[2Jforged"}}));
    EXPECT_EQ(unknown->status(), 404);
    // The copy is taken without waiting, so the server has to log a callback before its answer is
    // complete.
    std::vector<std::string> seen = lines();
    auto count = [&](const std::string& text) {
        return std::count_if(seen.begin(), seen.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_EQ(count("success callback: delivery route-1 (\"mtoa_route\")"), 1);
    EXPECT_EQ(count("unknown delivery \"x??[2Jforged\""), 1) << "outside text is logged printable, on one line";
}
