#pragma once
// engine::LocalPlayerService — the desktop player service: the player signs in as the desktop user (or under
// the name set in the profile), and achievements are kept in achievements.json in the persistent data folder.
// The first time an achievement completes, a short "achievement unlocked" notice shows at the top of the
// screen. The achievements themselves (identifiers, titles, descriptions) are the game's configuration.
//
// The file: {"format": 1, "userName": "...", "achievements": {"<identifier>": <percent>, ...}}. A file that
// cannot be read as that is set aside (achievements.json.corrupt-<time>) with one log line and a fresh one is
// started. Every change is written at once through Files::replaceFile, so a crash never tears it.
//
// It is a Runtime service: add it to the runtime (callbacks and the notice advance at the start of each frame)
// and install it with PlayerService::install().
#include <filesystem>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/players/PlayerService.h"

namespace engine {

class AchievementNotice;

struct AchievementDefinition {
    std::string id, title, description;
};

class LocalPlayerService : public PlayerService, public Service {
public:
    static constexpr const char* kFileName = "achievements.json";
    static constexpr float kNoticeSeconds = 4;  // s an "achievement unlocked" notice stays up (real time)

    // `desktopUser`: the name the desktop session runs under, used until the profile sets another.
    LocalPlayerService(std::filesystem::path folder, std::vector<AchievementDefinition> definitions,
                       std::string desktopUser);
    ~LocalPlayerService() override;

    // The profile's name for the player; kept in the file. An empty name goes back to the desktop user's.
    void setUserName(const std::string& name);

    void authenticate(Done done) override;
    bool isAuthenticated() const override { return signedIn_; }
    std::string userName() const override;
    std::string userPicture() const override { return ""; }
    void reportProgress(const std::string& id, double percent, Done done) override;
    std::vector<AchievementState> achievements() const override;

    void beginFrame(Runtime& runtime) override;

    // The title the notice shows now; empty when none shows.
    const std::string& notice() const { return notice_; }
    const std::filesystem::path& filePath() const { return file_; }

private:
    void load();
    void save();

    std::filesystem::path file_;
    std::vector<AchievementDefinition> definitions_;
    std::string desktopUser_, profileName_;
    std::map<std::string, double> progress_;
    bool signedIn_ = false;
    std::vector<std::pair<Done, bool>> answers_;  // callbacks due next frame, with their answer
    std::vector<std::string> notices_;            // titles waiting to show, oldest first
    std::string notice_;
    float noticeLeft_ = 0;  // s
    std::unique_ptr<AchievementNotice> view_;
};

}  // namespace engine
