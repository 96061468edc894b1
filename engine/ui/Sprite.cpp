/*
 * Builds sprites from a texture, from an icon or from JSON text, and maps icon values to names and
 * back. Loading parses the text and copies the keys that are present into a fresh sprite, so
 * absent keys keep the defaults of the class. The reading helpers report bad input by throwing,
 * and loadText turns the exception into an error string and a null result. The uv and aspect
 * queries work from the texture and pixel rectangle held at the time of the call.
 */
#include "engine/ui/Sprite.h"

#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/Serialization.h"

namespace engine {

namespace {

// Indexed by the numeric value of Icon, so the order must match the enum. The assertion below
// compares only the counts, so two swapped names would still compile.
const char* const kIconNames[] = {
    "None", "Play", "Pause", "Stop", "Horn", "Brake", "Camera", "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown",
    "Forward", "Reverse", "Pantograph", "Home", "Retry", "Next", "Settings", "Sound", "SoundOff", "Music", "Close",
    "Check", "Coin", "Lock", "Star", "Signal", "Train", "Info", "Sun", "Cloud", "Moon", "Clock"};
static_assert(std::size(kIconNames) == std::size_t(kLastIcon) + 1, "one name per icon");

Color readColor(const Json& j, const char* key) {
    Color c;
    ReadContext ctx;
    try {
        FieldCodec<Color>::read(c, j, ctx);
    } catch (const FieldError& e) {
        // Puts the key in front, because the codec's own message does not say which of the
        // sprite's colours was being read.
        throw FieldError(std::string(key) + ": " + e.what());
    }
    return c;
}

std::string folderOf(const std::string& path) {
    // Keeps the trailing slash so a file name can be appended directly: "ui/play.sprite.json"
    // gives "ui/", and a path without a slash gives an empty folder.
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The text member `key`; one of another kind names the member.
std::string textMember(const Json& j, const char* key) {
    std::string text;
    ReadContext ctx;
    try {
        FieldCodec<std::string>::read(text, j.at(key), ctx);
    } catch (const FieldError& e) {
        throw FieldError(std::string(key) + ": " + e.what());
    }
    return text;
}

void readFields(Sprite& s, const Json& j, const std::string& path, AssetResolver& assets) {
    if (j.contains("image")) {
        std::string error;
        auto texture = assets.load(folderOf(path) + textMember(j, "image"), typeid(Texture), error);
        // The cast gives null both when nothing was loaded and when the asset is of another type;
        // the loader's error text, if there is one, tells the two apart.
        s.texture = std::dynamic_pointer_cast<Texture>(texture);
        if (!s.texture) throw FieldError(error.empty() ? "image is not a texture" : error);
    }
    if (j.contains("rect")) {
        const Json& r = j["rect"];
        if (!r.is_array() || r.size() != 4) throw FieldError("rect needs four numbers");
        s.rect = {floatNumber(r[0]), floatNumber(r[1]), floatNumber(r[2]), floatNumber(r[3])};
    }
    if (j.contains("icon") && !iconFromName(textMember(j, "icon"), s.icon))
        throw FieldError("unknown icon \"" + textMember(j, "icon") + "\"");
    if (j.contains("iconColor")) s.iconColor = readColor(j["iconColor"], "iconColor");
    if (j.contains("background")) s.background = readColor(j["background"], "background");
}

}  // namespace

std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<Texture> texture) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    return s;
}

std::shared_ptr<Sprite> Sprite::fromIcon(Icon icon, Color iconColor, Color background) {
    auto s = std::make_shared<Sprite>();
    s->icon = icon;
    s->iconColor = iconColor;
    s->background = background;
    return s;
}

std::shared_ptr<Sprite> Sprite::loadText(const std::string& text, const std::string& path, AssetResolver& assets,
                                          std::string& error) {
    auto s = std::make_shared<Sprite>();
    try {
        const Json j = parseDocument(text);
        if (!j.is_object()) throw FieldError("not a JSON object");
        readFields(*s, j, path, assets);
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return nullptr;
    }
    s->setPath(path);
    return s;
}

Vec4 Sprite::uv() const {
    if (!texture || texture->width() <= 0 || texture->height() <= 0 || rect.z <= 0 || rect.w <= 0) return {0, 0, 1, 1};
    float w = float(texture->width()), h = float(texture->height());
    // For a 128 by 64 texture, the rect {32, 0, 64, 32} becomes {0.25, 0, 0.75, 0.5}.
    return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

float Sprite::aspect() const {
    if (!texture || texture->height() <= 0) return 1;
    if (rect.z > 0 && rect.w > 0) return rect.z / rect.w;
    return float(texture->width()) / float(texture->height());
}

bool iconFromName(const std::string& name, Icon& out) {
    for (std::size_t i = 0; i < std::size(kIconNames); ++i)
        if (name == kIconNames[i]) {
            // Written only on a match, so an unknown name leaves the caller's value as it was.
            out = Icon(i);
            return true;
        }
    return false;
}

const char* iconName(Icon icon) {
    auto i = std::size_t(icon);
    // A value outside the table, including a negative one that wraps to a huge index, reads as
    // "None".
    return i < std::size(kIconNames) ? kIconNames[i] : "None";
}

}  // namespace engine
