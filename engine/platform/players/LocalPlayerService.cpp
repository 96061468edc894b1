/*
 * Keeps achievement progress in memory, mirrors it to a JSON file and delivers answers and notices
 * from beginFrame. The constructor loads the file; setUserName and reports that change a value
 * write all of it again. Requests queue their callbacks, and newly completed achievements queue
 * their titles, so both wait for the next beginFrame to take them up.
 */
#include "engine/platform/players/LocalPlayerService.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/files/Files.h"
#include "engine/platform/players/AchievementNotice.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// The file's progress, or false when it is not the file this service writes.
bool readFile(const std::string& text, std::string& name, std::map<std::string, double>& progress) {
    // The false argument makes malformed text yield a discarded value instead of an exception.
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || doc.value("format", 0) != 1) return false;
    if (doc.contains("userName") && !doc["userName"].is_string()) return false;
    if (!doc.contains("achievements") || !doc["achievements"].is_object()) return false;
    name = doc.value("userName", "");
    for (const auto& [id, percent] : doc["achievements"].items()) {
        // One percentage that is not a number from 0 to 100 rejects the whole file. Entries read
        // before it stay in the output map, which is why load() passes locals and takes them over
        // only on success.
        if (!percent.is_number() || percent.get<double>() < 0 || percent.get<double>() > 100) return false;
        progress[id] = percent.get<double>();
    }
    return true;
}

}  // namespace

LocalPlayerService::LocalPlayerService(std::filesystem::path folder, std::vector<AchievementDefinition> definitions,
                                       std::string desktopUser)
    : file_(std::move(folder) / kFileName), definitions_(std::move(definitions)), desktopUser_(std::move(desktopUser)) {
    if (desktopUser_.empty()) desktopUser_ = "Player";
    load();
}

// Defined here because destroying the unique_ptr needs the complete AchievementNotice, which the
// header only forward-declares.
LocalPlayerService::~LocalPlayerService() = default;

void LocalPlayerService::load() {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;  // a first run
    std::stringstream text;
    text << in.rdbuf();
    std::map<std::string, double> progress;
    std::string name;
    if (readFile(text.str(), name, progress)) {
        profileName_ = name;
        progress_ = std::move(progress);
        return;
    }
    in.close();
    const std::filesystem::path aside = Files::corruptAsideName(file_);
    std::error_code ec;
    // Nothing is written yet: the fresh file appears with the next save(), which also replaces the
    // old one if this move failed.
    std::filesystem::rename(file_, aside, ec);
    Log::error("achievements: " + file_.string() + " is not an achievements file; " +
               (ec ? "could not move it aside (" + ec.message() + "), it will be replaced"
                   : "moved it to " + aside.string()) +
               " and started afresh");
}

void LocalPlayerService::save() {
    Json doc{{"format", 1}, {"userName", profileName_}, {"achievements", Json::object()}};
    for (const auto& [id, percent] : progress_) doc["achievements"][id] = percent;
    std::string error;
    // A failed write leaves progress_ as it is, and since each save writes the full document, the
    // next successful one includes this change.
    if (!Files::replaceFile(file_, doc.dump(2) + "\n", nullptr, error))
        Log::error("achievements: cannot save " + file_.string() + ": " + error + "; kept for this run");
}

void LocalPlayerService::setUserName(const std::string& name) {
    profileName_ = name;
    save();
}

std::string LocalPlayerService::userName() const {
    if (!signedIn_) return "";
    return profileName_.empty() ? desktopUser_ : profileName_;
}

void LocalPlayerService::authenticate(Done done) {
    signedIn_ = true;
    answers_.push_back({std::move(done), true});
}

void LocalPlayerService::reportProgress(const std::string& id, double percent, Done done) {
    auto known = std::find_if(definitions_.begin(), definitions_.end(), [&](const auto& d) { return d.id == id; });
    if (!signedIn_ || known == definitions_.end()) {
        if (known == definitions_.end()) Log::warning("achievements: no achievement " + id);
        answers_.push_back({std::move(done), false});
        return;
    }
    // Creates the entry at 0 on the first report for this identifier.
    double& held = progress_[id];
    const double before = held;
    // Holding 40, a report of 30 stays at 40 and a report of 250 becomes 100.
    held = std::clamp(std::max(held, percent), 0.0, 100.0);
    // Only the step across 100 queues a notice: 60 to 100 does, a repeated 100 does not.
    if (before < 100 && held >= 100) notices_.push_back(known->title);
    // Games may report the same progress often; an unchanged value costs no disk write, yet is
    // still answered with true.
    if (held != before) save();
    answers_.push_back({std::move(done), true});
}

std::vector<AchievementState> LocalPlayerService::achievements() const {
    std::vector<AchievementState> out;
    for (const AchievementDefinition& d : definitions_) {
        auto held = progress_.find(d.id);
        out.push_back({d.id, d.title, d.description, held == progress_.end() ? 0 : held->second});
    }
    return out;
}

void LocalPlayerService::beginFrame(Runtime& runtime) {
    std::vector<std::pair<Done, bool>> answers;
    // Callbacks may call back into this service and append to answers_. Swapping first keeps the
    // loop's vector unchanged, and the new answers wait for the next frame.
    answers.swap(answers_);
    for (auto& [done, answer] : answers)
        if (done) done(answer);

    // Unscaled time keeps the countdown running while the game's clock is slowed or paused. It
    // sinks below zero when idle, which is harmless because a new notice sets it afresh.
    noticeLeft_ -= runtime.clock().unscaledDeltaTime;
    if (noticeLeft_ <= 0) {
        notice_.clear();
        // The next title follows in the same frame the previous one expires, so queued notices
        // show one at a time without a gap.
        if (!notices_.empty()) {
            notice_ = notices_.front();
            notices_.erase(notices_.begin());
            noticeLeft_ = kNoticeSeconds;
        }
    }
    if (!view_ && !notice_.empty()) view_ = std::make_unique<AchievementNotice>();
    // Called every frame once the view exists, as the empty title is what hides the card.
    if (view_) view_->show(runtime, notice_);
}

}  // namespace engine
