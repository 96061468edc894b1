#pragma once
// Achievements — the check the level controller runs at every level start (AllAchievementCondition): each of
// the ten achievements whose statistics condition holds is reported complete (100 %) to the player service,
// provided the player is signed in; otherwise nothing is reported and the next level start tries again. A
// repeated completion is no change to the service. The ten identifiers are configuration
// (settings/achievements.json), read by the program at start-up.
#include <string>
#include <vector>

#include "engine/platform/players/LocalPlayerService.h"

class Achievements {
public:
    static constexpr int kCount = 10;
    static constexpr std::size_t kIdLength = 18, kPrefixLength = 16;

    virtual ~Achievements() = default;

    virtual void AllAchievementCondition() = 0;

    // The installed implementation (the statistics check when none is).
    static Achievements& current();
    // Installs `achievements` (kept by the caller, who uninstalls it with nullptr before it goes).
    static void install(Achievements* achievements);

    // The ten achievements in check order, from the settings file's text. False with `error` unless there are
    // exactly ten, each with a title and an 18-character identifier made of the prefix all ten share and two
    // characters of the base-64 alphabet.
    static bool parseSettings(const std::string& json, std::vector<engine::AchievementDefinition>& out, std::string& error);
    // The identifiers the check reports under, in check order.
    static void configure(std::vector<std::string> ids);
    static const std::vector<std::string>& ids();
};

// The check of the statistics keys.
class StatisticsAchievements : public Achievements {
public:
    void AllAchievementCondition() override;
    // Whether achievement `number` (1..10, check order) is earned by the stored statistics.
    static bool earned(int number);
};
