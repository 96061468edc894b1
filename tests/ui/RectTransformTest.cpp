/*
 * Checks where layout puts rectangles in screen pixels, and which elements it leaves out. Tests
 * set anchors, pivots, scales or canvas settings, call layout directly without running frames,
 * then read screenRect() or the node list of the last layout. A change to an element shows up in
 * those results only after another layout call. The node list starts with the canvas and includes
 * only what is laid out, so its size tells whether a subtree was hidden.
 */
#include <cmath>

#include "tests/ui/UiFixture.h"

namespace engine::test {
namespace {

using RectLayout = UiFixture;

// One row of the layout table. Position and size are in canvas units, while the expected rectangle
// is in pixels; at 1280x720 the two are equal, and at 1920x1080 one unit is 1.5 px.
struct LayoutCase {
    const char* what;
    Vec2 screen;          // px
    Vec2 anchorMin, anchorMax, pivot, position, size;
    UiRect expected;      // px, bottom-left origin
};

void expectRect(const UiRect& got, const UiRect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.w, want.w, 0.01f) << what;
    EXPECT_NEAR(got.h, want.h, 0.01f) << what;
}

// On an axis, size is the anchor span plus the given size, and the pivot point sits at the anchor
// plus the position. Top-right at 1080p: 1920 - 10 * 1.5 - 100 * 1.5 = 1755. Stretched: 1280 - 40
// = 1240 wide, starting at 640 - 620 = 20. The pop-up at y 490 starts at 360 + 490 - 100 = 750,
// above the 720 px screen, so layout must not clamp to the screen.
TEST_F(RectLayout, AnchorsPivotAndPositionAtReferenceAndFullHd) {
    const Vec2 hd{1280, 720}, fhd{1920, 1080};
    const LayoutCase cases[] = {
        {"centred", hd, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
        {"centred, 1080p scales by 1.5", fhd, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {885, 502.5f, 150, 75}},
        {"bottom-left corner", hd, {0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 80}, {20, 30, 200, 80}},
        {"bottom-left corner, 1080p", fhd, {0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 80}, {30, 45, 300, 120}},
        {"top-right corner, inset", hd, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {1170, 610, 100, 100}},
        {"top-right corner, 1080p", fhd, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {1755, 915, 150, 150}},
        {"stretched with margins", hd, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {20, 20, 1240, 680}},
        {"bottom bar", hd, {0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 100}, {0, 0, 1280, 100}},
        {"bottom bar, 1080p", fhd, {0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 100}, {0, 0, 1920, 150}},
        {"pop-up moved to local y 179", hd, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 179}, {400, 200}, {440, 439, 400, 200}},
        {"pop-up moved to local y 490", hd, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 490}, {400, 200}, {440, 750, 400, 200}},
        {"arrow at x -191.5", hd, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {-191.5f, 0}, {60, 60}, {418.5f, 330, 60, 60}},
        {"pivot at the left edge", hd, {.5f, .5f}, {.5f, .5f}, {0, .5f}, {0, 0}, {100, 50}, {640, 335, 100, 50}},
    };
    for (const LayoutCase& c : cases) {
        ui.setScreenSize(c.screen);
        RectTransform* r = element(c.what, c.position, c.size);
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        ui.layout(rt);
        expectRect(r->screenRect(), c.expected, c.what);
        scene->destroyImmediate(&r->object());
    }
}

// Blending logarithms gives 1.5^(1 - match) here. Halfway that is about 1.2247, while a plain
// average would give 1.25, which the 1e-4 tolerance rejects. The canvas rectangle is the screen
// divided by the scale, so a larger scale leaves fewer units to lay out in.
TEST_F(RectLayout, MatchWidthOrHeightBlendsTheScaleInLogSpace) {
    const struct {
        float match;
        float scale;  // px per canvas unit on a 1920x720 screen (width ratio 1.5, height ratio 1)
    } cases[] = {{0, 1.5f}, {1, 1}, {0.5f, std::sqrt(1.5f)}};
    for (auto c : cases) {
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFor({1920, 720}), c.scale, 1e-4) << c.match;
        UiRect r = canvas->rectFor({1920, 720});
        EXPECT_NEAR(r.w, 1920 / c.scale, 0.01f);
        EXPECT_NEAR(r.h, 720 / c.scale, 0.01f);
    }
    // In this mode the scale is the given factor, and the match value left over from the loop has
    // no effect.
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 2;
    EXPECT_EQ(canvas->scaleFor({1920, 720}), 2);
}

TEST_F(RectLayout, ChildrenLayOutInTheirParentsRectangle) {
    RectTransform* panel = element("Panel", {100, 0}, {400, 300});
    RectTransform* corner = element("Corner", {-10, 10}, {50, 50}, &panel->object());
    // Anchored to the panel's bottom-right corner at (940, 210): x = 940 - 10 - 50 = 880 and y =
    // 210 + 10 = 220.
    corner->anchorMin = corner->anchorMax = corner->pivot = {1, 0};
    ui.layout(rt);
    expectRect(panel->screenRect(), {540, 210, 400, 300}, "panel");
    expectRect(corner->screenRect(), {880, 220, 50, 50}, "corner of the panel");
}

TEST_F(RectLayout, LocalScaleScalesTheElementAndChildrenAboutThePivot) {
    RectTransform* panel = element("Panel", {0, 0}, {400, 200});
    RectTransform* fill = element("Fill", {0, 0}, {0, 0}, &panel->object());
    fill->stretchToParent();
    // The panel covers x 440..840 before scaling. Halving it about its centre at 640 gives
    // 540..740, and the stretched child must shrink with it.
    panel->object().setLocalScale({0.5f, 0.5f, 1});
    ui.layout(rt);
    expectRect(panel->screenRect(), {540, 310, 200, 100}, "scaled panel");
    expectRect(fill->screenRect(), {540, 310, 200, 100}, "its stretched child");
    ASSERT_EQ(ui.lastLayout().nodes().size(), 3u);
    // Node 2 is the child, after the canvas and the panel. Its own scale was never set, so the 0.5
    // comes from its parent.
    EXPECT_FLOAT_EQ(ui.lastLayout().nodes()[2].scale, 0.5f);
}

TEST_F(RectLayout, ZeroScaleOrInactiveHidesTheSubtree) {
    RectTransform* panel = element("Panel", {0, 0}, {400, 200});
    element("Child", {0, 0}, {10, 10}, &panel->object());
    // Zero in x and y is enough to hide the panel although z stays 1.
    panel->object().setLocalScale({0, 0, 1});
    ui.layout(rt);
    EXPECT_EQ(ui.lastLayout().nodes().size(), 1u) << "only the canvas is laid out";
    // The scale is restored before deactivating, so the second check depends on the inactive flag
    // alone.
    panel->object().setLocalScale({1, 1, 1});
    panel->object().setActive(false);
    ui.layout(rt);
    EXPECT_EQ(ui.lastLayout().nodes().size(), 1u);
    panel->object().setActive(true);
    ui.layout(rt);
    EXPECT_EQ(ui.lastLayout().nodes().size(), 3u);
}

TEST_F(RectLayout, CanvasKeptAcrossSceneLoadsStaysOnScreen) {
    element("Loading", {0, 0}, {300, 40})->object().addComponent<Image>();
    rt.dontDestroyOnLoad(canvas->object());
    // The reset replaces the current scene, so the fixture's pointer must follow it.
    scene = &rt.resetScene("Next");
    ui.layout(rt);
    ASSERT_EQ(ui.lastLayout().nodes().size(), 2u);
    EXPECT_EQ(ui.lastLayout().nodes()[1].object->name(), "Loading");
    // The kept canvas now lives in the persistent scene and has to be destroyed through that one.
    rt.persistentScene().destroyImmediate(&canvas->object());
    ui.layout(rt);
    EXPECT_TRUE(ui.lastLayout().nodes().empty());
}

TEST_F(RectLayout, HigherSortOrderDrawsLaterAndIsHitFirst) {
    auto* top = scene->createObject("Top")->addComponent<Canvas>();
    top->sortOrder = 5;
    RectTransform* over = element("Over", {0, 0}, {100, 100}, &top->object());
    over->object().addComponent<Image>();
    // Created after "Over" and at the same place, so creation order alone would put it in front;
    // only the canvas sort orders, 5 against 1, can give the expected result.
    RectTransform* under = element("Under", {0, 0}, {100, 100});
    under->object().addComponent<Image>();
    canvas->sortOrder = 1;
    ui.layout(rt);
    const UiNode* hit = ui.lastLayout().hit(at({0, 0}));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->object->name(), "Over");
    EXPECT_EQ(ui.lastLayout().nodes().back().object->name(), "Over");
}

}  // namespace
}  // namespace engine::test
