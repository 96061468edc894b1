// What the UI draws: the draw-list geometry (no GL needed) and, through the window's overlay, real pixels.
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/render/RenderService.h"
#include "tests/ui/UiFixture.h"

namespace engine::test {
namespace {

// The box starts inside out, so the first point added sets all four sides. With no points the
// sides keep their extreme values, so check vertices before trusting them.
struct Bounds {
    float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;  // ImGui frame: y down
    int vertices = 0;
    void add(ImVec2 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        ++vertices;
    }
};

constexpr float kFringe = 2;  // px: anti-aliased edges reach a little beyond the shape

// Expected positions are in a 1280x720 frame centred on (640, 360). A 400x100 element at offset
// (0, 0) therefore covers x 440..840 and y 310..410.
class UiDraw : public UiFixture {
protected:
    // The frame's draw lists: the background list when anything was drawn, never an ImGui window.
    std::vector<const ImDrawList*> lists() {
        const ImDrawData* data = ui.buildDrawData(rt);
        EXPECT_NE(data, nullptr);
        EXPECT_LE(data->CmdListsCount, 1);
        // The vector copies pointers only. The lists belong to ImGui and hold until the next frame
        // is built, so read them before calling any of these helpers again.
        return {data->CmdLists, data->CmdLists + data->CmdListsCount};
    }
    // Each call builds a new frame, so a test can change a field and measure again. Clip
    // rectangles are not applied here: a partly filled linear bar has to be judged through
    // clips().
    Bounds bounds() {
        Bounds b;
        for (const ImDrawList* l : lists())
            for (const ImDrawVert& v : l->VtxBuffer) b.add(v.pos);
        return b;
    }
    // Clip rectangles (x0, y0, x1, y1; y down) of the commands that draw something.
    std::vector<ImVec4> clips() {
        // A command without elements draws nothing, yet may stand in ImGui's buffer. Leaving it
        // out lets the tests expect exactly one rectangle for one bar.
        std::vector<ImVec4> out;
        for (const ImDrawList* l : lists())
            for (const ImDrawCmd& c : l->CmdBuffer)
                if (c.ElemCount > 0) out.push_back(c.ClipRect);
        return out;
    }
    // Makes a 400x100 image named "Bar" in the middle of the frame; the scene owns it, and the
    // returned pointer dies with its object.
    Image* bar(FillMethod method, float amount, FillOrigin origin = 0) {
        auto* image = element("Bar", {0, 0}, {400, 100})->object().addComponent<Image>();
        image->fillMethod = method;
        image->fillAmount = amount;
        image->fillOrigin = origin;
        return image;
    }
};

TEST_F(UiDraw, LinearFillDrawsOnlyTheFilledPart) {
    // The bar spans x 440..840 and, from the top of the screen, y 310..410.
    const struct {
        FillMethod method;
        float amount;
        FillOrigin origin;
        // Half of 400 px from the left ends at 440 + 200 = 640, and a quarter from origin 1, the
        // right, starts at 840 - 100 = 740. Vertical origin 0 is the bottom, so a quarter of 100
        // px starts at 410 - 25 = 385; origin 1 is the top and ends at 310 + 25 = 335.
        ImVec4 clip;
    } cases[] = {
        {FillMethod::Horizontal, 0.5f, 0, {440, 310, 640, 410}},
        {FillMethod::Horizontal, 0.25f, 1, {740, 310, 840, 410}},
        {FillMethod::Vertical, 0.25f, 0, {440, 385, 840, 410}},
        {FillMethod::Vertical, 0.25f, 1, {440, 310, 840, 335}},
    };
    for (auto c : cases) {
        Image* image = bar(c.method, c.amount, c.origin);
        auto found = clips();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NEAR(found[0].x, c.clip.x, 0.01f);
        EXPECT_NEAR(found[0].y, c.clip.y, 0.01f);
        EXPECT_NEAR(found[0].z, c.clip.z, 0.01f);
        EXPECT_NEAR(found[0].w, c.clip.w, 0.01f);
        // The bar must go before the next case draws, or its clip rectangle would be found beside
        // the new one and the count of one would fail.
        scene->destroyImmediate(&image->object());
    }
}

TEST_F(UiDraw, EmptyFillDrawsNothingAndFullFillIsUnclipped) {
    bar(FillMethod::Horizontal, 0);
    EXPECT_EQ(bounds().vertices, 0);
    scene->find("Bar")->getComponent<Image>()->fillAmount = 1;
    auto found = clips();
    ASSERT_EQ(found.size(), 1u);
    // A full bar gets no clip of its own: its right limit is the frame's 1280, not the bar's edge
    // at 840.
    EXPECT_EQ(found[0].z, 1280) << "the screen's clip rectangle";
}

TEST_F(UiDraw, RadialQuarterStaysInTheTopRightQuadrant) {
    // A quarter turn clockwise from the top sweeps from the centre (640, 360) to the right edge at
    // 840 and the top edge at 310. Unlike a linear fill, it shapes the vertices, so bounds() can
    // measure it.
    bar(FillMethod::Radial, 0.25f);
    Bounds b = bounds();
    ASSERT_GT(b.vertices, 0);
    EXPECT_NEAR(b.x0, 640, kFringe);
    EXPECT_NEAR(b.x1, 840, kFringe);
    EXPECT_NEAR(b.y0, 310, kFringe);
    EXPECT_NEAR(b.y1, 360, kFringe);
}

TEST_F(UiDraw, PreserveAspectFitsTheSpriteInsideTheRectangle) {
    Image* image = bar(FillMethod::None, 1);  // 400x100
    // Eight bytes are two RGBA pixels, side by side. The box's height is the limit: 100 px high
    // allows 2 * 100 = 200 px across, centred in the 400.
    image->sprite = Sprite::fromTexture(Texture::fromPixels(2, 1, std::vector<std::uint8_t>(8, 255)));
    image->preserveAspect = true;
    Bounds b = bounds();
    EXPECT_NEAR(b.x1 - b.x0, 200, 0.5f) << "a 2:1 image in a 4:1 box keeps its shape";
    EXPECT_NEAR((b.x0 + b.x1) / 2, 640, 0.5f);
    EXPECT_NEAR(b.y1 - b.y0, 100, 0.5f);
}

TEST_F(UiDraw, RadialFillOfARoundFaceFollowsTheCircle) {
    Image* dial = bar(FillMethod::Radial, 1.f / 8);  // from the top to the upper-right diagonal
    dial->object().getComponent<RectTransform>()->sizeDelta = {100, 100};
    // A radius of half the side turns the square into a circle. The square's corner, hypot(50, 50)
    // = 70.7 from the centre, lies on the edge of the filled eighth, so a fill that ignored the
    // radius would reach it.
    dial->cornerRadius = 50;
    // at() throws if nothing was drawn, where an index would read past the end. The temporary
    // vector may go, since the list itself is ImGui's.
    const ImDrawList* l = lists().at(0);
    float farthest = 0;
    for (const ImDrawVert& v : l->VtxBuffer) farthest = std::max(farthest, std::hypot(v.pos.x - 640, v.pos.y - 360));
    EXPECT_NEAR(farthest, 50, kFringe) << "on the circle, not the square's corner at 70.7";
}

TEST_F(UiDraw, ShadowSpreadsBeyondTheRectangle) {
    Image* image = bar(FillMethod::None, 1);
    Bounds plain = bounds();
    // Nothing else changes between the two frames, so the growth of the bounds is the shadow's
    // alone.
    image->shadowSize = 20;
    Bounds shadowed = bounds();
    EXPECT_LT(shadowed.x0, plain.x0 - 10);
    EXPECT_GT(shadowed.y1, plain.y1 + 10) << "and a little more below";
}

TEST_F(UiDraw, TextIsPlacedByItsAlignment) {
    auto* label = element("Label", {0, 0}, {600, 200})->object().addComponent<Text>();
    label->text = "120 km/h";
    label->fontSize = 40;
    // A shadow would add vertices of its own and pull the measured box away from the glyphs.
    label->shadow = false;
    // The label spans x 340..940 and y 260..460 from the top.
    label->alignment = TextAnchor::MiddleCenter;
    Bounds centred = bounds();
    // The bounds are those of the glyphs, which do not fill the line's full height, so y is given
    // more slack than x here and in the corners below.
    EXPECT_NEAR((centred.x0 + centred.x1) / 2, 640, 4);
    EXPECT_NEAR((centred.y0 + centred.y1) / 2, 360, 8);
    EXPECT_GT(centred.x1 - centred.x0, 100) << "eight glyphs at 40 px";
    label->alignment = TextAnchor::UpperLeft;
    Bounds corner = bounds();
    EXPECT_NEAR(corner.x0, 340, 4);
    EXPECT_NEAR(corner.y0, 260, 12);
    label->alignment = TextAnchor::LowerRight;
    Bounds other = bounds();
    EXPECT_NEAR(other.x1, 940, 4);
    EXPECT_NEAR(other.y1, 460, 12);
}

TEST_F(UiDraw, LongTextWrapsInsideItsWidth) {
    auto* label = element("Tip", {0, 0}, {300, 400})->object().addComponent<Text>();
    label->text = "Sound the horn at every level crossing along the line";
    label->fontSize = 30;
    Bounds b = bounds();
    // The label is 300 px wide, with 4 px allowed for glyph edges. The height check then shows
    // that the text was broken into lines and not merely cut off.
    EXPECT_LE(b.x1 - b.x0, 304);
    EXPECT_GT(b.y1 - b.y0, 60) << "several lines";
}

TEST_F(UiDraw, MissingFontsFallBackToTheBuiltInFontWithAWarning) {
    element("Label", {0, 0}, {400, 100})->object().addComponent<Text>()->text = "still readable";
    // The capture has to exist before the service is made, because the warning is expected as soon
    // as the constructor returns.
    LogCapture log;
    UiService bare("/nonexistent/fonts");
    EXPECT_TRUE(log.contains("DejaVu fonts not found"));
    const ImDrawData* data = bare.buildDrawData(rt);
    ASSERT_EQ(data->CmdListsCount, 1);
    // The text has 13 visible letters, and four vertices for each make at least 52. An empty frame
    // or a few stray shapes would not pass 40.
    EXPECT_GT(data->CmdLists[0]->VtxBuffer.Size, 40);
}

TEST_F(UiDraw, EveryIconDrawsInsideItsBox) {
    auto* image = element("Icon", {0, 0}, {100, 100})->object().addComponent<Image>();
    image->color = {1, 1, 1, 0};  // face invisible: only the icon draws
    image->iconPadding = 0;
    for (int i = 1; i <= int(engine::kLastIcon); ++i) {
        image->icon = Icon(i);
        image->iconColor = {1, 1, 1, 1};
        Bounds b = bounds();
        // This check carries the four below it: with nothing drawn, the inside-out Bounds would
        // satisfy them all. The box is 640 +- 50 by 360 +- 50, and 2 px of fringe on each side
        // give 588..692 and 308..412.
        EXPECT_GT(b.vertices, 3) << iconName(Icon(i));
        EXPECT_GE(b.x0, 588) << iconName(Icon(i));
        EXPECT_LE(b.x1, 692) << iconName(Icon(i));
        EXPECT_GE(b.y0, 308) << iconName(Icon(i));
        EXPECT_LE(b.y1, 412) << iconName(Icon(i));
    }
}

TEST_F(UiDraw, SliderDrawsTrackFillAndHandle) {
    auto* slider = element("Throttle", {0, 0}, {400, 40})->object().addComponent<Slider>();
    slider->setValue(0.5f);
    Bounds b = bounds();
    // The 400 px track covers 440..840. Its shadow is taken as about 8 px at each end, with 12 px
    // of tolerance around that.
    EXPECT_NEAR(b.x0, 440 - 8, 12) << "the track and its soft shadow";
    EXPECT_NEAR(b.x1, 840 + 8, 12);
}

// Real pixels through the window's overlay (SDL's offscreen driver).
class UiPixels : public UiFixture {
protected:
    // The fixture comes first, then the window, then the UI's place on it. attachTo runs once
    // only: a test that closes and reopens the window calls openWindow alone, and the UI draws
    // again through the same render service.
    void SetUp() override {
        UiFixture::SetUp();
        openWindow();
        ui.attachTo(render, 100);
    }
    void openWindow() {
        WindowSettings settings;
        settings.width = 320;
        settings.height = 180;
        settings.headless = true;
        std::string error;
        ASSERT_TRUE(render.open(settings, error)) << error;
        rt.addService(&render);
    }
    // The service leaves the runtime first and the window closes last, so the fixture is torn down
    // while the window is still open.
    void TearDown() override {
        rt.removeService(&render);
        UiFixture::TearDown();
        render.close();
    }
    std::array<int, 3> pixel(int x, int yFromTop) const {
        // Rows count from the top with four bytes to a pixel: (170, 90) at width 320 starts at
        // byte (90 * 320 + 170) * 4 = 115880. Nothing checks the range, so draw() must have filled
        // the buffer and the point must lie inside it.
        const std::uint8_t* p = &pixels[(std::size_t(yFromTop) * std::size_t(width) + std::size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    void draw() {
        frames(1);
        ASSERT_TRUE(render.readPixels(pixels, width, height));
    }

    RenderService render;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_F(UiPixels, HalfFilledBarColoursOnlyItsLeftHalf) {
    // At 320x180 the canvas scale is 0.25: a 1200x200 bar is 300x50 px, centred.
    auto* image = element("Bar", {0, 0}, {1200, 200})->object().addComponent<Image>();
    // On screen the bar covers x 10..310 and y 65..115, so half of it ends at x = 160. The samples
    // at 150 and 170 stand just on either side of that edge.
    image->color = {1, 0, 0, 1};
    image->fillMethod = FillMethod::Horizontal;
    image->fillAmount = 0.5f;
    draw();
    ASSERT_EQ(width, 320);
    EXPECT_EQ(pixel(60, 90), (std::array<int, 3>{255, 0, 0})) << "filled part";
    EXPECT_EQ(pixel(150, 90), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(pixel(170, 90), (std::array<int, 3>{0, 0, 0})) << "unfilled part";
    EXPECT_EQ(pixel(260, 90), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(pixel(60, 20), (std::array<int, 3>{0, 0, 0})) << "above the bar";
}

TEST_F(UiPixels, SpriteTextureIsDrawnAndSpriteBackgroundReplacesTheFace) {
    // Left half red, right half green, stretched over the left bar.
    std::vector<std::uint8_t> rgba{255, 0, 0, 255, 0, 255, 0, 255};
    auto texture = Texture::fromPixels(2, 1, rgba);
    // Without smoothing the two texels stay flat halves, 35..85 and 85..135. Blending would mix
    // red and green between them, while the test compares exact colours.
    texture->smooth = false;
    auto* left = element("Picture", {-300, 0}, {400, 200})->object().addComponent<Image>();
    left->sprite = Sprite::fromTexture(texture);
    auto* right = element("Lit", {300, 0}, {400, 200})->object().addComponent<Image>();
    right->color = {1, 0, 0, 1};
    // No icon is given, so the blue background is all the sprite adds; the red set above would
    // show if the image kept its own colour.
    right->sprite = Sprite::fromIcon(Icon::None, {1, 1, 1, 1}, {0, 0, 1, 1});
    draw();
    // 320x180 at scale 0.25: the picture spans x 35..135, the lit face x 185..285.
    EXPECT_EQ(pixel(60, 90), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(pixel(110, 90), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(pixel(235, 90), (std::array<int, 3>{0, 0, 255})) << "the sprite's background, not the red colour";
}

TEST_F(UiPixels, TextAndIconsLeaveInk) {
    auto* label = element("Label", {0, 200}, {1200, 200})->object().addComponent<Text>();
    label->text = "RAILCAB";
    label->fontSize = 160;
    label->bold = true;
    auto* icon = element("Play", {0, -200}, {200, 200})->object().addComponent<Image>();
    icon->color = {0, 0, 0, 0};
    icon->icon = Icon::Play;
    icon->iconColor = {0, 1, 0, 1};
    draw();
    int ink = 0, green = 0;
    // Canvas y points up, so the label at +200 lies around row (360 - 200) * 0.25 = 40 and the
    // icon at -200 around row 140. Row 90 parts them. Ink needs red as well as green, which the
    // pure green icon lacks.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto p = pixel(x, y);
            if (y < 90 && p[0] > 128 && p[1] > 128) ++ink;
            if (y > 90 && p[1] > 128 && p[0] < 64) ++green;
        }
    EXPECT_GT(ink, 200);
    EXPECT_GT(green, 100);
}

// Closing the window frees what the UI made in its GL context; a new window gets a fresh start.
TEST_F(UiPixels, UiDrawsAgainInAWindowOpenedAfterTheFirstClosed) {
    std::vector<std::uint8_t> rgba{0, 255, 0, 255};
    auto* image = element("Picture", {0, 0}, {400, 200})->object().addComponent<Image>();
    image->sprite = Sprite::fromTexture(Texture::fromPixels(1, 1, rgba));
    draw();
    // The first window must really have drawn the picture; otherwise the sprite's texture would
    // never have been in a context that was then lost, and the second check would prove little.
    ASSERT_EQ(pixel(160, 90), (std::array<int, 3>{0, 255, 0}));

    rt.removeService(&render);
    render.close();
    openWindow();
    draw();
    EXPECT_EQ(pixel(160, 90), (std::array<int, 3>{0, 255, 0})) << "the sprite's texture, uploaded into the new context";
}

}  // namespace
}  // namespace engine::test
