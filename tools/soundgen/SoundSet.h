#pragma once
// The game's sound set: every synthesised clip and every spoken announcement, written as WAV files under
// <out>/audio with a manifest (<out>/audio/manifest.json) that the scene generator reads to wire the scenes.
//
// Manifest:
//   {"clips": {ROLE: {"file": "audio/ROLE.wav", "seconds": s, "loop": bool, "channels": n, "rate": hz,
//                     "made": "how it is made"}, ...},
//    "announcements": {"general": [ENTRY, ...],            the platform announcements of every line
//                      "lines": {ROUTE: [ENTRY, ...], ...}}} "the next station is ..." per numbered station
//   ENTRY = {"file", "seconds", "text", "made"} and, for stations, "number" and "station".
// ROUTE is the route file's name without ".route" (the scene generator's name for the line).
#include <filesystem>
#include <string>
#include <vector>

#include "tools/soundgen/Recipes.h"

namespace soundgen {

constexpr const char* kManifest = "audio/manifest.json";

// Every synthesised clip, in manifest order.
std::vector<Clip> synthesisedClips();

// The spoken texts: the general platform announcements, and the next-station one for a station name.
std::vector<std::string> generalAnnouncements();
std::string nextStationText(const std::string& station);

// Writes the whole set. Station names come from the numbered stations of every route in <content>/routes.
// False with `error` set on the first failure.
bool writeSoundSet(const std::filesystem::path& content, const std::filesystem::path& out, std::string& error);

}  // namespace soundgen
