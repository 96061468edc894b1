#pragma once
// The one global way to reach the preference store: static calls forwarding to the store installed with use().
// With none installed they reach a store kept in memory, so early code and tests never crash on it.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/prefs/PreferenceStore.h"

namespace engine {

class Prefs {
public:
    // Installs the store that every call reaches; nullptr goes back to the built-in in-memory store.
    // The store must outlive its installation: call use(nullptr) before destroying it.
    static void use(PreferenceStore* store);
    // The store that the calls below reach.
    static PreferenceStore& current();

    static std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) {
        return current().getInt(key, fallback);
    }
    static float getFloat(std::string_view key, float fallback = 0.0f) { return current().getFloat(key, fallback); }
    static std::string getString(std::string_view key, std::string_view fallback = {}) {
        return current().getString(key, fallback);
    }
    static bool hasKey(std::string_view key) { return current().hasKey(key); }

    static void setInt(std::string_view key, std::int32_t value) { current().setInt(key, value); }
    static void setFloat(std::string_view key, float value) { current().setFloat(key, value); }
    static void setString(std::string_view key, std::string_view value) { current().setString(key, value); }

    // Called by the frame loop once at the end of every frame.
    static void endFrame() { current().endFrame(); }
};

}  // namespace engine
