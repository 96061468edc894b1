// A content server that misbehaves in every way the network allows, against each of the three download
// controllers: every fault ends in the interruption step ("RETRY" / "Retry", idle again, the button back on)
// with nothing in the cache and no bookkeeping key written.
#include <mutex>
#include <random>

#include "engine/assets/AssetBundle.h"
#include "game/content/RouteBundleController.h"
#include "game/data/PrefKeys.h"
#include "tests/content/GarageFixture.h"
#include "tests/http/ScriptedServer.h"

using namespace content_test;
using testing_http::Connection;
using testing_http::Request;
using testing_http::ScriptedServer;

namespace {

// Nothing listens on this port of this computer: a server that is down.
constexpr const char* kDownServer = "http://127.0.0.1:1";

// How one fault is served: `answer` for the bundle request and `file` for the GET of "/file"; with
// `serverDown` the bundle request goes to a server that is down instead.
struct Fault {
    // Streamed into each failure message with the controller's kind, so a failing round can be
    // told from the others.
    const char* name;
    // The handler gets the address and name a correct answer would carry; an entry spoils one of
    // them by passing its own value on to goodAnswer.
    std::function<void(Connection&, const std::string& fileUrl, const std::string& bundleName)> answer;
    // `bundle` holds the complete sound file, so an entry can cut it, alter it or send something
    // else of the same length.
    std::function<void(Connection&, const std::string& bundle)> file;
    bool serverDown = false;
};

std::string answerJson(const std::string& url, const std::string& name) {
    return R"({"bundleUrl":")" + url + R"(","bundleId":"d1","bundleName":")" + name + R"("})";
}

// Has the parameters of Fault::answer, so the table can name it directly where the fault lies in
// the file and not in the answer.
void goodAnswer(Connection& c, const std::string& url, const std::string& name) {
    c.answer(200, answerJson(url, name), "application/json");
}

// The entries run in the order of a download: the bundle request, the contents of its answer, then
// the transfer and the checks on what arrived.
std::vector<Fault> faults() {
    // Fills the file slot of entries that fail before a file matters, and is itself the fault in
    // "file 404".
    auto noFile = [](Connection& c, const std::string&) { c.answer(404, ""); };
    enum class Then { Reset, Close, Stall };
    // Returns a handler that captures `then` by value, because the parameter is gone by the time
    // the server calls the handler.
    auto halfThen = [](Then then) {
        return [then](Connection& c, const std::string& bundle) {
            // The header promises the full size but half follows: for a 70000-byte bundle the
            // client is told 70000 and gets 35000, so the body is visibly incomplete.
            c.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(bundle.size()) + "\r\n\r\n" +
                   bundle.substr(0, bundle.size() / 2));
            // Leaves before the pause and the reset; this round ends through the one-second stall
            // limit set in SetUp.
            if (then == Then::Stall) return c.stall();
            // Gives the first half time to arrive. A reset can make the receiver drop data it has
            // not read yet, which would turn this into a fault before the body.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            if (then == Then::Reset) c.reset();  // otherwise an orderly close, 30 ms later
        };
    };
    return {
        {"server down", goodAnswer, noFile, true},
        {"request 500", [](Connection& c, auto&, auto&) { c.answer(500, "oops"); }, noFile},
        {"request 404", [](Connection& c, auto&, auto&) { c.answer(404, R"({"error":"no such bundle"})"); }, noFile},
        {"request not JSON", [](Connection& c, auto&, auto&) { c.answer(200, "<html>gateway</html>", "text/html"); }, noFile},
        {"request JSON without the members", [](Connection& c, auto&, auto&) { c.answer(200, R"({"status":"ok"})"); }, noFile},
        {"request reset", [](Connection& c, auto&, auto&) { c.reset(); }, noFile},
        {"file:// address", [](Connection& c, auto&, auto& name) { goodAnswer(c, "file:///etc/passwd", name); }, noFile},
        {"plain http to another computer",
         [](Connection& c, auto&, auto& name) { goodAnswer(c, "http://content.example.org/file", name); }, noFile},
        {"path-traversal name", [](Connection& c, auto& url, auto&) { goodAnswer(c, url, "../../prefs"); }, noFile},
        {"file server down", [](Connection& c, auto&, auto& name) { goodAnswer(c, std::string(kDownServer) + "/f", name); },
         noFile},
        {"file 404", goodAnswer, noFile},
        {"file 500", goodAnswer, [](Connection& c, const std::string&) { c.answer(500, "broken"); }},
        {"empty body", goodAnswer, [](Connection& c, const std::string&) { c.answer(200, ""); }},
        {"reset mid-body", goodAnswer, halfThen(Then::Reset)},
        {"closed mid-body", goodAnswer, halfThen(Then::Close)},
        {"stall mid-body", goodAnswer, halfThen(Then::Stall)},
        {"Content-Length short of the file", goodAnswer,
         [](Connection& c, const std::string& bundle) {
             // The header and the delivered length agree with each other here, and just the last
             // 100 bytes of the file are lost, so the byte count alone does not reveal the cut.
             // The subtraction is unsigned and needs a bundle longer than 100 bytes, which the
             // noise in smallBundle guarantees.
             c.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(bundle.size() - 100) +
                    "\r\nConnection: close\r\n\r\n" + bundle);
         }},
        {"oversize", goodAnswer,
         [](Connection& c, const std::string&) { c.send("HTTP/1.1 200 OK\r\n\r\n" + std::string(300 << 10, 'z')); }},
        {"not a bundle", goodAnswer,
         [](Connection& c, const std::string& bundle) { c.answer(200, std::string(bundle.size(), 'q')); }},
        {"damaged bundle", goodAnswer,
         [](Connection& c, const std::string& bundle) {
             std::string damaged = bundle;
             // XOR with a non-zero value changes each byte it touches. For 66000 bytes the loop
             // runs from 16500 up to 33000 in steps of 97 and alters 171 bytes, while the length
             // stays right.
             for (std::size_t i = damaged.size() / 4; i < damaged.size() / 2; i += 97) damaged[i] ^= 0x33;
             c.answer(200, damaged);
         }},
        {"bundle of another name", goodAnswer,
         [](Connection& c, const std::string&) { c.answer(200, readFile(builtBundle("garibrath_coach"))); }},
        {"redirect to plain http elsewhere", goodAnswer,
         [](Connection& c, const std::string&) { c.answer(302, "", "text/plain", "Location: http://content.example.org/f\r\n"); }},
        {"redirect loop", goodAnswer,
         [](Connection& c, const std::string&) { c.answer(302, "", "text/plain", "Location: /file\r\n"); }},
    };
}

// A sound bundle holding the template `name`, small enough for the test's size limit.
std::string smallBundle(const std::string& name) {
    // Keeps each bundle for the life of the process, so the many rounds of both tests build it
    // once per name. There is no lock: call this from the test's thread, not from a server
    // handler.
    static std::map<std::string, std::string> made;
    if (made.count(name)) return made[name];
    // 65536 bytes of filler give the halves and the 100-byte cut something to work on, and stay
    // well under the 262144-byte body limit.
    std::string noise(64 << 10, 0);
    // The fixed seed makes the same noise in each run, so a failure can be repeated.
    std::mt19937 random(3);
    for (char& c : noise) c = char(random());
    // The process id and the name keep test processes running side by side from writing to the
    // same file.
    fs::path file = fs::temp_directory_path() / ("railcab-fault-" + std::to_string(getpid()) + "-" + name + ".assetBundles");
    std::string error;
    EXPECT_TRUE(engine::writeBundle(file, name,
                                    {{name + ".prefab.json", R"({"format": 1, "objects": [{"id": ")" + name + R"("}]})"},
                                     {"noise.bin", noise}},
                                    error))
        << error;
    // The bytes must be in memory before the file is removed on the next line.
    made[name] = readFile(file);
    fs::remove(file);
    return made[name];
}

// One controller under test: how to make it, start it and read its labels.
struct Subject {
    // `requested` is passed to the controller and `answered` is the name the server replies with.
    // `kind` picks the branch in the loop, and `key` is the preference that must stay unset.
    std::string kind, folder, requested, answered, key;
};

class DownloadFaultsTest : public GarageFixture {
protected:
    void SetUp() override {
        GarageFixture::SetUp();
        // Small limits so the oversize and stall faults end quickly.
        ContentSettings::transferLimits().maxBodyBytes = 256 << 10;
        // Transfers that go silent are given up after one second. Together with the body limit
        // above, 262144 bytes, this also lets the 307200-byte oversize answer fail by its size.
        ContentSettings::transferLimits().stallSeconds = 1;
    }
};

}  // namespace

// The three controllers live through all rounds, so each round also shows that an interruption
// leaves its controller able to start another download.
TEST_F(DownloadFaultsTest, EveryFaultEndsInTheInterruptionStepWithNothingSaved) {
    const Subject subjects[] = {
        {"route", BundleCache::kRouteFolder, "mtoa_route", "mtoa_route", "9"},
        {"locomotive", BundleCache::kLocoFolder, "wdp_engine", "wdp_engine", "wdp_engine"},
        {"coach", BundleCache::kCoachFolder, "humsafar_coach", "humsafar_coach", "humsafar_coach"},
    };
    // The route's bookkeeping key is the journey number, which is why the route subject expects
    // "9" while the models use their own names.
    Pref::set(Keys::SELECTED_JOURNEY, 9);
    engine::Object* screen = scene().createObject("Route Screen");
    auto* route = screen->addComponent<RouteBundleController>();
    LabelSet routeLabels = makeLabels("Route");
    route->downloadTxt = routeLabels.status;
    route->ErrorMSG = routeLabels.error;
    route->percentageProgTxt = routeLabels.percentage;
    route->progressBar = routeLabels.bar;
    engine::Button* routeButton = button("Route Download", screen);
    route->downloadButton = &routeButton->object();
    MenuLocomotiveController* l = addLocomotiveController();
    MenuCoachController* k = addCoachController();
    // One frame lets the controllers do their start-up work before a download begins.
    frame();

    for (const Fault& fault : faults()) {
        for (const Subject& s : subjects) {
            const std::string label = std::string(fault.name) + ", " + s.kind;
            const std::string bundle = smallBundle(s.answered);
            // The handler needs the port, but the port is known after the server is constructed.
            // It is atomic because the handler runs on the server's side while the test thread
            // stores it.
            std::atomic<int> port{0};
            // The handler holds references to `port`, `bundle`, `fault` and `s`. They are declared
            // before the server and so outlive it.
            ScriptedServer server([&](const Request& r, Connection& c) {
                std::string fileUrl = "http://127.0.0.1:" + std::to_string(port.load()) + "/file";
                if (r.path == ContentSettings::kRequestPath) fault.answer(c, fileUrl, s.answered);
                else if (r.path == "/file") fault.file(c, bundle);
                else c.answer(200, "{}");
            });
            // Must come before the download starts, or the answer would carry an address with port
            // 0.
            port = server.port();
            useServer(fault.serverDown ? kDownServer : server.url(""));
            DownloadController* controller = nullptr;
            engine::Button* pressed = nullptr;
            engine::Text* status = nullptr;
            if (s.kind == "route") {
                // Read again in each round, after useServer, because a new server brings a new
                // port.
                route->requestApiURL = ContentSettings::requestEndpoint();
                // Switched off by hand, so the later check proves that the interruption switched
                // it on again.
                routeButton->interactable = false;
                route->RouteDownloader(s.requested);
                controller = route;
                pressed = routeButton;
                status = routeLabels.status;
            } else {
                // The two controllers are different types; casting one to the shared base lets the
                // conditional operator convert the other.
                ModelDownloadController* m = s.kind == "coach" ? static_cast<ModelDownloadController*>(k) : l;
                KindUi& ui = s.kind == "coach" ? coach : loco;
                m->requestApiURL = ContentSettings::requestEndpoint();
                pressed = ui.download[1];
                // The press comes before the call because the controller takes the button and
                // labels to update from the button last pressed.
                press(pressed);
                if (s.kind == "coach") k->CoachDownloader(s.requested);
                else l->EngineDownloader(s.requested);
                controller = m;
                status = ui.garage.status;
            }
            // Relies on the start call having set Running already, since an Interrupted left from
            // the round before would end the wait at once. It is an assertion because a download
            // still running would spill into the next round.
            ASSERT_TRUE(runUntilReal([&] { return controller->lastOutcome() != DownloadController::Outcome::Running; },
                                     std::chrono::seconds(20)))
                << label << ": never ended";
            EXPECT_EQ(controller->lastOutcome(), DownloadController::Outcome::Interrupted) << label;
            EXPECT_EQ(status->text, s.kind == "route" ? "RETRY" : "Retry") << label;
            EXPECT_TRUE(pressed->interactable) << label << ": the button is not clickable again";
            // These flags read the other way round from a busy flag: true means that a new
            // download may start.
            bool idle = s.kind == "route" ? route->downloadOnRoute
                                          : (s.kind == "coach" ? k->downloadOn : l->downloadOn);
            EXPECT_TRUE(idle) << label;
            EXPECT_TRUE(filesIn(s.folder).empty()) << label << ": something reached the cache";
            EXPECT_FALSE(Pref::has(Keys::IntKey{s.key})) << label << ": the bookkeeping key was written";
            // The name "../../prefs" leads out of the cache folder, so an empty folder does not
            // settle that round; this looks for the file in the data folder.
            EXPECT_FALSE(fs::exists(data.path() / "prefs.assetBundles")) << label;
            server.stop();
        }
    }
}

// The journey screen's abandon prompt in the middle of each controller's transfer: the controller is idle
// again, its transfer disposed, and the body that the server goes on to finish never reaches the cache.
TEST_F(DownloadFaultsTest, AbandoningATransferHalfwayLeavesNothingInTheCache) {
    // Both flags cross threads: the handler reports that the file was asked for, and the test
    // tells it when to send the rest.
    std::atomic<bool> release{false}, fileRequested{false};
    std::atomic<int> port{0};
    std::string bundle;
    std::mutex bundleLock;
    ScriptedServer server([&](const Request& r, Connection& c) {
        std::string body;
        {
            // Copies the bundle and drops the lock at once. Holding it through the wait below
            // would block the test thread when it sets the next bundle.
            std::lock_guard<std::mutex> lock(bundleLock);
            body = bundle;
        }
        if (r.path == ContentSettings::kRequestPath) {
            // Takes what follows the last '=' as the name, so "a=1&b=wdp_engine" gives
            // "wdp_engine"; the name has to be the last field of the request body.
            const std::string name = r.body.substr(r.body.rfind('=') + 1);
            goodAnswer(c, "http://127.0.0.1:" + std::to_string(port.load()) + "/file", name);
        } else if (r.path == "/file") {
            fileRequested = true;
            c.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                   body.substr(0, body.size() / 2));
            // Holds back the second half until the test has abandoned the transfer. The time limit
            // lets the handler finish even if the test stops early.
            testing_http::pollUntil([&] { return release.load(); }, std::chrono::seconds(20));
            c.send(body.substr(body.size() / 2));
        }
    });
    port = server.port();
    useServer(server.url(""));
    Pref::set(Keys::SELECTED_JOURNEY, 9);
    auto* route = scene().createObject("Route Screen")->addComponent<RouteBundleController>();
    MenuLocomotiveController* l = addLocomotiveController();
    MenuCoachController* k = addCoachController();
    frame();

    // Each controller has its own member names for the same steps, so the closures let one loop
    // drive all three.
    struct Case {
        const char* kind;
        std::string folder, name, key;
        std::function<void()> start, abandon;
        std::function<bool()> idle;
        std::function<std::shared_ptr<engine::HttpRequest>()> transfer;
    } cases[] = {
        {"route", BundleCache::kRouteFolder, "mtoa_route", "9", [&] { route->RouteDownloader("mtoa_route"); },
         [&] {
             // A stopped coroutine does not reach its own ending, so abandoning takes three steps:
             // mark the controller idle, stop the coroutine, and dispose of the request.
             route->downloadOnRoute = true;
             route->StopRouteCouroutine();
             route->wwwRoute->dispose();
         },
         [&] { return route->downloadOnRoute; }, [&] { return route->wwwRoute; }},
        {"locomotive", BundleCache::kLocoFolder, "wdp_engine", "wdp_engine",
         [&] {
             press(loco.download[1]);
             l->EngineDownloader("wdp_engine");
         },
         [&] {
             l->downloadOn = true;
             l->StopLocoCouroutine();
             l->wwwEngine->dispose();
         },
         [&] { return l->downloadOn; }, [&] { return l->wwwEngine; }},
        {"coach", BundleCache::kCoachFolder, "humsafar_coach", "humsafar_coach",
         [&] {
             press(coach.download[1]);
             k->CoachDownloader("humsafar_coach");
         },
         [&] {
             k->downloadOn = true;
             k->StopCoachCouroutine();
             k->wwwCoach->dispose();
         },
         [&] { return k->downloadOn; }, [&] { return k->wwwCoach; }},
    };
    for (const Case& c : cases) {
        {
            std::lock_guard<std::mutex> lock(bundleLock);
            bundle = smallBundle(c.name);
        }
        release = false;
        fileRequested = false;
        route->requestApiURL = l->requestApiURL = k->requestApiURL = ContentSettings::requestEndpoint();
        c.start();
        // The request is null until the transfer is created, so it is tested before use. Waiting
        // for received bytes makes sure that a partial body exists to be thrown away.
        ASSERT_TRUE(runUntil([&] { return fileRequested.load() && c.transfer() && c.transfer()->bytesReceived() > 0; }, 10))
            << c.kind << ": the transfer never began";
        c.abandon();
        release = true;  // the server sends the rest of a good file
        // Runs on for a second after the release, so that a body wrongly carried to the end would
        // have time to show up in the cache.
        runFor(1);
        EXPECT_TRUE(c.idle()) << c.kind;
        // The controller still holds the shared pointer, so the request can be examined after its
        // disposal.
        EXPECT_EQ(c.transfer()->state(), engine::HttpRequest::State::Disposed) << c.kind;
        EXPECT_TRUE(c.transfer()->body().empty()) << c.kind << ": the partial body is kept";
        EXPECT_TRUE(filesIn(c.folder).empty()) << c.kind << ": something reached the cache";
        EXPECT_FALSE(Pref::has(Keys::IntKey{c.key})) << c.kind << ": the bookkeeping key was written";
    }
}
