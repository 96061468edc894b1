/*
 * Reads the achievement settings, holds the configured identifiers and reports the achievements
 * whose conditions the stored statistics meet. An achievement's number is its position in the
 * configured list plus one, so the order of the settings must match the cases in earned. The
 * identifiers have to be configured before a check can report anything. The installed
 * implementation and the identifiers are shared by the whole process.
 */
#include "game/ads/Achievements.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/players/PlayerService.h"
#include "game/data/PrefKeys.h"

namespace {

StatisticsAchievements statistics;
Achievements* installed = nullptr;
std::vector<std::string> configuredIds;

// Takes both the standard and the URL-safe variants, but not the padding sign. The cast matters
// because isalnum is undefined for negative char values.
bool base64(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '-' || c == '_'; }

}  // namespace

Achievements& Achievements::current() { return installed ? *installed : statistics; }

void Achievements::install(Achievements* achievements) { installed = achievements; }

void Achievements::configure(std::vector<std::string> ids) { configuredIds = std::move(ids); }

const std::vector<std::string>& Achievements::ids() { return configuredIds; }

bool Achievements::parseSettings(const std::string& json, std::vector<engine::AchievementDefinition>& out,
                                 std::string& error) {
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // turns into an error message.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("achievements") || !doc["achievements"].is_array()) {
        error = "expected an object with a list \"achievements\"";
        return false;
    }
    const auto& list = doc["achievements"];
    if (list.size() != kCount) {
        error = "expected " + std::to_string(kCount) + " achievements, found " + std::to_string(list.size());
        return false;
    }
    std::vector<engine::AchievementDefinition> read;
    for (const auto& item : list) {
        // The order matters: each key is known to exist before it is indexed, since indexing a
        // const object with a missing key is undefined.
        const bool shaped = item.is_object() && item.contains("id") && item["id"].is_string() && item.contains("title") &&
                            item["title"].is_string() && (!item.contains("description") || item["description"].is_string());
        if (!shaped) {
            error = "achievement " + std::to_string(read.size() + 1) + " needs an \"id\" and a \"title\" (texts)";
            return false;
        }
        const std::string id = item["id"];
        // The first identifier sets the prefix: later ones must repeat its first 16 characters,
        // leaving 2 free. The size test comes first, so compare always has a full prefix to read.
        const bool wellFormed = id.size() == kIdLength && std::all_of(id.begin(), id.end(), base64) &&
                                (read.empty() || id.compare(0, kPrefixLength, read.front().id, 0, kPrefixLength) == 0);
        if (!wellFormed) {
            error = "achievement " + std::to_string(read.size() + 1) + ": \"" + id + "\" is not " +
                    std::to_string(kIdLength) + " base-64 characters with the prefix the others share";
            return false;
        }
        read.push_back({id, item["title"], item.value("description", "")});
    }
    // Assigned only once every entry has passed, so a refused file leaves the caller's list as it
    // was.
    out = std::move(read);
    return true;
}

// Thresholds do not rise with the number: 5 completed journeys earn 1, 3 and 9, but not 4 (7
// journeys) or 10 (8 journeys). A number outside the cases is never earned.
bool StatisticsAchievements::earned(int number) {
    const int journeys = Pref::get(Keys::COMPLETED_JOURNEY);
    switch (number) {
        case 1: return journeys >= 2;
        case 2: return Pref::get(Keys::TRACK_CHANGES) >= 10;
        case 3: return journeys >= 3;
        case 4: return journeys >= 7;
        case 5: return Pref::get(Keys::TOTAL_COMPLETED_DISTANCE) >= 1000;
        case 6: return Pref::get(Keys::RED_LIGHT_STOP) >= 6;
        case 7: return Pref::get(Keys::TOTAL_EARNED_XP) > 14999;
        case 8: return Pref::get(Keys::TOTAL_CRASH_COUNT) >= 3;
        case 9: return journeys >= 5;
        case 10: return journeys >= 8;
        default: return false;
    }
}

void StatisticsAchievements::AllAchievementCondition() {
    engine::PlayerService& players = engine::PlayerService::current();
    if (!players.isAuthenticated()) return;  // the next level start tries again
    const std::vector<std::string>& list = ids();
    // Guards the indexing in the loop below, where achievement n uses entry n - 1.
    if (list.size() != std::size_t(kCount)) {
        engine::Log::warning("achievements: no identifiers configured; nothing reported");
        return;
    }
    // Report failures are the service's affair; every level start reports again.
    static const engine::PlayerService::Done ignored = [](bool) {};
    for (int n = 1; n <= kCount; ++n)
        if (earned(n)) players.reportProgress(list[std::size_t(n - 1)], 100.0, ignored);
}
