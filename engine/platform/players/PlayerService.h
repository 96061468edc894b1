#pragma once
// engine::PlayerService — the platform's player and achievement service as a game sees it: sign the local
// player in, read their name and picture, report progress on an achievement by its identifier, and list the
// achievements for a profile screen.
//
// Calls and callbacks happen on the main thread. A service answers later (the local one at the start of the
// next frame), so a caller must not rely on a callback running inside the call. The program installs one
// with install(); without one, current() is a service nobody can sign in to: authentication and reports fail
// at once, the list is empty.
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct AchievementState {
    std::string id;
    std::string title, description;
    double percent = 0;  // 0..100
    bool unlocked() const { return percent >= 100; }
};

class PlayerService {
public:
    using Done = std::function<void(bool success)>;

    virtual ~PlayerService() = default;

    virtual void authenticate(Done done) = 0;
    virtual bool isAuthenticated() const = 0;
    virtual std::string userName() const = 0;  // empty while signed out
    // The player's picture as a path in the game's assets, or empty for none.
    virtual std::string userPicture() const = 0;
    // Raises the achievement to `percent` (progress never goes back); 100 completes it. `done` hears whether
    // the service took the report: never while signed out, never for an identifier it does not know.
    virtual void reportProgress(const std::string& id, double percent, Done done) = 0;
    virtual std::vector<AchievementState> achievements() const = 0;

    static PlayerService& current();
    // Installs `service` (kept by the caller, who uninstalls it with nullptr before it goes).
    static void install(PlayerService* service);
};

}  // namespace engine
