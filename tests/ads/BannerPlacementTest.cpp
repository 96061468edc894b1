// The house banner in the shipped driving scene, on landscape screens from 5:4 to 21:9: it shows at the
// bottom and covers none of the cab's controls.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/platform/ads/HouseAdNetwork.h"
#include "engine/platform/ads/HouseAdView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiService.h"
#include "game/data/JourneyCatalogue.h"
#include "game/data/PrefKeys.h"
#include "tests/driving/ShippedScene.h"

namespace {

// Loads the shipped driving scene with the real advert, input and UI services, waits for the
// banner, then resizes the screen five times and compares the banner's rectangle with that of each
// control. The comparisons are strict, so rectangles that merely touch do not overlap: a banner
// from y 0 to 100 is clear of a button starting at 100.
bool overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class BannerPlacementTest : public ShippedScene<> {
protected:
    BannerPlacementTest() : adverts(settings()) {}
    static engine::HouseAdSettings settings() {
        engine::HouseAdSettings s;
        // No fetch time, so the wait in the test is spent on the game's own delay before showing
        // the banner.
        s.loadSeconds = 0;
        return s;
    }
    void SetUp() override {
        engine::Input::reset();
        rt.addService(&adverts);
        rt.addService(&input);
        rt.addService(&ui);
        // Adding the network to the runtime gives it frames; installing it is what lets the game's
        // advert code find it.
        engine::AdService::install(&adverts);
    }
    void TearDown() override {
        // Uninstalled first, then the services leave in the reverse of the order they were added,
        // all before the members are destroyed.
        engine::AdService::install(nullptr);
        for (engine::Service* s : {(engine::Service*)&ui, (engine::Service*)&input, (engine::Service*)&adverts})
            rt.removeService(s);
    }

    engine::HouseAdNetwork adverts;
    engine::InputService input;
    engine::UiService ui;
};

TEST_F(BannerPlacementTest, TheBannerKeepsClearOfTheCabControls) {
    // The chosen journey is stored before the default train is picked and the scene loaded, since
    // both steps depend on it.
    Pref::set(Keys::SELECTED_JOURNEY, 1);
    Pref::set(Keys::QUICK_PLAY, 0);
    JourneyCatalogue::MenuDefaultTrainAccordingToJourney();
    std::string error;
    ASSERT_TRUE(rt.loadSceneNow("Dezora ve Ravedav", error)) << error;
    engine::Object* panel = rt.activeScene().find("Gameplay Panel");
    ASSERT_TRUE(panel);
    // Longer than the two seconds the banner component waits after initialising.
    run(3);
    panel->setLocalScale(engine::Vec3(1));  // as once the pantograph is up
    ASSERT_TRUE(adverts.bannerShown());
    EXPECT_EQ(adverts.bannerAlignment(), engine::BannerAlign::Bottom);

    for (engine::Vec2 screen : {engine::Vec2{1280, 1024}, {1024, 768}, {1280, 720}, {2400, 1080}, {2560, 1080}}) {
        ui.setScreenSize(screen);
        // The new size reaches the rectangles when the layout is next updated, so they are read
        // after a short run.
        run(0.04f);
        const engine::UiRect banner = adverts.view()->banner()->screenRect();
        // y is measured up from the bottom edge: on a screen 1024 high the banner must start below
        // about 123.
        EXPECT_LT(banner.y, screen.y * 0.12f) << "at the bottom of " << screen.x << "x" << screen.y;
        int controls = 0;
        for (engine::Selectable* control : panel->getComponentsInChildren<engine::Selectable>(false)) {
            ++controls;
            EXPECT_FALSE(overlap(banner, control->object().getComponent<engine::RectTransform>()->screenRect()))
                << control->object().name() << " at " << screen.x << "x" << screen.y;
        }
        // Without a minimum count, a panel with no active controls would pass the loop without
        // checking anything.
        EXPECT_GE(controls, 8) << "the throttle, brake, direction, horn, camera, pause... buttons";
    }
}

}  // namespace
