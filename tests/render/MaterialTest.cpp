/*
 * Checks materials first as plain data (keywords and render queue), then by what they look like in
 * a rendered image. The rendering tests share one path: put a camera and cubes in the fixture's
 * scene, call frame(), and read single pixels back with at(). A renderer and the test hold the
 * same material, so a test edits it after the cube was added and calls frame() again before it
 * looks at the result.
 */
#include "tests/render/RenderFixture.h"

namespace engine::test {
namespace {

// 2 × 2 pixels of one opaque colour.
std::vector<std::uint8_t> solid(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Four pixels of four bytes. The loop writes the first three of each, so alpha keeps the 255
    // given here.
    std::vector<std::uint8_t> px(16, 255);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
    }
    return px;
}

TEST(Material, KeywordsSwitchOnAndOffOnce) {
    Material m;
    EXPECT_FALSE(m.isKeywordEnabled("_EMISSION"));
    m.enableKeyword("_EMISSION");
    // Enabling twice must leave one entry, otherwise the single disable below would not switch the
    // keyword off.
    m.enableKeyword("_EMISSION");
    EXPECT_TRUE(m.emissionEnabled());
    EXPECT_EQ(m.keywords().size(), 1u);
    m.disableKeyword("_EMISSION");
    EXPECT_FALSE(m.isKeywordEnabled("_EMISSION"));
    m.disableKeyword("_EMISSION");  // already off: no effect
    EXPECT_TRUE(m.keywords().empty());
}

TEST(Material, RenderQueueFollowsTheShaderUnlessSet) {
    // A set value of -1 means "take the shader's queue". Any of the explicit values here wins over
    // the shader, even 2100 on a transparent material, whose own queue is 3000.
    const struct {
        ShaderKind shader;
        int set, expected;
    } cases[] = {{ShaderKind::Lit, -1, 2000}, {ShaderKind::Unlit, -1, 2000}, {ShaderKind::Transparent, -1, 3000},
                 {ShaderKind::Lit, 2450, 2450}, {ShaderKind::Transparent, 2100, 2100}};
    for (const auto& c : cases) {
        Material m;
        m.shader = c.shader;
        m.renderQueue = c.set;
        EXPECT_EQ(m.effectiveRenderQueue(), c.expected);
    }
}

using MaterialRendering = RenderFixture;

TEST_F(MaterialRendering, EmissionShowsOnlyWhileTheKeywordIsEnabled) {
    addCamera();
    auto glow = material({0, 0, 0, 1});
    glow->emissionColor = {0, 1, 0, 1};
    addCube({0, 0, 0}, glow);
    RenderSettings::of(*scene).ambientIntensity = 0;  // no light at all: only emission can show
    frame();
    Rgb off = at(width / 2, height / 2);
    // The base colour is black and the emission colour is already set, so a zero here shows that
    // the colour alone does nothing without its keyword.
    EXPECT_EQ(off.g, 0);

    glow->enableKeyword(Material::kEmissionKeyword);
    frame();
    Rgb on = at(width / 2, height / 2);
    EXPECT_GT(on.g, 200);
    EXPECT_LT(on.r, 20);

    glow->disableKeyword(Material::kEmissionKeyword);
    frame();
    EXPECT_EQ(at(width / 2, height / 2).g, 0);
}

TEST_F(MaterialRendering, SharedMaterialChangesEveryRendererUsingIt) {
    addCamera();
    auto shared = material({1, 1, 1, 1}, ShaderKind::Unlit);
    addCube({-2.5f, 0, 0}, shared, 1.5f);
    addCube({2.5f, 0, 0}, shared, 1.5f);
    frame();
    EXPECT_EQ(at(width / 4, height / 2).g, 255);
    shared->color = {1, 0, 0, 1};
    frame();
    // White and red both have full red, so it is the drop in green that proves the change arrived.
    EXPECT_EQ(at(width / 4, height / 2).g, 0);
    EXPECT_EQ(at(width * 3 / 4, height / 2).g, 0);
    EXPECT_EQ(at(width * 3 / 4, height / 2).r, 255);
}

TEST_F(MaterialRendering, TransparentSurfaceBlendsOverTheBackground) {
    addCamera({0, 0, -6}, {0, 0, 0, 1});
    addCube({0, 0, 0}, material({1, 1, 1, 0.5f}, ShaderKind::Transparent));
    RenderSettings& s = RenderSettings::of(*scene);
    // Flat white ambient light gives the surface a known colour without adding a lamp. Half of it
    // in linear light is about 188 once written as sRGB, which sits inside the range checked
    // below.
    s.ambientMode = AmbientMode::Flat;
    s.ambientColor = {1, 1, 1, 1};
    s.fog = false;
    frame();
    Rgb c = at(width / 2, height / 2);
    // Half of white over black, written in sRGB: well between the two, not either one.
    EXPECT_GT(c.r, 120);
    EXPECT_LT(c.r, 250);
}

TEST_F(MaterialRendering, VertexColoursTintTheBaseColour) {
    addCamera();
    MeshRenderer* r = addCube({0, 0, 0}, material({1, 1, 0, 1}, ShaderKind::Unlit));
    Mesh& mesh = *r->mesh();
    // One colour per vertex, so the list must be as long as the positions. markChanged() comes
    // after the edit because the arrays are written directly.
    mesh.colors.assign(mesh.positions.size(), Vec4(0, 1, 1, 1));
    mesh.markChanged();
    frame();
    Rgb c = at(width / 2, height / 2);  // yellow × cyan = green
    EXPECT_EQ(c.r, 0);
    EXPECT_EQ(c.g, 255);
    EXPECT_EQ(c.b, 0);
}

TEST_F(MaterialRendering, TextureTintsTheBaseColour) {
    addCamera();
    auto m = material({1, 1, 1, 1}, ShaderKind::Unlit);
    // The base colour is white, so the product with the texture is the texture's own red.
    m->texture = Texture::fromPixels(2, 2, solid(255, 0, 0));
    addCube({0, 0, 0}, m);
    frame();
    Rgb c = at(width / 2, height / 2);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    // A changed image is uploaded again.
    m->texture->setPixels(2, 2, solid(0, 0, 255));
    addCamera({0, 0, -6}, {0, 0, 0, 1})->depth = -1;  // keep the corner background different from the cube
    frame();
    // The material still points at the same Texture object, so the renderer has to notice new
    // contents, not a new pointer.
    EXPECT_EQ(at(width / 2, height / 2).b, 255);
    EXPECT_EQ(at(width / 2, height / 2).r, 0);
}

}  // namespace
}  // namespace engine::test
