// The locomotive and coach download controllers of the menu: the start-up and single-slot scans of the
// cache, the garage previews, downloads started from the garage and from the combined download panel, and
// the warnings of a press that cannot start one.
#include "game/content/ModelDownloadController.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/data/PrefKeys.h"
#include "tests/content/GarageFixture.h"
#include "tests/content/ServerProcess.h"
#include "tests/http/ScriptedServer.h"

using namespace content_test;
using testing_http::Connection;
using testing_http::Request;
using testing_http::ScriptedServer;

namespace {

class ModelDownloadControllerTest : public GarageFixture {
protected:
    // None counts as ended too, so wait on this after a start that has set Running; otherwise the
    // wait returns at once.
    bool ended(const DownloadController& c) { return c.lastOutcome() != DownloadController::Outcome::Running; }
    // Reads the button's own active flag and says nothing about its parents.
    bool shown(engine::Button* b) { return b->object().activeSelf(); }
};

}  // namespace

TEST_F(ModelDownloadControllerTest, StartUpLoadsCachedPreviewsAndTurnsTheirSlotsToSelect) {
    // The files go in before the controller exists, because its start-up step does the scan.
    cache(BundleCache::kLocoFolder, "wdp_engine");
    // A sound bundle under a name that belongs to no slot: its ending gets it listed, but there is
    // no place to show it.
    fs::copy_file(builtBundle("wdm3a_engine"), BundleCache::folderPath(BundleCache::kLocoFolder) + "foreign.assetBundles");
    // Holds ".assetBundles" in the middle of its name, so a search for that text anywhere, instead
    // of at the end, would wrongly count it.
    std::ofstream(BundleCache::folderPath(BundleCache::kLocoFolder) + "wdm3a_engine.assetBundles.old") << "x";
    MenuLocomotiveController* c = addLocomotiveController();
    frame();
    EXPECT_TRUE(c->downloadOn);
    EXPECT_EQ(c->locoCatagoary, "1");
    ASSERT_EQ(c->preEngineList.size(), 8u);
    // Slots without a downloadable model carry placeholder names. The list counts from zero, so
    // slot 8 is entry 7.
    EXPECT_EQ(c->preEngineList[0], "element1");
    EXPECT_EQ(c->preEngineList[7], "wdp_engine.assetBundles");
    // Sorted in a copy, because the order in which a directory lists its files is not fixed.
    std::vector<std::string> present = c->postEngineList;
    std::sort(present.begin(), present.end());
    EXPECT_EQ(present, (std::vector<std::string>{"foreign.assetBundles", "wdp_engine.assetBundles"}))
        << "only .assetBundles files count as present; a foreign one is listed but not loaded";
    EXPECT_TRUE(fs::is_directory(BundleCache::folderPath(BundleCache::kCoachFolder))) << "it creates /AllCoach/ too";
    // Slot 8: select only. Slot 7: still a download.
    EXPECT_FALSE(shown(loco.eye[1]));
    EXPECT_FALSE(shown(loco.download[1]));
    EXPECT_TRUE(shown(loco.select[1]));
    EXPECT_TRUE(shown(loco.download[0]));
    EXPECT_FALSE(shown(loco.select[0]));
    ASSERT_EQ(garage->engines.size(), 8u) << "the preview takes the empty placeholder's place";
    engine::Object* preview = garage->engines[7].get();
    ASSERT_NE(preview, nullptr);
    // rfind with position 0 tests for a prefix, which allows for a suffix on the instance's name.
    EXPECT_EQ(preview->name().rfind("wdp_engine", 0), 0u) << preview->name();
    EXPECT_EQ(preview->parent(), roller);
    EXPECT_FALSE(preview->activeSelf()) << "previews of a scan start hidden";
    EXPECT_EQ(preview->localPosition(), engine::Vec3(0));
    ASSERT_NE(preview->getComponent<engine::Rigidbody>(), nullptr);
    // Kinematic keeps the physics from moving the preview off its place on the roller.
    EXPECT_TRUE(preview->getComponent<engine::Rigidbody>()->isKinematic());
    // The argument includes inactive children, which matters because the preview itself is hidden.
    for (auto* camera : preview->getComponentsInChildren<engine::Camera>(true))
        EXPECT_FALSE(camera->object().activeSelf()) << "its cameras are off";
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(garage->engines[std::size_t(i)]) << "slot " << i + 1;
}

TEST_F(ModelDownloadControllerTest, APreviewLandsAtItsSlotWhateverTheGaragesListHeld) {
    cache(BundleCache::kLocoFolder, "wdp_engine");
    // The list may be empty, too short or full. From 0 or 6 entries it has to grow to 8, with the
    // gaps left null, for the preview to land at index 7.
    for (std::size_t held : {0u, 6u, 8u}) {
        garage->engines.assign(held, nullptr);
        // A new controller in each round makes the start-up scan run again against the prepared
        // list.
        MenuLocomotiveController* c = addLocomotiveController();
        frame();
        ASSERT_EQ(garage->engines.size(), 8u) << held << " entries before";
        ASSERT_NE(garage->engines[7].get(), nullptr) << held << " entries before";
        EXPECT_EQ(garage->engines[7]->name().rfind("wdp_engine", 0), 0u) << held << " entries before";
        for (std::size_t i = 0; i < 7; ++i) EXPECT_FALSE(garage->engines[i]) << held << " entries before, slot " << i + 1;
        // Removes the preview and the controller at once, so the next round starts from a scene
        // without them.
        scene().destroyImmediate(garage->engines[7].get());
        scene().destroyImmediate(&c->object());
    }
}

TEST_F(ModelDownloadControllerTest, ACoachPreviewIsTheThirdChildOfItsTemplate) {
    cache(BundleCache::kCoachFolder, "garibrath_coach");
    std::string error;
    // Reads the template directly to learn the child's name, so the test does not depend on how
    // the model names its parts.
    auto prefab = BundleCache::loadTemplate(BundleCache::kCoachFolder, "garibrath_coach", error);
    ASSERT_TRUE(prefab) << error;
    std::string third = prefab->holder().roots().front()->child(MenuCoachController::kPreviewChild)->name();
    MenuCoachController* c = addCoachController();
    frame();
    EXPECT_EQ(c->coachCatagoary, "2");
    engine::Object* preview = garage->coaches[6].get();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->name(), third);
    EXPECT_NE(third.find("Coach"), std::string::npos) << "a single coach, not the set";
    EXPECT_EQ(preview->parent(), roller);
    EXPECT_TRUE(preview->getComponent<engine::Rigidbody>()->isKinematic());
    bool restLeft = false;
    // Looks through the whole scene, because what is left of an instance could hang under any
    // parent.
    scene().forEachObject([&](engine::Object& o) { restLeft |= o.name().rfind("garibrath_coach", 0) == 0; });
    EXPECT_FALSE(restLeft) << "the rest of the instance is destroyed";
    EXPECT_TRUE(shown(coach.select[0]));
}

TEST_F(ModelDownloadControllerTest, TheSingleSlotScanTakesOnlyThatSlotsFile) {
    MenuLocomotiveController* c = addLocomotiveController();
    frame();
    // The files arrive after the start-up scan has found an empty cache, so whatever appears below
    // comes from the single-slot call.
    cache(BundleCache::kLocoFolder, "wdp_engine");
    cache(BundleCache::kLocoFolder, "wdm3a_engine");
    // Slots are numbered from 1, so 7 means engines[6] and wdm3a_engine. The wdp_engine file is
    // present too, yet it must be neither listed nor loaded.
    c->CheckSingleEngineDownloadedAsset(7);
    EXPECT_NE(garage->engines[6].get(), nullptr);
    EXPECT_EQ(garage->engines[7].get(), nullptr);
    EXPECT_EQ(c->postEngineList, std::vector<std::string>{"wdm3a_engine.assetBundles"});
    EXPECT_TRUE(shown(loco.select[0]));
    EXPECT_FALSE(shown(loco.select[1]));
}

TEST_F(ModelDownloadControllerTest, AGarageDownloadSavesShowsThePreviewAndOffersSelect) {
    ServerProcess server;
    MenuLocomotiveController* c = addLocomotiveController();
    frame();
    serverAt(*c, server.address());
    Pref::set(Keys::SELECTED_JOURNEY, 10);
    // Slot 7 is on show, so its new preview must appear active, unlike the hidden ones of a
    // start-up scan.
    garage->showingTrain = 7;
    press(loco.download[0]);
    c->EngineDownloader("wdm3a_engine");
    EXPECT_EQ(loco.download[0]->object().getComponent<engine::Image>()->sprite, busyImg);
    EXPECT_FALSE(loco.download[0]->interactable);
    EXPECT_FALSE(shown(loco.eye[0]));
    EXPECT_EQ(progressObject->parent(), loco.download[0]->object().parent()) << "the progress panel sits by the button";
    // downloadOn can stay true while the bundle request awaits its answer, so the test waits for
    // it to drop before it looks at the progress panel.
    ASSERT_TRUE(runUntil([&] { return !c->downloadOn; }, 5));
    EXPECT_TRUE(progressObject->activeSelf());
    ASSERT_TRUE(runUntil([&] { return ended(*c); }));
    ASSERT_EQ(c->lastOutcome(), DownloadController::Outcome::Saved) << loco.garage.error->text;
    EXPECT_TRUE(c->downloadOn);
    EXPECT_FALSE(shown(loco.download[0])) << "the download button goes";
    // Hidden but enabled again, so the button would work if the slot ever went back to a download.
    EXPECT_TRUE(loco.download[0]->interactable);
    EXPECT_TRUE(shown(loco.select[0])) << "the select button comes";
    EXPECT_FALSE(progressObject->activeSelf());
    // The panel goes back under the garage panel, undoing the move made by the press.
    EXPECT_EQ(progressObject->parent(), locomotivePanel);
    EXPECT_EQ(loco.garage.status->text, "DOWNLOADING...") << "the labels are ready for the next download";
    EXPECT_EQ(loco.garage.percentage->text, "0%");
    EXPECT_EQ(Pref::get(Keys::bundleDownloaded("wdm3a_engine")), 1);
    EXPECT_TRUE(BundleCache::holds(BundleCache::kLocoFolder, "wdm3a_engine"));
    ASSERT_NE(garage->engines[6].get(), nullptr);
    EXPECT_TRUE(garage->engines[6]->activeSelf()) << "its slot is on show";
    // Comparing the whole list also proves that the journey was refreshed once and not repeatedly.
    EXPECT_EQ(journey->refreshes, (std::vector<std::pair<std::string, int>>{{"mtoa_route", 10}}));
    // The callback reaches the server after the outcome is set, so it gets a wait of its own. The
    // count of one rules out a repeated report.
    EXPECT_TRUE(runUntil([&] { return server.count("success callback: delivery loco-wdm3a_engine-1") == 1; }, 5));
}

TEST_F(ModelDownloadControllerTest, TheCombinedPanelEndsWithItsOwnTextsAndAnInactiveButton) {
    ServerProcess server;
    struct Case {
        std::string kind;
        const char* done;
    } cases[] = {{"locomotive", "Complete"}, {"coach", "Completed"}};
    MenuLocomotiveController* l = addLocomotiveController();
    MenuCoachController* k = addCoachController();
    frame();
    for (const Case& c : cases) {
        // Both kinds go through the shared base for the checks, while the start calls below need
        // the concrete types.
        ModelDownloadController* controller = c.kind == "coach" ? static_cast<ModelDownloadController*>(k) : l;
        KindUi& ui = c.kind == "coach" ? coach : loco;
        serverAt(*controller, server.address());
        // The start call takes a name and no panel; pressing this button is what sends the texts
        // to the combined panel.
        press(ui.combinedButton);
        if (c.kind == "coach") k->CoachDownloader("humsafar_coach");
        else l->EngineDownloader("wdp_engine");
        EXPECT_EQ(ui.combinedButton->object().getComponent<engine::Image>()->sprite, activeImg)
            << c.kind << ": the combined panel keeps its button's look";
        ASSERT_TRUE(runUntil([&] { return ended(*controller); })) << c.kind;
        ASSERT_EQ(controller->lastOutcome(), DownloadController::Outcome::Saved) << c.kind;
        EXPECT_EQ(ui.combined.status->text, c.done) << c.kind;
        EXPECT_EQ(ui.combined.percentage->text, "100%") << c.kind;
        EXPECT_FLOAT_EQ(ui.combined.bar->fillAmount, 1) << c.kind;
        EXPECT_TRUE(shown(ui.combinedButton)) << c.kind;
        // The button stays visible but disabled, where the garage hides its own and offers Select.
        EXPECT_FALSE(ui.combinedButton->interactable) << c.kind;
        EXPECT_FALSE(progressObject->activeSelf()) << c.kind << ": the garage's panel is not used";
    }
    letCallbacksFinish();
}

TEST_F(ModelDownloadControllerTest, InterruptionTextsDependOnKindAndPanel) {
    // A 500 for each request ends the download at its first step, so no file is involved and just
    // the texts differ between the cases.
    ScriptedServer server([](const Request&, Connection& c) { c.answer(500, ""); });
    struct Case {
        std::string kind;
        bool combined;
        const char* error;
        // True where the button changes to the retry face. That is the garage; the combined panel
        // keeps its usual image.
        bool tryAgainImage;
    } cases[] = {
        {"locomotive", true, "Engine Download Intrupped", false},
        {"locomotive", false, "Oops! Download Intrupped", true},
        {"coach", true, "Oops! Download Intrupped", false},
        {"coach", false, "Oops! Download Intrupped", true},
    };
    MenuLocomotiveController* l = addLocomotiveController();
    MenuCoachController* k = addCoachController();
    frame();
    for (const Case& c : cases) {
        std::string label = c.kind + (c.combined ? " in the combined panel" : " in the garage");
        ModelDownloadController* controller = c.kind == "coach" ? static_cast<ModelDownloadController*>(k) : l;
        KindUi& ui = c.kind == "coach" ? coach : loco;
        serverAt(*controller, server.url(""));
        engine::Button* pressed = c.combined ? ui.combinedButton : ui.download[1];
        press(pressed);
        if (c.kind == "coach") k->CoachDownloader("humsafar_coach");
        else l->EngineDownloader("wdp_engine");
        ASSERT_TRUE(runUntil([&] { return ended(*controller); })) << label;
        // The same choice as the pressed button above: the texts must appear in the panel the
        // press came from.
        LabelSet& set = c.combined ? ui.combined : ui.garage;
        EXPECT_EQ(controller->lastOutcome(), DownloadController::Outcome::Interrupted) << label;
        EXPECT_EQ(set.status->text, "Retry") << label;
        EXPECT_EQ(set.error->text, c.error) << label;
        // The percentage goes back to zero, so a retry does not start from an old figure.
        EXPECT_EQ(set.percentage->text, "0%") << label;
        EXPECT_EQ(pressed->object().getComponent<engine::Image>()->sprite, c.tryAgainImage ? retryImg : activeImg) << label;
        EXPECT_TRUE(pressed->interactable) << label;
        EXPECT_TRUE(controller->downloadOn) << label;
    }
}

TEST_F(ModelDownloadControllerTest, APressThatCannotStartWarnsForHalfASecond) {
    // Answers the bundle request but holds any other request open, so no side request can finish
    // and disturb the warnings.
    ScriptedServer server([](const Request& r, Connection& c) {
        if (r.path == ContentSettings::kRequestPath)
            c.answer(200, R"({"bundleUrl":"http://127.0.0.1:1/never","bundleId":"1","bundleName":"wdp_engine"})");
        else
            c.stall();
    });
    MenuLocomotiveController* l = addLocomotiveController();
    MenuCoachController* k = addCoachController();
    frame();
    serverAt(*l, server.url(""));
    serverAt(*k, server.url(""));
    press(loco.download[1]);
    l->EngineDownloader("wdp_engine");
    // This press falls in the phase before downloadOn drops, so the refusal has to rest on more
    // than that flag.
    press(loco.download[0]);
    l->EngineDownloader("wdm3a_engine");  // while the first one's bundle request awaits its answer
    EXPECT_EQ(warningText->text, "Other download in progress");
    EXPECT_TRUE(loco.download[0]->interactable);
    runFor(0.55f);  // the warning goes again; the first download waits its 2 s before the transfer
    EXPECT_FALSE(warning->activeSelf());
    // The answer is in and the controller counts as busy by its flag, so the next press tries the
    // second phase of a download.
    ASSERT_FALSE(l->downloadOn);
    // The refused press must not reach the server: of the two starts so far, one request has
    // arrived.
    EXPECT_EQ(server.requests().size(), 1u) << "one bundle request";
    press(loco.download[0]);
    l->EngineDownloader("wdm3a_engine");
    EXPECT_TRUE(warning->activeSelf());
    EXPECT_EQ(warningText->text, "Other download in progress");
    EXPECT_TRUE(loco.download[0]->interactable) << "the refused press changes nothing else";
    // 0.45 s and then 0.1 s more enclose the half second from both sides. With the 0.55 s above
    // that makes 1.1 s, which stays inside the two-second wait, so the first download is still
    // under way.
    runFor(0.45f);
    EXPECT_TRUE(warning->activeSelf());
    runFor(0.1f);
    EXPECT_FALSE(warning->activeSelf());
    press(coach.download[0]);
    k->CoachDownloader("garibrath_coach");
    EXPECT_FALSE(warning->activeSelf()) << "a coach download may run beside a locomotive one";
    ASSERT_TRUE(runUntil([&] { return !k->downloadOn; }, 5));

    engine::Device::forceReachability(engine::NetworkReachability::NotReachable);
    // Stops the running download and marks the controller idle, so the lack of a network is the
    // one reason left to refuse.
    l->StopLocoCouroutine();
    l->downloadOn = true;
    l->EngineDownloader("wdm3a_engine");
    EXPECT_EQ(warningText->text, "Check your internet connection");
    EXPECT_TRUE(warning->activeSelf());
}

TEST_F(ModelDownloadControllerTest, TheTransferWaitsTwoSecondsAndStopsWhenTheNetworkGoes) {
    std::atomic<bool> fileRequested{false};
    std::atomic<int> port{0};
    ScriptedServer server([&](const Request& r, Connection& c) {
        if (r.path == ContentSettings::kRequestPath) {
            c.answer(200, "{\"bundleUrl\":\"http://127.0.0.1:" + std::to_string(port.load()) +
                              "/f\",\"bundleId\":\"1\",\"bundleName\":\"wdp_engine\"}");
        } else {
            fileRequested = true;
            // Sends 500 of the promised 100000 bytes and then nothing, so the transfer is open and
            // unfinished when the network goes.
            c.send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(500, 'x'));
            c.stall();
        }
    });
    port = server.port();
    MenuLocomotiveController* l = addLocomotiveController();
    frame();
    serverAt(*l, server.url(""));
    press(loco.download[1]);
    l->EngineDownloader("wdp_engine");
    // locoURL is filled from the answer to the bundle request, which marks the start of the two
    // seconds.
    ASSERT_TRUE(runUntil([&] { return !l->locoURL.empty(); }, 5));
    float answered = gameTime();
    // This is the controller's first download, so the pointer is null until the transfer is
    // created.
    ASSERT_TRUE(runUntil([&] { return l->wwwEngine != nullptr; }, 5));
    // Both moments are noticed at frame ends, so each may be late by part of a frame; one and a
    // half frames cover the difference.
    EXPECT_NEAR(gameTime() - answered, 2.0f, 1.5f * kFrame);
    ASSERT_TRUE(runUntil([&] { return fileRequested.load(); }, 5));
    runFor(0.2f);
    EXPECT_EQ(loco.garage.status->text, "DOWNLOADING...");
    // The server's connection stays open, so it is the reachability and not a socket error that
    // ends the transfer, within a single frame.
    engine::Device::forceReachability(engine::NetworkReachability::NotReachable);
    frame();
    EXPECT_EQ(l->lastOutcome(), DownloadController::Outcome::Interrupted);
    EXPECT_EQ(loco.garage.status->text, "Retry");
    EXPECT_EQ(l->wwwEngine->state(), engine::HttpRequest::State::Disposed);
    EXPECT_TRUE(filesIn(BundleCache::kLocoFolder).empty());
}

TEST_F(ModelDownloadControllerTest, OnlyTheTwoDownloadableNamesOfTheKindAreFetched) {
    ScriptedServer server([](const Request&, Connection& c) { c.answer(500, ""); });
    MenuLocomotiveController* l = addLocomotiveController();
    frame();
    serverAt(*l, server.url(""));
    // An empty name, a placeholder from the slot list, a name of the other kind, and a path that
    // ends in a valid name.
    for (const char* name : {"", "element3", "humsafar_coach", "../wdp_engine"}) l->EngineDownloader(name);
    // Gives a request that was wrongly started time to reach the server before the list is
    // checked.
    runFor(0.2f);
    EXPECT_TRUE(server.requests().empty());
    // A rejected name does not count as an attempt: the outcome keeps its initial value and does
    // not become Interrupted.
    EXPECT_EQ(l->lastOutcome(), DownloadController::Outcome::None);
}
