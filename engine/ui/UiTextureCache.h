#pragma once
// engine::UiTextureCache — GL copies of the textures that UI sprites show, made on first use and again when
// a texture's version changes; copies of textures that no longer exist are released each frame.
// Only used while a GL context is current (the UI service's overlay pass).
#include <cstdint>
#include <map>
#include <memory>

namespace engine {

class Texture;

class UiTextureCache {
public:
    UiTextureCache() = default;
    ~UiTextureCache();
    UiTextureCache(const UiTextureCache&) = delete;
    UiTextureCache& operator=(const UiTextureCache&) = delete;

    // The GL texture name for `texture`, uploading it if needed.
    unsigned idFor(const Texture& texture);
    // Releases copies whose texture is gone.
    void collect();
    // Drops every entry without GL calls (the context was destroyed with its textures).
    void forget() { entries_.clear(); }

private:
    struct Entry {
        std::weak_ptr<const void> alive;
        unsigned id = 0;
        std::uint64_t version = 0;
    };
    std::map<const Texture*, Entry> entries_;
};

}  // namespace engine
