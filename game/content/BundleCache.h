#pragma once
// BundleCache — the on-device cache of downloaded bundles: one folder per kind under the persistent data
// folder, one file per bundle named NAME.assetBundles, plus the bookkeeping keys in the preference store
// (game/data/PrefKeys.h). Paths are the data folder followed by the folder text ("<data>/AllRoute/"), the
// bundle name and the extension.
//
// Nothing partial or unverified ever enters a folder: save() writes a temporary file beside the target,
// flushes it to disk, checks that it is a sound bundle holding the template of its name, and only then
// renames it over the target.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Prefab.h"

namespace BundleCache {

inline constexpr const char* kRouteFolder = "/AllRoute/";
inline constexpr const char* kLocoFolder = "/AllLoco/";
inline constexpr const char* kCoachFolder = "/AllCoach/";
inline constexpr const char* kExtension = ".assetBundles";
inline constexpr const char* kRouteBundle = "mtoa_route";  // the downloadable journeys' route

// "<data folder><folder>" and "<data folder><folder><name>.assetBundles".
std::string folderPath(const std::string& folder);
std::string filePath(const std::string& folder, const std::string& bundleName);

// Creates the folder when it is missing, and clears out temporary files a killed save left there.
void ensureFolder(const std::string& folder);

struct FileEntry {
    std::string name;       // file name with its extension, "wdp_engine.assetBundles"
    std::string extension;  // from the last dot: ".assetBundles"; empty without a dot
};
// The files of the folder in the order the file system gives them. False with `error` when it cannot be read.
bool list(const std::string& folder, std::vector<FileEntry>& out, std::string& error);

// True when the folder holds a file named exactly name + ".assetBundles".
bool holds(const std::string& folder, const std::string& bundleName);

// Saves a downloaded bundle, replacing an older file of the same name (see the top of this file). False with
// `error`, and nothing changed, when the name is not plain, the bytes are not a bundle holding the template
// `bundleName`, or the disk refuses.
bool save(const std::string& folder, const std::string& bundleName, std::string_view bytes, std::string& error);

// Opens the cached bundle, loads its template `bundleName` (blocking) and releases the bundle, keeping the
// template. nullptr with `error` when the file is missing, unreadable or holds no such template.
std::shared_ptr<engine::Prefab> loadTemplate(const std::string& folder, const std::string& bundleName,
                                             std::string& error);

// Removes one file of the folder; false when it was not there.
bool remove(const std::string& folder, const std::string& fileName);

// The route cache migration of the menu's start-up: when "ROUTE_VERSION" is absent, deletes the cached route
// bundle and writes "ROUTE_VERSION" = 1.0 (the journey's key stays as it is, so the route counts as missing and
// is fetched again). Returns true when it ran, so the caller can do its own first-run work.
bool migrateRouteCache();

}  // namespace BundleCache
