#pragma once
// engine::UiFonts — the DejaVu Sans faces (regular and bold) baked at a few pixel sizes into the current
// Dear ImGui context's font atlas. Text is drawn with the smallest baked size at least as large as asked
// (scaled down to the exact size), so it stays crisp from small labels to big speed read-outs.
#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace engine {

class UiFonts {
public:
    // Bakes the faces into `atlas`; falls back to ImGui's built-in font (with one warning) when the DejaVu
    // files are missing. `directory` defaults to the Debian location of fonts-dejavu-core.
    explicit UiFonts(ImFontAtlas& atlas, const std::string& directory = "/usr/share/fonts/truetype/dejavu");

    // The face to draw text of `pixelSize` with.
    ImFont* pick(float pixelSize, bool bold) const;

private:
    struct Face {
        float size;
        bool bold;
        ImFont* font;
    };
    std::vector<Face> faces_;
    bool dejaVu_ = false;
};

}  // namespace engine
