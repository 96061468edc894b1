#include "engine/platform/files/Files.h"

namespace engine {

namespace {
std::filesystem::path& folder() {
    static std::filesystem::path path;
    return path;
}
}  // namespace

const std::filesystem::path& Files::persistentDataPath() { return folder(); }

void Files::setPersistentDataPath(std::filesystem::path path) { folder() = std::move(path); }

}  // namespace engine
