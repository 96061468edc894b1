#pragma once
// engine::AssetDatabase — finds assets by path under one or more root folders, loads each once with the
// loader registered for its file extension, and keeps it cached by path. It is the AssetResolver that scene
// and prefab files are read with, and it knows the build list (the scenes in content order).
//
// Asset paths are relative to the roots and use forward slashes ("meshes/car.glb"). Absolute paths and paths
// with ".." are refused with an error: nothing read from a scene or bundle can reach outside the assets.
// Roots are searched in the order they were added; the first one holding the file wins.
//
// Built in: "*.prefab.json" files load as engine::Prefab (the objects read into the prefab's holder scene).
#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/assets/AssetReader.h"
#include "engine/core/Runtime.h"

namespace engine {

class AssetDatabase : public AssetReader {
public:
    // The file listing the scenes in content order, relative to a root: a JSON array of scene names.
    static constexpr const char* kBuildListFile = "scenes/build.json";

    AssetDatabase();

    // The database of the running program, for game code that opens bundles at run time; nullptr when none
    // was installed. The installed database must outlive its installation: call setCurrent(nullptr) first.
    static AssetDatabase* current();
    static void setCurrent(AssetDatabase* database);

    void addRoot(const std::filesystem::path& folder);
    const std::vector<std::filesystem::path>& roots() const { return roots_; }
    // The built-in assets folder of the running program: "assets" beside the executable, beside its folder,
    // or under ../share/railcab of it (an installed copy). Empty when none exists.
    static std::filesystem::path findBuiltInRoot(const std::filesystem::path& executable);

    // `extension` includes the dot and may have several parts (".material.json"); the longest match wins.
    void registerLoader(const std::string& extension, AssetLoader loader);

    // AssetResolver: the cached asset, or the freshly loaded one; nullptr with `error` set.
    std::shared_ptr<Asset> load(const std::string& path, std::type_index type, std::string& error) override;
    std::shared_ptr<Asset> require(const std::string& path, std::type_index type) override;
    // AssetReader: the bytes of the file in the first root holding it.
    bool readFile(const std::string& path, std::string& bytes, std::string& error) override;
    // Where `path` is on disk (the first root holding it); empty with `error` set when refused or missing.
    std::filesystem::path locate(const std::string& path, std::string& error) const;

    // Builds an asset from bytes with the loader for its extension; does not cache. Bundles use this so that
    // their entries load exactly like files. This is the boundary every asset's reading passes: whatever the
    // loader or a library it uses throws leaves as a LoadError naming `path` (or the file it used that is at
    // fault); a kind of file without a loader is a FieldError.
    std::shared_ptr<Asset> buildAsset(const std::string& path, std::string bytes, std::type_index type,
                                      AssetReader& reader) const;

    // Drops every cached asset (those still referenced stay alive where they are used).
    void clear() { cache_.clear(); }

    // --- scenes ---
    // The scene names of the build list file; when there is none, every scenes/*.scene.json by name.
    std::vector<std::string> buildList() const;
    // Fills `scene` from scenes/<name>.scene.json. False with the loader's message on any problem.
    bool loadScene(Scene& scene, const std::string& name, std::string& error);
    // A loader for Runtime::setSceneLoader that reads scenes from this database (which must outlive it).
    SceneLoader sceneLoader();

private:
    const AssetLoader* loaderFor(const std::string& path) const;

    std::vector<std::filesystem::path> roots_;
    std::vector<std::pair<std::string, AssetLoader>> loaders_;
    std::unordered_map<std::string, std::shared_ptr<Asset>> cache_;
    std::unordered_set<std::string> loading_;  // paths being loaded now, to refuse reference cycles
};

}  // namespace engine
