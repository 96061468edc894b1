// The whole game from the first screen, as the shipped scenes play it and with the taps a player makes: the
// menu's journey list, journey 1 behind its loading screen with the journey's own train and the first hint of
// the tutorial, the pause panel's way home, and the menu again with the balance carried over.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/platform/files/Files.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "game/data/CoinManager.h"
#include "game/menu/JourneyLockUnlock.h"
#include "game/data/PrefKeys.h"
#include "game/level/TutorialScript.h"
#include "tests/driving/ShippedScene.h"
#include "tests/platform/TempFolder.h"

namespace {

using engine::Object;

class MenuEndToEndTest : public ShippedScene<> {
protected:
    void SetUp() override {
        engine::Input::reset();
        engine::Files::setPersistentDataPath(data.path());
        rt.addService(&input);
        rt.addService(&ui);
        ui.setScreenSize({1280, 720});
        engine::Time::setTimeScale(1);
    }
    void TearDown() override {
        rt.removeService(&ui);
        rt.removeService(&input);
        engine::Input::reset();
    }

    // The shown object named `name`, under `under` when given.
    Object* shown(const std::string& name, Object* under = nullptr) {
        Object* found = nullptr;
        auto visit = [&](Object* root) {
            root->visit(false, [&](const Object& o) {
                if (o.name() == name) found = const_cast<Object*>(&o);
                return !found;
            });
        };
        if (under) visit(under);
        else
            for (Object* root : rt.activeScene().roots()) visit(root);
        return found;
    }
    // A finger on the middle of the shown element.
    void tap(const std::string& name, Object* under = nullptr) {
        Object* o = shown(name, under);
        ASSERT_TRUE(o) << name << " is not on the screen";
        engine::Input::injectTap(o->getComponent<engine::RectTransform>()->screenRect().center());
        run(0.1f);
    }
    // Runs until the active scene is `name`, at most `seconds`.
    void runUntilScene(const std::string& name, float seconds) {
        for (int i = 0; i < int(seconds * 50) && rt.activeScene().name() != name; ++i) rt.frame(0.02f);
    }

    engine::TempFolder data;
    engine::InputService input;
    engine::UiService ui;
};

TEST_F(MenuEndToEndTest, FromTheMenuIntoJourneyOneAndBackHomeByTaps) {
    Pref::set(Keys::Coin, 12345);
    std::string error;
    ASSERT_TRUE(rt.loadSceneNow("menu", error)) << error;
    run(0.2f);
    EXPECT_EQ(Pref::get(Keys::Tutorial_123), TutorialScript::kDue) << "the first start asks for the tutorial";

    tap("Play");
    ASSERT_TRUE(shown("Carear Panel")) << "the journey list";
    EXPECT_TRUE(shown("Lock", shown("J4"))) << "12345 coins open journeys 1 to 3";
    EXPECT_FALSE(shown("Lock", shown("J3")));
    tap("J1");
    auto* list = rt.activeScene().find("Journey List")->getComponent<JourneyLockUnlock>();
    EXPECT_EQ(list->_loadingSourceName->text, "Londan") << "the loading screen has the journey's texts";
    EXPECT_EQ(list->_loadingDestinationName->text, "Newport");
    Object* card = shown("Journey 1");
    ASSERT_TRUE(card);
    // The loading screen shows in the frame of the press; the driving scene follows at the end of it.
    tap("Load", card);
    ASSERT_EQ(rt.activeScene().name(), "Dezora ve Ravedav");
    EXPECT_EQ(Pref::get(Keys::SELECTED_JOURNEY), 1);
    EXPECT_EQ(Pref::get(Keys::QUICK_PLAY), 0);

    // Journey 1's own train: the journey list's default slot 2.
    run(0.2f);
    Object* engine = rt.activeScene().findWithTag("player_engine");
    ASSERT_TRUE(engine);
    EXPECT_EQ(Pref::get(Keys::DEFAULT_SELECT_TRAIN_ENGINE), 2);
    EXPECT_EQ(engine->name(), "Express Diesel(Clone)");

    // The first hint waits 3 s.
    tap("Pantograph Button");
    EXPECT_FALSE(shown("Throttle Hint"));
    run(3);
    ASSERT_TRUE(shown("Throttle Hint"));
    tap("Next", shown("Throttle Hint"));
    EXPECT_TRUE(shown("Brake Hint"));

    tap("Pause Button");
    ASSERT_TRUE(shown("Pause Panel"));
    tap("Pause Home");
    runUntilScene("menu", 10);
    ASSERT_EQ(rt.activeScene().name(), "menu");
    run(0.2f);
    EXPECT_EQ(Pref::get(Keys::Tutorial_123), TutorialScript::kDue) << "left before the last hint: it comes again";
    tap("Play");
    Object* journeys = shown("Carear Panel");
    ASSERT_TRUE(journeys);
    EXPECT_EQ(shown("Coin Balance", journeys)->getComponent<engine::Text>()->text, "12345");
}

}  // namespace
