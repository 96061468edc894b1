#pragma once
// engine::Files — where the player's files live. The persistent data folder holds the preference store, the
// bundle cache ("AllRoute", "AllLoco", "AllCoach") and the achievement store. The program sets it once at
// start-up (from --data-dir or the XDG rule); until then it is empty, and paths built from it are relative.
#include <filesystem>

namespace engine {

class Files {
public:
    static const std::filesystem::path& persistentDataPath();
    static void setPersistentDataPath(std::filesystem::path folder);
};

}  // namespace engine
