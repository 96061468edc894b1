/*
 * Maps each Texture's address to a GL texture, uploading on first use and again when the stored
 * version or owner no longer matches. idFor serves the painter, and collect removes entries whose
 * weak pointer has expired.
 */
#include "engine/ui/UiTextureCache.h"

#include <epoxy/gl.h>

#include "engine/render/Texture.h"

namespace engine {

UiTextureCache::~UiTextureCache() {
    for (auto& [t, e] : entries_) glDeleteTextures(1, &e.id);
}

unsigned UiTextureCache::idFor(const Texture& texture) {
    Entry& e = entries_[&texture];
    // The version alone is not enough: a new texture can be allocated at a dead one's address with
    // the same version number, and the expired pointer exposes that.
    if (e.id != 0 && e.version == texture.version() && !e.alive.expired()) return e.id;
    if (e.id == 0) glGenTextures(1, &e.id);
    e.alive = std::static_pointer_cast<const void>(texture.shared_from_this());
    e.version = texture.version();
    // The caller's binding is put back after the upload.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, e.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture.smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture.smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Guards the upload from reading past the pixels: 4 by 4 needs 64 bytes, and with fewer a 1 by
    // 1 texture without data is made.
    const bool complete = texture.width() > 0 && texture.height() > 0 &&
                          texture.pixels().size() >= std::size_t(texture.width()) * std::size_t(texture.height()) * 4;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, complete ? texture.width() : 1, complete ? texture.height() : 1, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, complete ? texture.pixels().data() : nullptr);
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    return e.id;
}

void UiTextureCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.alive.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
