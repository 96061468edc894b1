#pragma once
// The sound set as the scene generator sees it: the manifest that railcab-soundgen wrote beside the assets
// (audio/manifest.json), giving each clip's asset path by role and each line's station announcements. Clips
// are handed out as path-only references: the scene file names the file, the game loads it.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"

namespace railcab::world {

class SoundClips {
public:
    SoundClips() = default;  // no sound set: every clip is empty
    // Reads the manifest; SourceError (file, line 0) when it cannot be read.
    static SoundClips load(const std::filesystem::path& manifest);

    // The clip of `role` ("horn-0", "cart-roll" ...), or null when the set has none (a note on stderr).
    std::shared_ptr<engine::AudioClip> clip(const std::string& role) const;
    // The clips of `prefix` followed by 0, 1, ... `count` - 1 ("running-diesel-").
    std::vector<std::shared_ptr<engine::AudioClip>> series(const std::string& prefix, int count) const;
    // The general platform announcements.
    std::vector<std::shared_ptr<engine::AudioClip>> generalAnnouncements() const;
    // The next-station announcements of `line` (a route file's name without ".route") by station number:
    // station n at index n - 1, null where a number has none.
    std::vector<std::shared_ptr<engine::AudioClip>> stationAnnouncements(const std::string& line) const;

private:
    nlohmann::json manifest_;
};

}  // namespace railcab::world
