// engine::HttpRequest against servers on this computer: the transfer advances only when polled, progress and
// bodies arrive whole, failures carry their reason, and the safety rules (addresses, redirects, size, stalls,
// TLS) hold.
#include "engine/platform/http/HttpRequest.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>

#include "tests/http/ScriptedServer.h"

using engine::HttpLimits;
using engine::HttpRequest;
using testing_http::Connection;
using testing_http::pollUntil;
using testing_http::Request;
using testing_http::ScriptedServer;

namespace {

// Runs HTTP requests against small scripted servers on this computer and checks what the caller
// sees at the end and on the way. A request moves only inside poll, so finish polls it until it
// reports that it is done; a true result means the request ended, not that it succeeded, and the
// tests then look at its state, error and body. Each server is given a handler that writes the
// answer, whole, broken or silent, and it records the requests it saw, which lets a test check the
// sending side as well.
bool finish(const std::shared_ptr<HttpRequest>& r) {
    return pollUntil([&] { return r->poll(); });
}

}  // namespace

// A space becomes %20 and not the plus sign often seen in forms, and a field with an empty value
// keeps its equals sign.
TEST(HttpRequest, EncodesFormFieldsInOrderWithPercentEscapes) {
    EXPECT_EQ(engine::encodeForm({{"category", "3"}, {"bundleName", "mtoa_route"}}), "category=3&bundleName=mtoa_route");
    EXPECT_EQ(engine::encodeForm({{"a b", "x&y=z"}, {"n", ""}}), "a%20b=x%26y%3Dz&n=");
}

TEST(HttpRequest, AllowsHttpsAnywhereAndPlainHttpOnlyToThisComputer) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://content.example.org/vantra", true},
        {"http://127.0.0.1:8480", true},
        {"http://127.12.0.3/x", true},
        {"http://localhost:9/", true},
        {"http://[::1]:80/", true},
        {"http://content.example.org/x", false},
        {"http://127.0.0.1.example.org/", false},
        {"http://10.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"ftp://127.0.0.1/x", false},
        {"gopher://127.0.0.1/", false},
        {"/relative/path", false},
        {"", false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(engine::isAllowedAddress(c.url, error), c.allowed) << c.url;
        // The error text is filled exactly when the address is refused, so a caller can show it
        // without a further test.
        EXPECT_EQ(error.empty(), c.allowed) << c.url << ": " << error;
    }
}

TEST(HttpRequest, PostsTheFormAndReturnsTheWholeBody) {
    ScriptedServer server([](const Request&, Connection& c) { c.answer(200, "{\"ok\":1}", "application/json"); });
    auto r = HttpRequest::postForm(server.url("/vantra/api/download-bundle"), {{"category", "3"}, {"bundleName", "mtoa_route"}});
    ASSERT_TRUE(finish(r));
    EXPECT_TRUE(r->succeeded()) << r->error();
    EXPECT_EQ(r->status(), 200);
    EXPECT_EQ(r->body(), "{\"ok\":1}");
    std::vector<Request> seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/vantra/api/download-bundle");
    // The server's record is looked up by the lower-case header name.
    EXPECT_EQ(seen[0].headers["content-type"], "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[0].body, "category=3&bundleName=mtoa_route");
}

TEST(HttpRequest, ReportsProgressAsTheBodyArrivesAndNothingHappensWithoutPolling) {
    // Shared with the handler, which waits while this thread polls, hence atomic. It is declared
    // before the server so that it outlives it.
    std::atomic<bool> sendRest{false};
    ScriptedServer server([&](const Request&, Connection& c) {
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\nabcd");
        pollUntil([&] { return sendRest.load(); });
        c.send("efgh");
    });
    auto r = HttpRequest::get(server.url("/file"));
    // The pause gives a request that wrongly started by itself time to reach the server, so the
    // empty list means something.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(server.requests().empty()) << "the request went out before the first poll";
    EXPECT_FALSE(r->isDone());
    ASSERT_TRUE(pollUntil([&] {
        r->poll();
        return r->bytesReceived() == 4;
    }));
    // 4 of the 8 bytes declared in Content-Length have come, and the handler holds back the rest
    // until sendRest is set, so the half-way state cannot slip past.
    EXPECT_FLOAT_EQ(r->progress(), 0.5f);
    EXPECT_FALSE(r->isDone());
    sendRest = true;
    ASSERT_TRUE(finish(r));
    EXPECT_TRUE(r->succeeded());
    EXPECT_EQ(r->body(), "abcdefgh");
    EXPECT_FLOAT_EQ(r->progress(), 1);
}

// Each row pairs a server that misbehaves in one way with the text the error must contain. An
// empty errorHas matches any text, for failures whose wording is left open, which is why the loop
// also checks that the error is not empty.
TEST(HttpRequest, FailsWithTheReasonAndNoBody) {
    struct Case {
        const char* name;
        std::function<void(Connection&)> answer;
        HttpLimits limits;
        const char* errorHas;
    };
    HttpLimits small;
    small.maxBodyBytes = 1000;
    HttpLimits impatient;
    impatient.stallSeconds = 1;
    // 5000 bytes against a limit of 1000. One row sends it with answer; the other gives no
    // Content-Length, so the excess shows only as the bytes are counted on arrival.
    std::string big(5000, 'x');
    Case cases[] = {
        {"error status", [](Connection& c) { c.answer(500, "broken"); }, {}, "500 Internal Server Error"},
        {"not found", [](Connection& c) { c.answer(404, ""); }, {}, "404"},
        {"reset mid-body",
         [](Connection& c) {
             c.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nhalf");
             // The pause lets the partial body reach the client first, so the reset falls in the
             // middle of the transfer.
             std::this_thread::sleep_for(std::chrono::milliseconds(50));
             c.reset();
         },
         {}, ""},
        {"closed before the end", [](Connection& c) { c.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nhalf"); }, {}, ""},
        {"declared too large", [&](Connection& c) { c.answer(200, big); }, small, "larger than the limit"},
        {"streams past the limit",
         [&](Connection& c) { c.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big); }, small, "larger than the limit"},
        {"stalls mid-body",
         [](Connection& c) {
             c.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nhalf");
             c.stall();
         },
         impatient, "stalled: no data for 1 s"},
        {"never answers", [](Connection& c) { c.stall(); }, impatient, "no answer from the server for 1 s"},
    };
    for (Case& k : cases) {
        ScriptedServer server([&](const Request&, Connection& c) { k.answer(c); });
        auto r = HttpRequest::get(server.url("/file"), k.limits);
        ASSERT_TRUE(finish(r)) << k.name;
        EXPECT_EQ(r->state(), HttpRequest::State::Failed) << k.name;
        EXPECT_NE(r->error().find(k.errorHas), std::string::npos) << k.name << ": " << r->error();
        EXPECT_FALSE(r->error().empty()) << k.name;
        // Several rows deliver "half" before failing; that part must not be handed out, or a
        // caller could take it for a complete file.
        EXPECT_TRUE(r->body().empty()) << k.name;
        server.stop();
    }
}

// There is no server and no poll here: the request has already failed when get returns, so code
// that checks isDone first never has to poll it.
TEST(HttpRequest, RefusesAddressesOutsideTheRulesWithoutConnecting) {
    for (const char* url : {"file:///etc/hostname", "http://example.org/x", "ftp://127.0.0.1/"}) {
        auto r = HttpRequest::get(url);
        EXPECT_TRUE(r->isDone()) << url;
        EXPECT_EQ(r->state(), HttpRequest::State::Failed) << url;
        EXPECT_FALSE(r->error().empty()) << url;
    }
}

TEST(HttpRequest, FollowsRedirectsOnlyWithinTheRulesAndOnlyAFew) {
    // /hop/N redirects to /hop/N-1; /hop/0 answers; /away redirects off the rules.
    ScriptedServer server([](const Request& req, Connection& c) {
        if (req.path == "/away") {
            c.answer(302, "", "text/plain", "Location: http://example.org/file\r\n");
        } else if (req.path == "/to-file") {
            c.answer(302, "", "text/plain", "Location: file:///etc/hostname\r\n");
        } else if (req.path == "/hop/0") {
            c.answer(200, "arrived");
        } else {
            // "/hop/" is five characters, so "/hop/3" gives 3 and redirects to /hop/2. The paths
            // handled above never get here, so the rest is a number.
            int n = std::stoi(req.path.substr(5));
            c.answer(302, "", "text/plain", "Location: /hop/" + std::to_string(n - 1) + "\r\n");
        }
    });
    auto near = HttpRequest::get(server.url("/hop/3"));
    ASSERT_TRUE(finish(near));
    EXPECT_TRUE(near->succeeded()) << near->error();
    EXPECT_EQ(near->body(), "arrived");
    // url() gives the address reached after the redirects, not the one asked for, and the relative
    // Location was resolved against the same server.
    EXPECT_EQ(near->url(), server.url("/hop/0"));

    // Three redirects pass and nine do not, so the limit lies between; the test does not fix its
    // exact value.
    auto far = HttpRequest::get(server.url("/hop/9"));
    ASSERT_TRUE(finish(far));
    EXPECT_NE(far->error().find("too many redirects"), std::string::npos) << far->error();

    // The first address is allowed in both cases, so these fail only if the rules are applied
    // again to the redirect's target.
    for (const char* path : {"/away", "/to-file"}) {
        auto off = HttpRequest::get(server.url(path));
        ASSERT_TRUE(finish(off));
        EXPECT_NE(off->error().find("redirect refused"), std::string::npos) << path << ": " << off->error();
    }
}

TEST(HttpRequest, DisposeCancelsARunningTransfer) {
    ScriptedServer server([](const Request&, Connection& c) {
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nhalf");
        c.stall();
    });
    auto r = HttpRequest::get(server.url("/file"));
    ASSERT_TRUE(pollUntil([&] {
        r->poll();
        return r->bytesReceived() == 4;
    }));
    r->dispose();
    EXPECT_TRUE(r->isDone());
    EXPECT_FALSE(r->succeeded());
    EXPECT_EQ(r->state(), HttpRequest::State::Disposed);
    EXPECT_TRUE(r->body().empty());
    // poll still answers true after dispose, so a loop that waits for the end, like finish, stops.
    EXPECT_TRUE(r->poll());
}

TEST(HttpRequest, SendAndForgetDeliversTheRequestWhileUpdated) {
    ScriptedServer server([](const Request&, Connection& c) { c.answer(200, "ok"); });
    // The test keeps no handle to the request, so delivery is judged by pending() falling to zero
    // and by what the server recorded.
    engine::Http::sendAndForget(HttpRequest::postForm(server.url("/vantra/api/download-success-callback"), {{"bundleId", "7"}}));
    ASSERT_TRUE(pollUntil([&] {
        engine::Http::update();
        return engine::Http::pending() == 0;
    }));
    std::vector<Request> seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].body, "bundleId=7");
}

// A TLS server with a certificate nobody vouches for must be refused: peers are always verified.
TEST(HttpRequest, RefusesATlsPeerWhoseCertificateIsNotTrusted) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("railcab-tls-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string key = (dir / "key.pem").string(), cert = (dir / "cert.pem").string();
    // The certificate is signed with its own key, so no trusted authority stands behind it; -nodes
    // leaves the key without a passphrase, so the server can load it unattended.
    std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + key +
                          " -out " + cert + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "openssl could not make a certificate";
    httplib::SSLServer tls(cert.c_str(), key.c_str());
    ASSERT_TRUE(tls.is_valid());
    tls.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    // Binding before the thread starts makes the port known here, where the address is built.
    int port = tls.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { tls.listen_after_bind(); });
    auto r = HttpRequest::get("https://127.0.0.1:" + std::to_string(port) + "/");
    // The result is kept and asserted only after the server has stopped and the thread is joined.
    // An ASSERT that returned earlier would destroy a joinable std::thread, which ends the whole
    // program.
    bool done = finish(r);
    tls.stop();
    serving.join();
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(done);
    EXPECT_EQ(r->state(), HttpRequest::State::Failed);
    EXPECT_TRUE(r->body().empty());
    EXPECT_NE(r->error().find("certificate"), std::string::npos) << r->error();
}
