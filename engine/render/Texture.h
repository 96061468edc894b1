#pragma once
// engine::Texture — an RGBA8 image on the CPU side. The renderer uploads it lazily and again whenever
// version() changes, so textures can be made and changed without a GL context (loaders, tests).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class Texture : public Asset {
public:
    // px. Image files claiming more on a side are refused before they are decoded: the largest texture phones
    // draw, and a header alone must not make the game allocate gigabytes.
    static constexpr int kMaxSide = 8192;

    // `rgba` holds width * height * 4 bytes, first row at the top (the order of PNG files).
    static std::shared_ptr<Texture> fromPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // Reads a PNG file; nullptr with `error` set when the file is missing or bad.
    static std::shared_ptr<Texture> loadFile(const std::string& path, std::string& error);
    // Decodes a PNG file held in memory; `path` names it in messages and becomes the asset path. Refuses
    // other formats and images larger than kMaxSide on a side.
    static std::shared_ptr<Texture> decode(const std::vector<std::uint8_t>& bytes, const std::string& path,
                                           std::string& error);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    void setPixels(int width, int height, std::vector<std::uint8_t> rgba);
    std::uint64_t version() const { return version_; }

    // Colour images are stored in sRGB and sampled as linear light; data images (masks) are not.
    bool srgb = true;
    bool repeat = true;   // wrap mode: repeat, else clamp to edge
    bool smooth = true;   // linear filtering with mipmaps, else nearest

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
