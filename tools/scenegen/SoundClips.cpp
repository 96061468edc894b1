/*
 * Parses the sound manifest once and answers lookups from the JSON it keeps. A lookup by role or
 * announcement entry turns a file name into a clip that carries a path and no samples. A missing
 * clip becomes null and missing announcements an empty list, but a manifest that cannot be opened
 * or parsed ends the load with SourceError.
 */
#include "tools/scenegen/SoundClips.h"

#include <cstdio>
#include <fstream>

#include "tools/scenegen/RouteTypes.h"

namespace railcab::world {
namespace {

std::shared_ptr<engine::AudioClip> pathOnly(const std::string& path) {
    auto clip = std::make_shared<engine::AudioClip>(engine::PcmSamples{});
    clip->setPath(path);
    return clip;
}

}  // namespace

SoundClips SoundClips::load(const std::filesystem::path& manifest) {
    std::ifstream in(manifest);
    if (!in) throw SourceError(manifest.string(), 0, "cannot open the sound set's manifest");
    SoundClips set;
    try {
        set.manifest_ = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw SourceError(manifest.string(), 0, e.what());
    }
    return set;
}

std::shared_ptr<engine::AudioClip> SoundClips::clip(const std::string& role) const {
    // value() returns a copy; the const reference keeps it alive to the end of the function, so
    // the iterator below stays valid.
    const auto& clips = manifest_.value("clips", nlohmann::json::object());
    auto it = clips.find(role);
    if (it == clips.end() || !it->contains("file")) {
        std::fprintf(stderr, "railcab-scenegen: note: the sound set has no clip \"%s\"; its source stays silent\n", role.c_str());
        return nullptr;
    }
    return pathOnly((*it)["file"].get<std::string>());
}

std::vector<std::shared_ptr<engine::AudioClip>> SoundClips::series(const std::string& prefix, int count) const {
    std::vector<std::shared_ptr<engine::AudioClip>> out;
    // A missing role still adds a null, so index i stays with the role ending in i.
    for (int i = 0; i < count; ++i) out.push_back(clip(prefix + std::to_string(i)));
    return out;
}

std::vector<std::shared_ptr<engine::AudioClip>> SoundClips::generalAnnouncements() const {
    std::vector<std::shared_ptr<engine::AudioClip>> out;
    if (!manifest_.contains("announcements")) return out;
    for (const auto& e : manifest_["announcements"].value("general", nlohmann::json::array()))
        out.push_back(pathOnly(e.at("file").get<std::string>()));
    return out;
}

std::vector<std::shared_ptr<engine::AudioClip>> SoundClips::stationAnnouncements(const std::string& line) const {
    std::vector<std::shared_ptr<engine::AudioClip>> out;
    if (!manifest_.contains("announcements")) return out;
    const auto& lines = manifest_["announcements"].value("lines", nlohmann::json::object());
    auto it = lines.find(line);
    if (it == lines.end()) return out;
    for (const auto& e : *it) {
        const int number = e.at("number").get<int>();
        // Below 1 there is no slot: number - 1 would wrap round to a huge unsigned index.
        if (number < 1) continue;
        // Entries may come in any order: number 3 first makes three slots and fills index 2, and a
        // later 1 fills index 0.
        if (out.size() < std::size_t(number)) out.resize(std::size_t(number));
        out[std::size_t(number - 1)] = pathOnly(e.at("file").get<std::string>());
    }
    return out;
}

}  // namespace railcab::world
