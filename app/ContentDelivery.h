#pragma once
// The game's side of content delivery in the executable: where the content server is, and the headless
// `--download KIND NAME` command that fetches one bundle with the game's own download controller.
#include <string>

namespace engine {
class AssetDatabase;
class Runtime;
}  // namespace engine

// Sets the content server's base address from the shipped settings file, then the "CONTENT_SERVER"
// preference, then `option` (--content-server), each overriding the one before, and points the reachability
// probe at it. False with `error` when `option` is not an https (or loopback http) address.
bool applyContentSettings(const std::string& option, engine::AssetDatabase& assets, std::string& error);

// Runs the download controller of `kind` ("route", "locomotive" or "coach") for the bundle `name` in an empty
// scene, printing its status, progress and error labels as they change. Returns the exit status: 0 when the
// bundle was saved into the cache, 1 when the download was interrupted or the request failed, 2 for a kind
// it does not know.
int runDownloadCommand(engine::Runtime& runtime, const std::string& kind, const std::string& name, float fps);
