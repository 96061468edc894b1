/*
 * Routes callers to the installed service, or to a stateless fallback while the pointer is null.
 */
#include "engine/platform/players/PlayerService.h"

namespace engine {
namespace {

class NoPlayerService : public PlayerService {
public:
    void authenticate(Done done) override {
        // Calling an empty std::function throws, so a missing callback is skipped.
        if (done) done(false);
    }
    bool isAuthenticated() const override { return false; }
    std::string userName() const override { return ""; }
    std::string userPicture() const override { return ""; }
    void reportProgress(const std::string&, double, Done done) override {
        if (done) done(false);
    }
    std::vector<AchievementState> achievements() const override { return {}; }
};

NoPlayerService none;
PlayerService* installed = nullptr;

}  // namespace

// Chosen afresh on each call, so references obtained earlier do not follow a later install().
PlayerService& PlayerService::current() { return installed ? *installed : none; }

void PlayerService::install(PlayerService* service) { installed = service; }

}  // namespace engine
