// The level's HUD as a player sees it: every text fits its box at the widest value it can show, and the strip,
// buttons and panels keep clear of one another and of the cab's controls on a desktop and a phone-sized screen.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/render/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "tests/level/LevelFixture.h"

namespace level_test {
namespace {

// Compares the laid-out screen rectangles of named HUD objects with measured text widths, with one
// another and with the screen's edges. SetUp builds a level around the bare probe instead of a
// train, since nothing here has to drive. Each check changes texts or panels, calls layout() for a
// screen size and only then reads rectOf(). The parameterised subclass repeats the placement
// checks for several screen sizes.
class LevelHudTest : public LevelFixture {
protected:
    void SetUp() override {
        Adverts::install(&adverts);
        startLevel({.journey = 1, .engine = 2}, false);
        controller->PantoOffPlayPanelOn();
        controller->_pantoButton->setActive(true);  // to see where it stood
    }

    // Walks the tree from the roots with inactive objects included, because panels are looked up
    // here while still hidden. The function returns a value, so gtest's ASSERT macros cannot be
    // used in it: a missing name is reported as a failure and null goes back to the caller. Names
    // must be unique in the scene for the result to be definite.
    Object* named(const std::string& name) {
        Object* found = nullptr;
        for (Object* root : scene().roots())
            root->visit(true, [&](const Object& o) {
                if (o.name() == name) found = const_cast<Object*>(&o);
                return found == nullptr;
            });
        EXPECT_TRUE(found) << name;
        return found;
    }
    engine::UiRect rectOf(const std::string& name) { return named(name)->getComponent<engine::RectTransform>()->screenRect(); }
    void layout(engine::Vec2 screen) {
        ui.setScreenSize(screen);
        ui.layout(rt);
    }
    float scale(engine::Vec2 screen) { return cabObjects.hud->getComponent<engine::Canvas>()->scaleFor(screen); }

    RecordingAdverts adverts;
    engine::UiService ui;
};

// The comparisons are strict, so boxes that only share an edge are clear of each other: with a
// spanning x 0 to 100 and b starting at 100, 100 < 100 is false.
bool overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
// Half a unit of rounding is allowed at the right and far vertical edges only: on a 1280 wide
// screen a right edge at 1280.4 passes and 1280.6 fails, while x = -0.1 fails at once.
bool inside(const engine::UiRect& r, engine::Vec2 screen) {
    return r.x >= 0 && r.y >= 0 && r.x + r.w <= screen.x + 0.5f && r.y + r.h <= screen.y + 0.5f;
}

TEST_F(LevelHudTest, EveryTextFitsItsBoxAtTheWidestValueItCanShow) {
    const std::pair<const char*, const char*> widest[] = {
        {"Speed", "888 km/h"},          {"Speed Limit", "888"},
        {"Clock", "999 : 59"},          {"Clock Caption", "TIME / 99 : 59"},
        {"XP", "999999"},               {"Coins", "2147483647"},
        {"Next Stop", "9999 km"},       {"Distance", " 9999 km"},
        {"Used Time", "999:59 mins"},   {"Earned XP", "999999"},
        {"Reward", "999999"},           {"Station Message", "Slow Down! Stop for passengers!"},
        {"Loading Train", "KAROILL superSpeed"}, {"Loading Source", "peterborough"},
        {"Loading Destination", "peterborough"}, {"Loading Percentage", "100%"},
        {"Pantograph Hint", "Raise the pantograph"},
    };
    for (Object* panel : {controller->_completePanel.get(), controller->bgFade->object().parent()}) panel->setActive(true);
    controller->bgFade->object().setLocalScale(Vec3(1));
    for (const engine::Vec2 screen : {engine::Vec2(1280, 720), engine::Vec2(1920, 1080)}) {
        for (const auto& [name, value] : widest) {
            auto* text = named(name)->getComponent<engine::Text>();
            text->setText(value);
            layout(screen);
            // Font size is in canvas units and rectOf() in screen units, so the size is scaled
            // before measuring: at a scale of 1.5, size 20 is measured as 30. Only the width is
            // compared, not the height.
            const float width = ui.measureText(value, text->fontSize * scale(screen), text->bold);
            EXPECT_LE(width, rectOf(name).w) << name << " \"" << value << "\" at " << screen.x << "x" << screen.y;
        }
    }
}

struct Screen {
    const char* name;
    engine::Vec2 size;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Screen;
// without it a failing case would print the struct's raw bytes.
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

// A fixture of its own, so that the TEST_P cases share the set-up above while the text test still
// runs just once.
class LevelHudLayoutTest : public LevelHudTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(LevelHudLayoutTest, TheDrivesControlsKeepClearOfOneAnother) {
    const engine::Vec2 screen = GetParam().size;
    layout(screen);
    const char* controls[] = {"Speed Panel", "Level Strip", "Pause Button", "Cab Panel", "Brake",
                              "Pantograph Button", "Brake Label"};
    for (const char* a : controls) {
        EXPECT_TRUE(inside(rectOf(a), screen)) << a;
        for (const char* b : controls) {
            // Takes each unordered pair once and skips a control against itself: the 7 names give
            // 21 checks. The std::string makes this compare characters; two plain const char
            // pointers would compare addresses.
            if (std::string(a) < b) {
                EXPECT_FALSE(overlap(rectOf(a), rectOf(b))) << a << " and " << b;
            }
        }
    }
    EXPECT_TRUE(overlap(rectOf("Pantograph Indicator"), rectOf("Pantograph Button"))) << "the indicator takes its place";
    EXPECT_FALSE(overlap(rectOf("Pantograph Indicator"), rectOf("Cab Panel")));
}

TEST_P(LevelHudLayoutTest, EveryPanelFitsTheScreen) {
    const engine::Vec2 screen = GetParam().size;
    for (const char* name : {"Pause Panel", "Crash Panel", "Time Out Panel", "Complete Panel"}) {
        named(name)->setActive(true);
        layout(screen);
        EXPECT_TRUE(inside(rectOf(std::string(name) + " Card"), screen)) << name;
        named(name)->setActive(false);
    }
    layout(screen);
    EXPECT_FALSE(inside(rectOf("Station Pop-Up"), screen)) << "the pop-up waits out of view";
    controller->_gamePlayPanel->setActive(true);
    Object* popUp = named("Station Pop-Up");
    popUp->setLocalPosition({0, 179, 0});
    // Moving the pop-up does not refresh its rectangle, so the layout has to run again before the
    // two checks.
    layout(screen);
    EXPECT_TRUE(inside(rectOf("Station Pop-Up"), screen));
    EXPECT_FALSE(overlap(rectOf("Station Pop-Up"), rectOf("Level Strip")));
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelHudLayoutTest,
                         ::testing::Values(Screen{"Desktop720", {1280, 720}}, Screen{"Desktop1080", {1920, 1080}},
                                           Screen{"Phone", {2340, 1080}}, Screen{"SmallPhone", {1280, 576}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace level_test
