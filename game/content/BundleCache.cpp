/*
 * Builds cache paths as plain text and runs the file, bundle and preference services on them. A
 * downloaded bundle enters through save(), is seen by list() and holds(), and comes back as a
 * template through loadTemplate(). The functions keep no state in memory: what lasts is the files
 * and the ROUTE_VERSION preference.
 */
#include "game/content/BundleCache.h"

#include <filesystem>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/platform/files/Files.h"
#include "game/content/BundleResponse.h"
#include "game/data/PrefKeys.h"

namespace fs = std::filesystem;

namespace BundleCache {

// Joined as text on purpose: the folder constants begin with "/", and fs::path's "/" operator
// would take such a part as absolute and drop the data folder.
std::string folderPath(const std::string& folder) { return engine::Files::persistentDataPath().string() + folder; }

std::string filePath(const std::string& folder, const std::string& bundleName) {
    return folderPath(folder) + bundleName + kExtension;
}

void ensureFolder(const std::string& folder) {
    std::error_code ec;
    const fs::path dir = folderPath(folder);
    fs::create_directories(dir, ec);
    if (ec) engine::Log::error("cannot create the cache folder " + dir.string() + ": " + ec.message());
    engine::Files::removeStaleTemporaries(dir);
}

bool list(const std::string& folder, std::vector<FileEntry>& out, std::string& error) {
    out.clear();
    std::error_code ec;
    fs::directory_iterator it(folderPath(folder), ec);
    // The increment also runs after `continue` and resets `ec`, so an entry whose type cannot be
    // read is skipped, while a failed step ends the loop with `ec` set.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        if (engine::Files::isTemporaryName(name)) continue;  // a save in progress, not a cached file
        std::size_t dot = name.rfind('.');
        out.push_back({name, dot == std::string::npos ? "" : name.substr(dot)});
    }
    if (ec) error = "cannot list " + folderPath(folder) + ": " + ec.message();
    return !ec;
}

bool holds(const std::string& folder, const std::string& bundleName) {
    std::vector<FileEntry> files;
    std::string error;
    // A folder that cannot be read, or does not exist yet, counts as not holding the bundle.
    if (!list(folder, files, error)) return false;
    const std::string wanted = bundleName + kExtension;
    for (const FileEntry& f : files)
        if (f.name == wanted) return true;
    return false;
}

bool save(const std::string& folder, const std::string& bundleName, std::string_view bytes, std::string& error) {
    // Checked before a path is built or the folder created, so a refused name leaves the disk
    // untouched; a "/" in the name would lead out of the folder.
    if (!isPlainBundleName(bundleName)) {
        error = "\"" + bundleName + "\" is not a bundle name";
        return false;
    }
    ensureFolder(folder);
    auto verify = [&bundleName](const fs::path& written, std::string& why) {
        return engine::AssetBundle::verifyFile(written, bundleName, why);
    };
    if (!engine::Files::replaceFile(filePath(folder, bundleName), bytes, verify, error)) {
        error = "cannot save " + bundleName + kExtension + ": " + error;
        return false;
    }
    return true;
}

std::shared_ptr<engine::Prefab> loadTemplate(const std::string& folder, const std::string& bundleName,
                                             std::string& error) {
    if (!isPlainBundleName(bundleName)) {
        error = "\"" + bundleName + "\" is not a bundle name";
        return nullptr;
    }
    engine::AssetDatabase* assets = engine::AssetDatabase::current();
    if (!assets) {
        error = "no asset database to open bundles with";
        return nullptr;
    }
    auto bundle = engine::AssetBundle::openFromFile(filePath(folder, bundleName), *assets, error);
    if (!bundle) return nullptr;
    auto prefab = bundle->loadAsset(bundleName, error);
    // Runs after a failed loadAsset() too, so the bundle is released on both outcomes.
    bundle->unload(true);
    return prefab;
}

bool remove(const std::string& folder, const std::string& fileName) {
    std::error_code ec;
    // Takes the whole file name with its extension, as list() gives it, and not a bundle name. A
    // file system error also reads as false.
    return fs::remove(fs::path(folderPath(folder)) / fileName, ec);
}

bool migrateRouteCache() {
    if (Pref::has(Keys::ROUTE_VERSION)) return false;
    if (holds(kRouteFolder, kRouteBundle)) remove(kRouteFolder, std::string(kRouteBundle) + kExtension);
    // Written even when there was no file to delete, so the migration runs once per preference
    // store.
    Pref::set(Keys::ROUTE_VERSION, 1.0f);
    return true;
}

}  // namespace BundleCache
