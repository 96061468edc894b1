/*
 * Sets up the local player service: reads the achievement definitions, gives their identifiers to
 * the achievement check, then creates the service with the full definitions and starts the
 * sign-in.
 */
#include "app/PlayerSetup.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/platform/players/LocalPlayerService.h"
#include "game/ads/Achievements.h"

namespace {

constexpr const char* kSettingsFile = "settings/achievements.json";

// USER comes first; when it is unset or empty, the password database entry of the current user id
// is used, and failing that an empty name.
std::string desktopUser() {
    if (const char* user = std::getenv("USER"); user && *user) return user;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name) return entry->pw_name;
    return "";
}

}  // namespace

std::unique_ptr<engine::LocalPlayerService> makeLocalPlayers(engine::AssetDatabase& assets, const std::filesystem::path& dataFolder) {
    std::vector<engine::AchievementDefinition> definitions;
    std::string text, error;
    // The || stops at the first failure, so error describes either the read or the parse.
    if (!assets.readFile(kSettingsFile, text, error) || !Achievements::parseSettings(text, definitions, error))
        engine::Log::error(std::string("achievements: ") + kSettingsFile + ": " + error + "; no achievements this run");
    // Copied out before definitions is moved into the service below.
    std::vector<std::string> ids;
    for (const auto& d : definitions) ids.push_back(d.id);
    Achievements::configure(std::move(ids));
    auto players = std::make_unique<engine::LocalPlayerService>(dataFolder, std::move(definitions), desktopUser());
    players->authenticate([](bool signedIn) {
        if (!signedIn) engine::Log::warning("players: the local player could not sign in");
    });
    return players;
}
