/*
 * Bakes the faces up front in the constructor, so pick() is only a linear search through the
 * stored list.
 */
#include "engine/ui/UiFonts.h"

#include <filesystem>

#include <imgui.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr float kBakedSizes[] = {16, 26, 40, 64};  // px
// Latin with Latin Extended-A, general punctuation and currency signs.
const ImWchar kGlyphRanges[] = {0x0020, 0x017F, 0x2000, 0x206F, 0x20A0, 0x20CF, 0};

}  // namespace

UiFonts::UiFonts(ImFontAtlas& atlas, const std::string& directory) {
    namespace fs = std::filesystem;
    const fs::path regular = fs::path(directory) / "DejaVuSans.ttf";
    const fs::path bold = fs::path(directory) / "DejaVuSans-Bold.ttf";
    dejaVu_ = fs::exists(regular) && fs::exists(bold);
    if (!dejaVu_) {
        Log::warning("UI: DejaVu fonts not found in " + directory + "; using the built-in font");
        faces_.push_back({13, false, atlas.AddFontDefault()});
        atlas.Build();
        return;
    }
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    for (float size : kBakedSizes) {
        faces_.push_back({size, false, atlas.AddFontFromFileTTF(regular.c_str(), size, &config, kGlyphRanges)});
        faces_.push_back({size, true, atlas.AddFontFromFileTTF(bold.c_str(), size, &config, kGlyphRanges)});
    }
    atlas.Build();
}

ImFont* UiFonts::pick(float pixelSize, bool bold) const {
    ImFont* best = nullptr;
    float bestSize = 0;
    for (const Face& f : faces_) {
        // The built-in face is stored as not bold, so filtering it by weight would leave bold text
        // without a font.
        if (dejaVu_ && f.bold != bold) continue;
        // Below the request any larger size wins; from there on only a smaller one that still
        // covers it. Asking for 30 goes 16, 26, 40 and stays there, and asking for 80 ends at 64.
        bool better = !best || (bestSize < pixelSize ? f.size > bestSize : (f.size >= pixelSize && f.size < bestSize));
        if (better) {
            best = f.font;
            bestSize = f.size;
        }
    }
    return best;
}

}  // namespace engine
