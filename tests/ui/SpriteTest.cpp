/*
 * Checks that a JSON description becomes a Sprite with the right texture, icon, colours and
 * texture coordinates, and that a bad one gives null and a message that says why. The tests pass
 * loadText the text itself, the path it counts as coming from and an in-memory resolver, so the
 * descriptions need no files on disk. Icon names are checked apart from loading, by turning each
 * icon into its name and back.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/ui/Sprite.h"

namespace engine::test {
namespace {

// Serves textures by path from a map, as the asset database would.
class Textures : public AssetResolver {
public:
    std::map<std::string, std::shared_ptr<Texture>> files;
    std::shared_ptr<Asset> load(const std::string& path, std::type_index, std::string& error) override {
        auto it = files.find(path);
        if (it != files.end()) return it->second;
        error = "no file " + path;
        return nullptr;
    }
};

TEST(Sprite, DescriptionWithImageRectAndIcon) {
    Textures assets;
    assets.files["ui/atlas.png"] = Texture::fromPixels(200, 100, std::vector<std::uint8_t>(200 * 100 * 4, 255));
    std::string error;
    auto s = Sprite::loadText(R"({"image": "atlas.png", "rect": [50, 0, 50, 25], "icon": "Horn",
                                  "iconColor": "#ff0000", "background": [0, 0.5, 0, 1]})",
                              "ui/horn.sprite.json", assets, error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_EQ(s->texture, assets.files["ui/atlas.png"]) << "the image is found beside the sprite file";
    EXPECT_EQ(s->icon, Icon::Horn);
    EXPECT_EQ(s->iconColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(s->background, (Color{0, 0.5f, 0, 1}));
    // The rect is x, y, width, height in pixels, while uv() gives two corners: 50/200 = 0.25 to
    // (50 + 50)/200 = 0.5 in x, and 0 to 25/100 = 0.25 in y.
    EXPECT_EQ(s->uv(), Vec4(0.25f, 0, 0.5f, 0.25f));
    EXPECT_FLOAT_EQ(s->aspect(), 2);
    EXPECT_EQ(s->path(), "ui/horn.sprite.json");
}

TEST(Sprite, BadDescriptionsFailWithTheReason) {
    Textures assets;
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"icon": "Kettle"})", "Kettle"},
        {R"({"rect": [1, 2, 3]})", "four numbers"},
        {R"({"image": "missing.png"})", "missing.png"},
        {R"({"iconColor": "red"})", "iconColor"},
        {R"({"rect": [0, 0, 1e39, 1]})", "the number 1e+39 is too large for a float"},
        {R"({"rect": [0, 0, 1e400, 1]})", "malformed JSON: number overflow parsing '1e400'"},
        {R"({"image": 4})", "image: expected a text, got the number 4"},
        {R"({"icon": ["Play"]})", "icon: expected a text, got a list of 1"},
        {R"({"icon": "Play")", "malformed JSON: parse error at line 1"},
    };
    for (auto c : cases) {
        std::string error;
        EXPECT_EQ(Sprite::loadText(c.text, "x.sprite.json", assets, error), nullptr) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
        // Searching backwards from position 0 can match only at the very start, so this demands
        // that the message opens with the description's path.
        EXPECT_EQ(error.rfind("x.sprite.json: ", 0), 0u) << error;
    }
}

TEST(Sprite, IconNamesRoundTrip) {
    // kLastIcon is itself an icon, hence <=. If two icons shared a name, one of them would come
    // back as the other.
    for (int i = 0; i <= int(engine::kLastIcon); ++i) {
        Icon back = Icon::None;
        EXPECT_TRUE(iconFromName(iconName(Icon(i)), back));
        EXPECT_EQ(back, Icon(i));
    }
}

}  // namespace
}  // namespace engine::test
