#pragma once
// engine::AssetBundle — a downloadable package of assets: a zip archive NAME.assetBundles holding
// NAME.prefab.json and the assets it refers to, by the same relative paths as in the assets folder.
//
// Paths inside the bundle resolve against the bundle first, then against the assets database behind it, so a
// bundle may use built-in assets without carrying them. Entries whose names are absolute or contain ".." are
// refused when the bundle is opened. Releasing the bundle (unload) keeps what was loaded from it usable.
#include <filesystem>
#include <map>
#include <memory>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/AssetReader.h"
#include "engine/core/Prefab.h"
#include "engine/core/Serialization.h"

typedef struct zip zip_t;

namespace engine {

class AssetDatabase;

class AssetBundle : public AssetReader {
public:
    static constexpr const char* kExtension = ".assetBundles";
    // Bundles arrive over the network: an entry claiming more than this is refused rather than allocated.
    static constexpr std::uint64_t kMaxEntryBytes = 256ull << 20;

    // Opens the bundle file; nullptr with `error` set when it is missing, not a zip archive or holds a refused
    // entry. `assets` (the loaders and the fallback for paths the bundle lacks) must outlive the bundle.
    static std::unique_ptr<AssetBundle> openFromFile(const std::filesystem::path& file, AssetDatabase& assets,
                                                     std::string& error);
    ~AssetBundle() override;
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    // Checks a bundle file without loading it: a sound zip archive whose every entry reads back with a
    // matching checksum, no refused entry names, and a NAME.prefab.json whose first root object is named `name`.
    // For files that arrive over the network, before they are trusted. False with `error` saying what is wrong.
    static bool verifyFile(const std::filesystem::path& file, const std::string& name, std::string& error);

    // NAME, from the file name NAME.assetBundles.
    const std::string& name() const { return name_; }
    bool loaded() const { return archive_ != nullptr; }
    bool contains(const std::string& path) const;
    // The normalised paths of the files the bundle holds, sorted.
    std::vector<std::string> entries() const;

    // The template `name` (NAME.prefab.json inside; "NAME" or the full entry name both work), named `name`.
    // Loaded once; nullptr with `error` set when missing, broken, or the bundle was released.
    std::shared_ptr<Prefab> loadAsset(const std::string& name, std::string& error);

    // Releases the archive. With keepLoaded the templates and assets already loaded stay usable (their
    // holders keep them alive); without it the templates loaded from this bundle are emptied too.
    void unload(bool keepLoaded = true);

    // AssetReader, bundle first then the database. A fault inside an entry names it as "BUNDLE_FILE/ENTRY".
    bool readFile(const std::string& path, std::string& bytes, std::string& error) override;
    std::shared_ptr<Asset> load(const std::string& path, std::type_index type, std::string& error) override;
    std::shared_ptr<Asset> require(const std::string& path, std::type_index type) override;

private:
    AssetBundle(std::filesystem::path file, zip_t* archive, std::unordered_map<std::string, std::uint64_t> entries,
                AssetDatabase& assets);
    // An entry's bytes; false with the reason.
    bool readEntry(const std::string& entry, std::string& bytes, std::string& reason);
    // How an entry is named in messages: the bundle's file, then the entry.
    std::string entryName(const std::string& entry) const;
    // `e` with the entries of this bundle it names (the faulty file, the places that used it) named so.
    LoadError namedInBundle(const LoadError& e) const;

    std::filesystem::path file_;
    std::string name_;
    zip_t* archive_;
    std::unordered_map<std::string, std::uint64_t> entries_;  // normalised entry path -> index in the archive
    AssetDatabase& assets_;
    std::unordered_map<std::string, std::shared_ptr<Asset>> loaded_;
    std::unordered_set<std::string> loading_;  // entries being loaded now, to refuse reference cycles
};

// Packs a bundle: `files` maps entry paths to their contents and must hold NAME.prefab.json. The archive is
// written beside `file` and moved into place, so a failed write never leaves half a bundle. False with `error`.
bool writeBundle(const std::filesystem::path& file, const std::string& name,
                 const std::map<std::string, std::string>& files, std::string& error);

}  // namespace engine
