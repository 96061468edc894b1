#pragma once
// The executable's player service: the local one in the persistent data folder, with the ten achievements of
// the shipped settings file settings/achievements.json, signed in silently as the desktop user at start-up
// (as phones sign their player in when a game starts). The achievement check gets the same identifiers.
#include <filesystem>
#include <memory>

namespace engine {
class AssetDatabase;
class LocalPlayerService;
}  // namespace engine

// A service to add to the runtime and install with PlayerService::install(). A missing or malformed settings
// file is reported in one error line: the service then knows no achievements and none are reported.
std::unique_ptr<engine::LocalPlayerService> makeLocalPlayers(engine::AssetDatabase& assets, const std::filesystem::path& dataFolder);
