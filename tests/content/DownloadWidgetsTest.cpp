// The menu's download widgets as the scene generator builds them: the controllers come wired to their labels,
// panels and the garage's slot marks; a press on a slot's download button or a row of the combined panel
// downloads from the content server; every text fits its box at the widest value it can show.
#include "tools/scenegen/DownloadWidgets.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"
#include "game/content/RouteBundleController.h"
#include "game/data/PrefKeys.h"
#include "tests/content/GarageFixture.h"
#include "tests/content/ServerProcess.h"

using namespace content_test;
using railcab::world::DownloadWidgets;

namespace {

// Runs the real widget builder over the fixture's garage objects, so the tests work with the
// wiring it produces and not with labels set by hand.
class DownloadWidgetsTest : public GarageFixture {
protected:
    void SetUp() override {
        GarageFixture::SetUp();
        canvas = scene().createObject("Menu Canvas");
        canvas->addComponent<engine::Canvas>();
        locomotivePanel->setParent(canvas, false);  // the garage panel is one of the menu's panels
        journeyList = scene().createObject("Journey List");
        // Index 0 is the locomotive kind and index 1 the coach kind, as in the loop below.
        railcab::world::SlotMarks marks[2];
        for (int kind = 0; kind < 2; ++kind) {
            engine::Object* card = scene().createObject(std::string(kind ? "Coach" : "Locomotive") + " Details", locomotivePanel);
            // Two slots per kind, so index 0 in each list is slot 7 and index 1 is slot 8.
            for (int slot : {7, 8}) {
                marks[kind].download.push_back(&button("Download " + std::to_string(slot), card)->object());
                marks[kind].select.push_back(&button("Select " + std::to_string(slot), card)->object());
                marks[kind].eye.push_back(&button("Eye " + std::to_string(slot), card)->object());
                // Select starts hidden, so a test that later finds it active knows that a download
                // turned it on.
                marks[kind].select.back()->setActive(false);
            }
        }
        locoMarks = marks[0];
        coachMarks = marks[1];
        // The builder wires the controllers to the marks and puts the sprite files it makes into
        // `files`, keyed by path.
        w = railcab::world::buildDownloadWidgets(scene(), {canvas, journeyList, locomotivePanel, roller, garage, journey},
                                                 locoMarks, coachMarks, files);
        // Lets the new controllers run their start-up step before a test presses anything.
        frame();
    }
    engine::Button* buttonOf(engine::Object* o) { return o->getComponent<engine::Button>(); }
    // press makes the button the current one, which tells a controller where to show progress;
    // click then runs the handler bound to it. Both are needed, in this order.
    void pressAndClick(engine::Button* b) {
        press(b);
        b->click();
    }
    // Names the two final outcomes, so a controller that never started keeps the wait going
    // instead of passing as finished.
    bool done(const DownloadController& c) {
        return c.lastOutcome() == DownloadController::Outcome::Saved || c.lastOutcome() == DownloadController::Outcome::Interrupted;
    }

    engine::Object* canvas = nullptr;
    engine::Object* journeyList = nullptr;
    railcab::world::SlotMarks locoMarks, coachMarks;
    DownloadWidgets w;
    std::map<std::string, std::string> files;
};

}  // namespace

TEST_F(DownloadWidgetsTest, TheControllersComeWiredToTheirWidgets) {
    EXPECT_EQ(journeyList->getComponent<RouteBundleController>(), w.route) << "the route controller joins the journey list";
    EXPECT_EQ(w.combinedPanel->name(), ModelDownloadController::kCombinedPanel);
    // Two steps up, because a row stands between its button and the panel.
    for (const railcab::world::DownloadRow* r : {&w.routeRow, &w.locomotiveRow, &w.coachRow})
        EXPECT_EQ(r->button->object().parent()->parent(), w.combinedPanel) << "a row's button belongs to the panel";
    EXPECT_FALSE(w.popUp->activeSelf());
    EXPECT_EQ(w.route->downloadTxt.get(), w.routeRow.status);
    EXPECT_EQ(w.route->downloadButton.get(), &w.routeRow.button->object());
    EXPECT_EQ(w.locomotive->ShowDownloadingTxtJrny.get(), w.locomotiveRow.status);
    EXPECT_EQ(w.coach->errorMsgJrnyC.get(), w.coachRow.error);
    // The casts give both list elements one type, without which the loop's list could not be
    // deduced.
    for (ModelDownloadController* c : {static_cast<ModelDownloadController*>(w.locomotive), static_cast<ModelDownloadController*>(w.coach)}) {
        ASSERT_TRUE(c->_progressObject);
        // This is the panel's resting place; a download started from a slot moves it beside that
        // slot's button.
        EXPECT_EQ(c->_progressObject->parent(), locomotivePanel);
        EXPECT_FALSE(c->_progressObject->activeSelf());
        EXPECT_EQ(c->Roller.get(), roller);
        EXPECT_EQ(c->_locomotiveEngineShowScript.get(), garage);
        ASSERT_EQ(c->_downloadButtonList.size(), 2u);
        EXPECT_EQ(c->downloadNonActiveImg->path(), "ui/menu/Download Dull.sprite.json") << "the garage knows this face by name";
    }
    // The names follow the slot order of the marks: the first belongs to slot 7, the second to
    // slot 8.
    const std::pair<std::vector<engine::Object*>*, std::vector<std::string>> bound[] = {
        {&locoMarks.download, {"wdm3a_engine", "wdp_engine"}}, {&coachMarks.download, {"garibrath_coach", "humsafar_coach"}}};
    for (const auto& [buttons, names] : bound)
        for (std::size_t i = 0; i < 2; ++i) {
            const auto& clicks = buttonOf((*buttons)[i])->onClick;
            // Exactly one handler, since a second would start the download twice. The assertion
            // also protects the access to clicks[0] below.
            ASSERT_EQ(clicks.size(), 1u);
            EXPECT_EQ(std::get<std::string>(clicks[0].arg), names[i]);
        }
    EXPECT_EQ(files.count("ui/menu/Download Bright.sprite.json"), 1u);
}

TEST_F(DownloadWidgetsTest, APressOnASlotsDownloadButtonFetchesItsModel) {
    ServerProcess server;
    useServer(server.address());
    // The controllers were built in SetUp, before this server existed, so their addresses are set
    // again here.
    for (ModelDownloadController* c : {static_cast<ModelDownloadController*>(w.locomotive), static_cast<ModelDownloadController*>(w.coach)}) {
        c->requestApiURL = ContentSettings::requestEndpoint();
        c->sucessApiURL = ContentSettings::successEndpoint();
    }
    // The locomotive comes from slot 8 and the coach from slot 7, so a mix-up of kinds or slots
    // would show. Both downloads run side by side.
    pressAndClick(buttonOf(locoMarks.download[1]));
    pressAndClick(buttonOf(coachMarks.download[0]));
    // Still true after the coach's press, so the two controllers do not share one progress panel.
    EXPECT_EQ(w.locomotive->_progressObject->parent(), locoMarks.download[1]->parent()) << "beside the pressed button";
    ASSERT_TRUE(runUntil([&] { return done(*w.locomotive) && done(*w.coach); }));
    EXPECT_EQ(w.locomotive->lastOutcome(), DownloadController::Outcome::Saved);
    EXPECT_EQ(w.coach->lastOutcome(), DownloadController::Outcome::Saved);
    EXPECT_TRUE(BundleCache::holds(BundleCache::kLocoFolder, "wdp_engine"));
    EXPECT_TRUE(BundleCache::holds(BundleCache::kCoachFolder, "garibrath_coach"));
    EXPECT_TRUE(locoMarks.select[1]->activeSelf());
    EXPECT_FALSE(locoMarks.download[1]->activeSelf());
    EXPECT_TRUE(coachMarks.select[0]->activeSelf());
    // The garage lists count from zero: slot 8 is engines[7] and slot 7 is coaches[6].
    EXPECT_NE(garage->engines[7].get(), nullptr);
    EXPECT_NE(garage->coaches[6].get(), nullptr);
    // Saved can be reported while the success callback is still on its way, so let it finish
    // before the server goes out of scope.
    letCallbacksFinish();
}

TEST_F(DownloadWidgetsTest, TheCombinedPanelsRowsFetchTheJourneysContent) {
    ServerProcess server;
    useServer(server.address());
    w.route->requestApiURL = w.locomotive->requestApiURL = w.coach->requestApiURL = ContentSettings::requestEndpoint();
    w.route->sucessApiURL = w.locomotive->sucessApiURL = w.coach->sucessApiURL = ContentSettings::successEndpoint();
    // The same journey number comes back in the route's bookkeeping key, checked at the end of the
    // test.
    Pref::set(Keys::SELECTED_JOURNEY, 10);
    // Passes the two model names and no route name, as the route belongs to the selected journey.
    railcab::world::bindRowsToControllers(w, "wdm3a_engine", "humsafar_coach");
    w.popUp->setActive(true);
    // Starts all three at once; none of the controllers may refuse because another one is busy.
    for (const railcab::world::DownloadRow* r : {&w.routeRow, &w.locomotiveRow, &w.coachRow}) pressAndClick(r->button);
    ASSERT_TRUE(runUntil([&] { return done(*w.route) && done(*w.locomotive) && done(*w.coach); }));
    // The finished texts differ in case and wording between the kinds, so they are compared one by
    // one.
    EXPECT_EQ(w.routeRow.status->text, "COMPLETE");
    EXPECT_EQ(w.locomotiveRow.status->text, "Complete");
    EXPECT_EQ(w.coachRow.status->text, "Completed");
    for (const railcab::world::DownloadRow* r : {&w.routeRow, &w.locomotiveRow, &w.coachRow}) {
        EXPECT_EQ(r->percentage->text, "100%");
        EXPECT_FLOAT_EQ(r->bar->fillAmount, 1);
    }
    EXPECT_EQ(Pref::get(Keys::routeDownloaded(10)), 1);
    // The route's button changes to its dull face once the content is there.
    EXPECT_EQ(w.routeRow.button->object().getComponent<engine::Image>()->sprite, w.route->downloadDullSprt);
    letCallbacksFinish();
}

TEST_F(DownloadWidgetsTest, EveryTextFitsItsBoxAtTheWidestValueItCanShow) {
    engine::UiService ui;
    // The pop-up and the progress panel start hidden; they are shown so that the layout covers
    // their texts.
    w.popUp->setActive(true);
    w.warning->setActive(true);
    w.locomotive->_progressObject->setActive(true);
    // Pairs a label with one text to try. A label may appear several times, once for each
    // candidate.
    struct Widest {
        engine::Text* text;
        const char* value;
    };
    std::vector<Widest> widest;
    for (const railcab::world::DownloadRow* r : {&w.routeRow, &w.locomotiveRow, &w.coachRow}) {
        widest.push_back({r->status, "DOWNLOADING..."});
        // Has a space that the finished "100%" lacks, which makes it the wider of the two forms.
        widest.push_back({r->percentage, "100 %"});
        // Both error texts go into the list, because which one is wider depends on the font's
        // letters and not on their count.
        widest.push_back({r->error, "Route download Interrupted"});
        widest.push_back({r->error, "Engine Download Intrupped"});
        widest.push_back({r->caption, "LOCOMOTIVE"});
        engine::Object* buttonCaption = r->button->object().findChild("Download Caption");
        ASSERT_NE(buttonCaption, nullptr);
        widest.push_back({buttonCaption->getComponent<engine::Text>(), "DOWNLOAD"});
    }
    widest.push_back({w.locomotive->ShowDownloadingTxtL.get(), "DOWNLOADING..."});
    widest.push_back({w.locomotive->errorMsgL.get(), "Oops! Download Intrupped"});
    widest.push_back({w.locomotive->downloadingWarning.get(), "Check your internet connection"});
    widest.push_back({w.locomotive->downloadingWarning.get(), "Other download in progress"});
    for (const engine::Vec2 screen : {engine::Vec2(1280, 720), engine::Vec2(1920, 1080)}) {
        for (const Widest& k : widest) {
            // The text and the screen size must be set before the layout, since screenRect below
            // reads the layout's result.
            k.text->text = k.value;
            ui.setScreenSize(screen);
            ui.layout(runtime);
            const float scale = canvas->getComponent<engine::Canvas>()->scaleFor(screen);
            // The font size is in canvas units while the box is in screen pixels, so it is scaled
            // first: size 20 at a scale of 1.5 is measured as 30.
            const float width = ui.measureText(k.value, k.text->fontSize * scale, k.text->bold);
            const engine::UiRect box = k.text->object().getComponent<engine::RectTransform>()->screenRect();
            EXPECT_LE(width, box.w) << k.text->object().name() << " \"" << k.value << "\" at " << screen.x;
        }
    }
}
