/*
 * Turns PNG bytes into RGBA8 pixels held in memory, refusing bad input before the costly decode.
 * Loading from disk only reads the bytes and hands them to decode, which builds its result through
 * fromPixels and so through setPixels, where size, pixels and version change together. Failures
 * return nullptr with a message that starts with the path; success leaves the error string
 * untouched.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <fstream>
#include <iterator>

#include <stb_image.h>

namespace engine {

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    auto t = std::make_shared<Texture>();
    t->setPixels(width, height, std::move(rgba));
    return t;
}

std::shared_ptr<Texture> Texture::loadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return nullptr;
    }
    // The extra parentheses keep this from parsing as a function declaration. An empty file gives
    // an empty vector, which decode reports as not a PNG.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode(bytes, path, error);
}

std::shared_ptr<Texture> Texture::decode(const std::vector<std::uint8_t>& bytes, const std::string& path,
                                         std::string& error) {
    // stb_image would decode any format it knows from these bytes; a texture is a PNG, so the decoders of
    // the other formats (whose flaws a file could reach) never see one.
    static constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size test comes first so that std::equal never reads past a short buffer.
    if (bytes.size() < sizeof kPngSignature || !std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin())) {
        error = path + ": not a PNG file";
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    if (bytes.size() > std::size_t(INT_MAX)) {
        error = path + ": too large for an image file";
        return nullptr;
    }
    // Reads only the header: 8192 on a side passes, 8193 is refused. If the header can't be
    // parsed, the full decode below fails and supplies the reason.
    if (stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels) && (w > kMaxSide || h > kMaxSide)) {
        error = path + ": " + std::to_string(w) + " x " + std::to_string(h) + " px is larger than the " +
                std::to_string(kMaxSide) + " px on a side a texture may have";
        return nullptr;
    }
    // The final 4 forces RGBA output whatever the file holds; channels receives the file's own
    // count.
    unsigned char* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        error = path + ": not a readable image: " + (reason ? reason : "unknown error");
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(data, data + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(data);
    auto t = fromPixels(w, h, std::move(rgba));
    t->setPath(path);
    return t;
}

void Texture::setPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // Widened before multiplying, since 32768 x 32768 x 4 would overflow int.
    assert(width >= 0 && height >= 0 && rgba.size() == std::size_t(width) * std::size_t(height) * 4 &&
           "Texture::setPixels needs width * height * 4 bytes");
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
}

}  // namespace engine
