/*
 * Finds asset files under an ordered list of root folders, turns them into assets with loaders
 * chosen by file extension, and caches the results by normalised path. A request runs from
 * require() through locate() and readFile() to buildAsset(), and a loader that meets a reference
 * asks its reader for it, which may lead back into require(). Roots and loaders should therefore
 * be in place before the first load. Scenes are found through the same roots but are read into a
 * given Scene and not cached.
 */
#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/assets/SceneFile.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"

namespace engine {

namespace {

// Does not own the database: whoever installs one must keep it alive or install another in its
// place.
AssetDatabase* installedDatabase = nullptr;

constexpr const char* kPrefabExtension = ".prefab.json";
constexpr const char* kSceneExtension = ".scene.json";

// The length test comes first because the subtraction would wrap round for a string shorter than
// the suffix.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// std::tolower is undefined for negative values, so each byte is taken as unsigned.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The file name without its folder and without `extension`.
std::string baseName(const std::string& path, const std::string& extension) {
    // With no slash, find_last_of gives npos and adding 1 wraps to 0, so the whole string is kept.
    std::string file = path.substr(path.find_last_of('/') + 1);
    return endsWith(file, extension) ? file.substr(0, file.size() - extension.size()) : file;
}

// "meshes/car.material.json" gives "car".
std::string stem(const std::string& path) {
    std::string file = path.substr(path.find_last_of('/') + 1);
    // Cuts at the first dot, not the last, and keeps a name without a dot whole.
    return file.substr(0, file.find('.'));
}

// Links are resolved and the paths compared part by part, not letter by letter, so a folder
// "assets2" does not count as lying inside "assets".
bool inside(const std::filesystem::path& file, const std::filesystem::path& root) {
    std::error_code ec;
    auto f = std::filesystem::weakly_canonical(file, ec);
    auto r = std::filesystem::weakly_canonical(root, ec);
    auto [rootEnd, fileIt] = std::mismatch(r.begin(), r.end(), f.begin(), f.end());
    return rootEnd == r.end();
}

// Throws the LoadError of the template's file, so that a fault inside it names it, not the file using it.
std::shared_ptr<Asset> loadPrefab(const AssetFile& file, std::string&) {
    auto prefab = std::make_shared<Prefab>();
    // References in the template go through the reader that supplied the file, so a template from
    // a bundle finds its neighbours in that bundle.
    readSceneText(prefab->holder(), file.bytes, file.path, file.reader);
    // Only the template extension is removed: "Tram.v2.prefab.json" is named "Tram.v2", where the
    // fallback in buildAsset would give just "Tram".
    prefab->setName(baseName(file.path, kPrefabExtension));
    return prefab;
}

}  // namespace

AssetDatabase::AssetDatabase() { registerLoader(kPrefabExtension, loadPrefab); }

AssetDatabase* AssetDatabase::current() { return installedDatabase; }

void AssetDatabase::setCurrent(AssetDatabase* database) { installedDatabase = database; }

// Order matters: a file found under an earlier root hides one with the same path under a later
// root.
void AssetDatabase::addRoot(const std::filesystem::path& folder) { roots_.push_back(folder); }

// For /x/bin/app this tries /x/bin/assets, then /x/assets, then a folder under /x/share. The first
// that exists wins, and an empty path means none did.
std::filesystem::path AssetDatabase::findBuiltInRoot(const std::filesystem::path& executable) {
    const std::filesystem::path dir = executable.parent_path();
    for (const auto& candidate : {dir / "assets", dir.parent_path() / "assets", dir.parent_path() / "share/railcab/assets"}) {
        std::error_code ec;
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
    return {};
}

// Extensions are stored in lower case and kept unique, so registering one again replaces its
// loader, the built-in template loader included.
void AssetDatabase::registerLoader(const std::string& extension, AssetLoader loader) {
    const std::string ext = lower(extension);
    for (auto& [e, l] : loaders_) {
        if (e == ext) {
            l = std::move(loader);
            return;
        }
    }
    loaders_.emplace_back(ext, std::move(loader));
}

// The longest matching extension wins, so "car.material.json" goes to a loader for
// ".material.json" even when another takes ".json". The pointer leads into the list of loaders, so
// it should not be kept across a registration.
const AssetLoader* AssetDatabase::loaderFor(const std::string& path) const {
    const std::string p = lower(path);
    const AssetLoader* best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& [ext, loader] : loaders_) {
        if (ext.size() > bestLength && endsWith(p, ext)) {
            best = &loader;
            bestLength = ext.size();
        }
    }
    return best;
}

std::filesystem::path AssetDatabase::locate(const std::string& path, std::string& error) const {
    std::string normal;
    if (!normalise(path, normal, error)) return {};
    std::string looked;
    for (const auto& root : roots_) {
        std::filesystem::path file = root / normal;
        std::error_code ec;
        // A symbolic link inside the folder may still point out of it.
        if (std::filesystem::is_regular_file(file, ec) && inside(file, root)) return file;
        // Collected for the message only: a miss in every root names each folder that was tried.
        looked += (looked.empty() ? "" : ", ") + root.string();
    }
    error = "asset \"" + normal + "\" not found (looked in: " + (looked.empty() ? "no asset folder" : looked) + ")";
    return {};
}

// Only the input stream is tested. An empty file makes the copy fail on the `data` side alone, so
// it counts as read, with no bytes.
bool AssetDatabase::readFile(const std::string& path, std::string& bytes, std::string& error) {
    std::filesystem::path file = locate(path, error);
    if (file.empty()) return false;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    if (!in.good() && !in.eof()) {
        error = file.string() + ": cannot be read";
        return false;
    }
    bytes = data.str();
    return true;
}

// Leaves the cache alone and takes the reader as an argument, which lets a bundle use these
// loaders while caching the result itself.
std::shared_ptr<Asset> AssetDatabase::buildAsset(const std::string& path, std::string bytes, std::type_index type,
                                                 AssetReader& reader) const {
    const AssetLoader* loader = loaderFor(path);
    if (!loader) throw FieldError("asset \"" + path + "\": no loader for this kind of file");
    std::string problem;
    std::shared_ptr<Asset> asset;
    try {
        asset = (*loader)(AssetFile{path, std::move(bytes), type, reader}, problem);
    } catch (...) {
        // Whatever the loader threw leaves here as a load error for this path.
        throw loadErrorInFlight(path);
    }
    // Loaders used on their own name the file themselves; here the error does.
    if (problem.rfind(path + ": ", 0) == 0) problem.erase(0, path.size() + 2);
    // A null asset is a failure even if the loader gave no reason.
    if (!asset) throw LoadError(path, "", "", problem.empty() ? "could not be loaded" : problem);
    // Path and name are filled in only where the loader left them empty.
    if (asset->path().empty()) asset->setPath(path);
    if (asset->name().empty()) asset->setName(stem(path));
    return asset;
}

std::shared_ptr<Asset> AssetDatabase::load(const std::string& path, std::type_index type, std::string& error) {
    return catchLoadError([&] { return require(path, type); }, error);
}

// A bad path or a missing file throws FieldError, while a fault in the contents comes out of
// buildAsset as a LoadError naming the file. The cache is looked up by normalised path, so
// different spellings of one path share an asset.
std::shared_ptr<Asset> AssetDatabase::require(const std::string& path, std::type_index type) {
    std::string normal, error;
    if (!normalise(path, normal, error)) throw FieldError(error);
    if (auto it = cache_.find(normal); it != cache_.end()) return it->second;
    // The path is already marked only while an outer call is still building it, which means that
    // its references form a loop.
    if (!loading_.insert(normal).second)
        throw FieldError("asset \"" + normal + "\" refers back to itself through the assets it uses");
    // Clears the mark even when reading or building throws; otherwise the next attempt would be
    // taken for a loop.
    struct Loading {
        std::unordered_set<std::string>& set;
        const std::string& path;
        ~Loading() { set.erase(path); }
    } loading{loading_, normal};
    std::string bytes;
    if (!readFile(normal, bytes, error)) throw FieldError(error);
    std::shared_ptr<Asset> asset = buildAsset(normal, std::move(bytes), type, *this);
    cache_[normal] = asset;
    return asset;
}

// The first root with a readable list decides the result alone, in the order written there. A list
// that does not parse, or is not made of strings, is logged and the next root is tried.
std::vector<std::string> AssetDatabase::buildList() const {
    for (const auto& root : roots_) {
        std::ifstream in(root / kBuildListFile);
        if (!in) continue;
        try {
            Json list = Json::parse(in);
            return list.get<std::vector<std::string>>();
        } catch (const Json::exception& e) {
            Log::error((root / kBuildListFile).string() + ": not a list of scene names: " + e.what());
        }
    }
    // Without a usable list, the scene folders of all roots are merged; the set sorts the names
    // and drops duplicates.
    std::set<std::string> names;
    for (const auto& root : roots_) {
        std::error_code ec;
        // With an error code passed in, a root that has no such folder gives an empty range
        // instead of throwing.
        for (const auto& entry : std::filesystem::directory_iterator(root / "scenes", ec)) {
            std::string file = entry.path().filename().string();
            if (endsWith(file, kSceneExtension)) names.insert(baseName(file, kSceneExtension));
        }
    }
    return {names.begin(), names.end()};
}

bool AssetDatabase::loadScene(Scene& scene, const std::string& name, std::string& error) {
    // The name becomes part of a path, so separators of either kind are refused. "Yard" leads to
    // "scenes/Yard.scene.json".
    if (name.empty() || name.find_first_of("/\\") != std::string::npos) {
        error = "\"" + name + "\" is not a scene name";
        return false;
    }
    std::filesystem::path file = locate(std::string("scenes/") + name + kSceneExtension, error);
    if (file.empty()) return false;
    return loadSceneFile(scene, file, *this, error);
}

SceneLoader AssetDatabase::sceneLoader() {
    // The returned function keeps `this`, so it must not be called after the database is
    // destroyed.
    return [this](Scene& scene, const std::string& name, std::string& error) { return loadScene(scene, name, error); };
}

}  // namespace engine
