#pragma once
// engine::Files — where the player's files live, and the one safe way to replace a file. The persistent data
// folder holds the preference store, the bundle cache ("AllRoute", "AllLoco", "AllCoach") and the
// achievement store. The program sets it once at start-up (from --data-dir or the XDG rule); until then it is
// empty, and paths built from it are relative.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Files {
public:
    static const std::filesystem::path& persistentDataPath();
    static void setPersistentDataPath(std::filesystem::path folder);

    // Checks a written temporary file before it replaces the target; false with `error` refuses it.
    using Verifier = std::function<bool(const std::filesystem::path& written, std::string& error)>;

    // Replaces `target` with `bytes` so that a crash, a kill or a power cut at any moment leaves either the
    // old file (or none) or the whole new one, never a torn one: the bytes go to a temporary file in the same
    // folder, are flushed to disk, checked by `verify` (when given), and only then renamed over `target`, and
    // the folder is flushed too. On any failure the temporary file is removed and `target` is untouched.
    static bool replaceFile(const std::filesystem::path& target, std::string_view bytes, const Verifier& verify,
                            std::string& error);
    // Removes the temporary files that replaceFile leaves in `folder` when the program is killed mid-write.
    // Call it when nothing in this program is writing there (at start-up).
    static void removeStaleTemporaries(const std::filesystem::path& folder);
    // True for the name of such a temporary file.
    static bool isTemporaryName(const std::string& fileName);
    // Where a damaged file is set aside: `path`.corrupt-<local time>, with a counter when that name is taken.
    static std::filesystem::path corruptAsideName(const std::filesystem::path& path);
};

}  // namespace engine
