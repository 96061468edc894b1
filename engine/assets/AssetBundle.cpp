/*
 * Serves assets out of a zip archive, with the asset database behind it for paths the archive
 * lacks. Opening a bundle indexes its entries by normalised path; require() then looks in the
 * cache of built assets, next in the archive and last in the database. An entry is built by the
 * database's loaders but with the bundle as reader, so references inside it come back through the
 * same lookup. Unloading closes the archive and empties the cache. writeBundle packs such an
 * archive and verifyFile checks one without building assets.
 */
#include "engine/assets/AssetBundle.h"

#include <algorithm>

#include <unistd.h>
#include <zip.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

// A failed zip_open gives only a number and no archive to ask for a message. The text belongs to
// the error object, so it is copied before that is finished.
std::string zipMessage(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

// "Tram.v2.assetBundles" gives "Tram.v2", while a file with another ending, such as "Tram.zip",
// loses only its last extension. A name that is nothing but the extension is not cut down to
// nothing.
std::string bundleName(const std::filesystem::path& file) {
    std::string name = file.filename().string();
    const std::string ext = AssetBundle::kExtension;
    if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
        return name.substr(0, name.size() - ext.size());
    return file.stem().string();
}

// A string member of a JSON object, or `fallback` when it is missing or not a string.
std::string textMember(const Json& o, const char* key, const std::string& fallback) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// "Tram" becomes "Tram.prefab.json", and a name that already ends so is returned unchanged.
std::string prefabEntry(const std::string& name) {
    const std::string ext = ".prefab.json";
    bool hasExt = name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0;
    return hasExt ? name : name + ext;
}

}  // namespace

// Takes over the archive handle, which unload() later discards. `file_` is declared before
// `name_`, so the name is worked out from the path after it has been moved into place.
AssetBundle::AssetBundle(std::filesystem::path file, zip_t* archive,
                         std::unordered_map<std::string, std::uint64_t> entries, AssetDatabase& assets)
    : file_(std::move(file)), name_(bundleName(file_)), archive_(archive), entries_(std::move(entries)), assets_(assets) {}

// Keeps the loaded templates intact, since callers may still hold them after the bundle is gone.
AssetBundle::~AssetBundle() { unload(true); }

std::unique_ptr<AssetBundle> AssetBundle::openFromFile(const std::filesystem::path& file, AssetDatabase& assets,
                                                       std::string& error) {
    int code = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &code);
    if (!archive) {
        error = "bundle " + file.string() + ": " + zipMessage(code);
        return nullptr;
    }
    std::unordered_map<std::string, std::uint64_t> entries;
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive, zip_uint64_t(i), 0);
        std::string entry = raw ? raw : "";
        if (!entry.empty() && entry.back() == '/') continue;  // folders
        std::string normal, problem;
        if (!normalise(entry, normal, problem)) {
            // One refused name rejects the whole file. No bundle owns the handle yet, so it has to
            // be discarded here.
            zip_discard(archive);
            error = "bundle " + file.string() + " refused: entry \"" + entry + "\": " + problem;
            return nullptr;
        }
        // When two entries normalise to the same path, the later one replaces the earlier.
        entries[normal] = zip_uint64_t(i);
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<AssetBundle>(new AssetBundle(file, archive, std::move(entries), assets));
}

// Works in two steps: every file entry is read through once, keeping only the template's text, and
// then that text is parsed and its name compared. `error` must be empty on entry, because both the
// loop and the final result test it.
bool AssetBundle::verifyFile(const std::filesystem::path& file, const std::string& name, std::string& error) {
    int code = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        error = "not a readable bundle: " + zipMessage(code);
        return false;
    }
    const std::string prefab = prefabEntry(name);
    std::string prefabText;
    std::vector<char> chunk(1 << 16);
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count && error.empty(); ++i) {
        const char* raw = zip_get_name(archive, zip_uint64_t(i), 0);
        std::string entry = raw ? raw : "", normal, problem;
        if (!entry.empty() && entry.back() == '/') continue;
        if (!normalise(entry, normal, problem)) {
            error = "entry \"" + entry + "\" refused: " + problem;
            break;
        }
        zip_stat_t st;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || st.size > kMaxEntryBytes) {
            error = "entry \"" + entry + "\" is too large or unreadable";
            break;
        }
        // Reading every byte makes libzip compare the entry's checksum.
        zip_file_t* f = zip_fopen_index(archive, zip_uint64_t(i), 0);
        zip_int64_t got = 0;
        std::uint64_t total = 0;
        // Data passes through one 64 KiB buffer, so memory use does not grow with the entry,
        // except for the template's own text. A result of 0 ends the entry and a negative one is a
        // read failure; the total must then equal the size the archive states.
        while (f && (got = zip_fread(f, chunk.data(), chunk.size())) > 0) {
            total += std::uint64_t(got);
            if (normal == prefab) prefabText.append(chunk.data(), std::size_t(got));
        }
        if (!f || got < 0 || total != st.size) error = "entry \"" + entry + "\" is damaged";
        if (f) zip_fclose(f);
    }
    zip_discard(archive);
    if (!error.empty()) return false;
    // With exceptions turned off, broken JSON yields a value that is not an object, which leaves
    // `first` null and is reported as not being a template. An object without a "name" string is
    // known by its "id" instead.
    Json doc = Json::parse(prefabText, nullptr, false);
    const Json* first = doc.is_object() && doc.contains("objects") && doc["objects"].is_array() && !doc["objects"].empty()
                            ? &doc["objects"][0]
                            : nullptr;
    if (prefabText.empty()) {
        error = "it holds no \"" + prefab + "\"";
    } else if (!first || !first->is_object()) {
        error = "\"" + prefab + "\" is not a template";
    } else if (textMember(*first, "name", textMember(*first, "id", "")) != name) {
        error = "its template is not named \"" + name + "\"";
    }
    return error.empty();
}

std::vector<std::string> AssetBundle::entries() const {
    std::vector<std::string> out;
    for (const auto& [entry, index] : entries_) out.push_back(entry);
    // The map has no fixed order, so sorting makes the list the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

bool AssetBundle::contains(const std::string& path) const {
    std::string normal, error;
    // Once the archive is released this answers false, although the index stays filled. That sends
    // readFile and require on to the database instead of to a closed archive.
    return archive_ && normalise(path, normal, error) && entries_.count(normal);
}

bool AssetBundle::readFile(const std::string& path, std::string& bytes, std::string& error) {
    std::string normal;
    if (!normalise(path, normal, error)) return false;
    if (!contains(normal)) return assets_.readFile(normal, bytes, error);
    if (readEntry(normal, bytes, error)) return true;
    error = entryName(normal) + ": " + error;
    return false;
}

// Callers check contains() first; `at` throws for an entry that is not indexed. The stated size is
// tested before the buffer is resized to it, and a read that comes back shorter counts as damage.
bool AssetBundle::readEntry(const std::string& entry, std::string& bytes, std::string& reason) {
    const zip_uint64_t index = entries_.at(entry);
    zip_stat_t st;
    zip_file_t* f = zip_stat_index(archive_, index, 0, &st) == 0 ? zip_fopen_index(archive_, index, 0) : nullptr;
    if (!f) {
        reason = std::string("cannot be read: ") + zip_strerror(archive_);
        return false;
    }
    if (st.size > kMaxEntryBytes) {
        zip_fclose(f);
        reason = "larger than " + std::to_string(kMaxEntryBytes >> 20) + " MiB";
        return false;
    }
    bytes.resize(st.size);
    zip_int64_t got = zip_fread(f, bytes.data(), st.size);
    zip_fclose(f);
    if (got < 0 || zip_uint64_t(got) != st.size) {
        reason = "damaged";
        return false;
    }
    return true;
}

std::string AssetBundle::entryName(const std::string& entry) const { return (file_ / entry).string(); }

// Only files listed in this bundle get its path in front, so a database file keeps its own name. A
// name that was already extended by a nested load is no longer a key in the index, so it is not
// extended twice.
LoadError AssetBundle::namedInBundle(const LoadError& e) const {
    auto name = [this](const std::string& file) { return entries_.count(file) ? entryName(file) : file; };
    std::vector<LoadError::Place> places = e.usedBy;
    for (LoadError::Place& p : places) p.file = name(p.file);
    return LoadError(name(e.file), e.objectId, e.field, e.message, std::move(places));
}

std::shared_ptr<Asset> AssetBundle::load(const std::string& path, std::type_index type, std::string& error) {
    return catchLoadError([&] { return require(path, type); }, error);
}

// Entries are cached by path alone, so `type` matters for the first build, and a later call gets
// that same object whatever type it asks for.
std::shared_ptr<Asset> AssetBundle::require(const std::string& path, std::type_index type) {
    std::string normal, error;
    if (!normalise(path, normal, error)) throw FieldError(error);
    if (auto it = loaded_.find(normal); it != loaded_.end()) return it->second;
    if (!contains(normal)) return assets_.require(normal, type);
    // A failed insert means the same entry is still being built further up the call stack, as when
    // A uses B and B uses A. Without this check the two would call each other without end.
    if (!loading_.insert(normal).second)
        throw FieldError("bundle " + name_ + ": \"" + normal + "\" refers back to itself through the assets it uses");
    // Removes the mark on every way out, exceptions included, so a load that failed can be tried
    // again.
    struct Loading {
        std::unordered_set<std::string>& set;
        const std::string& path;
        ~Loading() { set.erase(path); }
    } loading{loading_, normal};
    std::string bytes;
    if (!readEntry(normal, bytes, error)) throw LoadError(entryName(normal), "", "", error);
    std::shared_ptr<Asset> asset;
    try {
        asset = assets_.buildAsset(normal, std::move(bytes), type, *this);
    } catch (const LoadError& e) {
        throw namedInBundle(e);
    }
    // Stored only after a successful build, so failures are not remembered.
    loaded_[normal] = asset;
    return asset;
}

std::shared_ptr<Prefab> AssetBundle::loadAsset(const std::string& name, std::string& error) {
    if (!archive_) {
        error = "bundle " + file_.string() + " has been released";
        return nullptr;
    }
    const std::string entry = prefabEntry(name);
    // Checked here because load() would otherwise fall back to the database and could return a
    // template of the same name from outside the bundle.
    if (!contains(entry)) {
        error = "bundle " + file_.string() + " holds no \"" + entry + "\"";
        return nullptr;
    }
    std::shared_ptr<Asset> asset = load(entry, typeid(Prefab), error);
    auto prefab = std::dynamic_pointer_cast<Prefab>(asset);
    if (!prefab) {
        // A null asset means load() has already set the error; only an asset of another kind needs
        // a message here.
        if (asset) error = entryName(entry) + ": not a template";
        return nullptr;
    }
    return prefab;
}

// Can be called again: the handle is null after the first call and the cache is empty. Without
// keepLoaded, templates are emptied even for callers still holding them, while other kinds of
// asset merely lose the cache's reference.
void AssetBundle::unload(bool keepLoaded) {
    if (archive_) zip_discard(archive_);
    archive_ = nullptr;
    if (!keepLoaded) {
        for (auto& [path, asset] : loaded_) {
            auto prefab = std::dynamic_pointer_cast<Prefab>(asset);
            if (!prefab) continue;
            // The roots are held in a separate list, so destroying objects does not disturb the
            // loop.
            std::vector<Object*> roots = prefab->holder().roots();
            for (Object* r : roots) prefab->holder().destroyImmediate(r);
        }
    }
    loaded_.clear();
}

// All names are checked before anything is created on disk, so a bad entry leaves no trace.
bool writeBundle(const std::filesystem::path& file, const std::string& name,
                 const std::map<std::string, std::string>& files, std::string& error) {
    const std::string prefab = prefabEntry(name);
    if (!files.count(prefab)) {
        error = "bundle " + name + ": the files hold no \"" + prefab + "\"";
        return false;
    }
    for (const auto& [entry, data] : files) {
        std::string normal;
        if (!AssetReader::normalise(entry, normal, error)) return false;
        // Readers look entries up by normalised path, so a name that would change is rejected with
        // the right spelling in the message.
        if (normal != entry) {
            error = "bundle " + name + ": write the entry \"" + entry + "\" as \"" + normal + "\"";
            return false;
        }
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    // The process number keeps two writers of the same bundle apart, and staying in the same
    // folder lets the final rename work within one file system.
    temp += ".tmp-" + std::to_string(getpid());

    int code = 0;
    zip_t* archive = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        error = "bundle " + file.string() + ": " + zipMessage(code);
        return false;
    }
    for (const auto& [entry, data] : files) {
        // The 0 tells libzip not to free the buffer, and it makes no copy either. The bytes are
        // read in zip_close, so `files` has to stay unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
        if (!source || zip_file_add(archive, entry.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            // The archive takes over a source only when adding it succeeds; after a failure it
            // must be freed here.
            if (source) zip_source_free(source);
            error = "bundle " + file.string() + ": " + zip_strerror(archive);
            zip_discard(archive);
            return false;
        }
    }
    // This is where the archive is really written. If it fails the handle is still open, so it is
    // discarded and the temporary file removed.
    if (zip_close(archive) != 0) {
        error = "bundle " + file.string() + ": " + zip_strerror(archive);
        zip_discard(archive);
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        // The message is taken first, because the removal below reuses `ec`.
        error = "bundle " + file.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace engine
