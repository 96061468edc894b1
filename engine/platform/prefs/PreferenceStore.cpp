/*
 * Keeps preferences in a hash map that answers every read, and copies changed entries to a
 * PreferenceFile in batches. A set call updates the map and, while a file is attached, queues the
 * entry once; endFrame() hands the queue to the file and empties it only after a successful write.
 * open() fills the map from disk, and falls back to memory alone or a fresh file when loading
 * fails. Without a file the queue stays empty, which endFrame() relies on when it uses file_
 * unchecked.
 */
#include "engine/platform/prefs/PreferenceStore.h"

#include <bit>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/platform/files/Files.h"
#include "engine/platform/prefs/PreferenceFile.h"

namespace engine {
namespace {

// Floats compare by their bits: -0 after 0 is a change worth saving, a NaN written again is not.
bool sameValue(const PreferenceValue& a, const PreferenceValue& b) {
    // Equal indexes also make the std::get<float> on b below valid; int 1 and float 1.0 count as
    // different.
    if (a.index() != b.index()) return false;
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    if (auto f = std::get_if<float>(&a)) return bits(*f) == bits(std::get<float>(b));
    return a == b;
}

// Renames the database and the journal files that belong with it; nothing is deleted.
void moveAside(const std::filesystem::path& path, const std::filesystem::path& aside, std::error_code& error) {
    std::filesystem::rename(path, aside, error);
    // SQLite finds these files by the database's name, and the WAL can hold commits not yet in the
    // main file, so they take the new name too. The first failed rename stops the rest.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path companion = path.string() + suffix;
        if (!error && std::filesystem::exists(companion)) {
            std::filesystem::rename(companion, aside.string() + suffix, error);
        }
    }
}

}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::~PreferenceStore() { close(); }

bool PreferenceStore::open(const std::filesystem::path& folder) {
    // Must come before path_ and values_ change: it flushes to the old file and drops the pointers
    // in pending_ that clearing the map would leave dangling.
    close();
    values_.clear();
    path_ = folder / kFileName;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return keepInMemory("cannot create the folder: " + error.message());
    PreferenceFileError problem;
    file_ = load(problem);
    if (!file_ && problem.corrupt) return replaceCorrupt(problem.reason);
    if (!file_) return keepInMemory(problem.reason);
    return true;
}

void PreferenceStore::close() {
    // Needs file_ still attached, so it runs before the reset.
    endFrame();
    file_.reset();
    // Whatever could not be saved stays readable in memory; there is no file left to retry with.
    clearPending();
}

std::int32_t PreferenceStore::getInt(std::string_view key, std::int32_t fallback) const {
    const auto* value = find<std::int32_t>(key);
    return value ? *value : fallback;
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const {
    const auto* value = find<float>(key);
    return value ? *value : fallback;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
    const auto* value = find<std::string>(key);
    return value ? *value : std::string(fallback);
}

bool PreferenceStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::setInt(std::string_view key, std::int32_t value) { set(key, value); }
void PreferenceStore::setFloat(std::string_view key, float value) { set(key, value); }
void PreferenceStore::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

void PreferenceStore::endFrame() {
    if (pending_.empty()) return;
    std::vector<PreferenceFile::Row> rows;
    rows.reserve(pending_.size());
    // Rows only point into the map, so no entry may change until write() returns.
    for (const Item* item : pending_) rows.emplace_back(item->first, &item->second.value);
    std::string reason;
    if (!file_->write(rows, reason)) {
        if (!saveFailing_) {
            Log::error("prefs: cannot save to " + path_.string() + ": " + reason +
                       "; keeping the changes in memory and trying again next frame");
        }
        saveFailing_ = true;
        // The queue and its flags stay as they are, so the next call retries these entries
        // together with newer ones.
        return;
    }
    if (saveFailing_) Log::info("prefs: saving to " + path_.string() + " works again");
    saveFailing_ = false;
    clearPending();
}

std::int64_t PreferenceStore::rowsWritten() const { return file_ ? file_->rowsWritten() : 0; }

template <class T>
const T* PreferenceStore::find(std::string_view key) const {
    auto it = values_.find(key);
    // get_if gives null for another type, so a mismatch looks like a missing key to the getters
    // and yields their fallback.
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second.value);
}

void PreferenceStore::set(std::string_view key, PreferenceValue value) {
    auto it = values_.find(key);
    if (it != values_.end() && sameValue(it->second.value, value)) return;
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), Entry{std::move(value)}).first;
    } else {
        it->second.value = std::move(value);
    }
    // An entry already queued is not added again. Setting a key to 1, 2 and then 3 in one frame
    // queues it once, and endFrame() reads the 3.
    if (!file_ || it->second.pending) return;
    it->second.pending = true;
    pending_.push_back(&*it);
}

void PreferenceStore::clearPending() {
    for (Item* item : pending_) item->second.pending = false;
    pending_.clear();
}

std::unique_ptr<PreferenceFile> PreferenceStore::load(PreferenceFileError& problem) {
    auto file = PreferenceFile::open(path_, problem);
    if (!file) return nullptr;
    // Stores directly instead of through set(), so loaded rows are not queued to be written back.
    auto keep = [this](std::string key, PreferenceValue value) { values_[std::move(key)] = Entry{std::move(value)}; };
    if (file->load(keep, problem)) return file;
    // Drops rows read before the failure, so a partly loaded file leaves no values behind.
    values_.clear();
    return nullptr;
}

bool PreferenceStore::keepInMemory(const std::string& problem) {
    Log::error("prefs: cannot use " + path_.string() + ": " + problem + "; keeping preferences in memory for this run");
    return false;
}

bool PreferenceStore::replaceCorrupt(const std::string& reason) {
    std::string damage = "the file is corrupt (" + reason + ")";
    std::filesystem::path aside = Files::corruptAsideName(path_);
    std::error_code error;
    moveAside(path_, aside, error);
    if (error) return keepInMemory(damage + " and cannot be moved aside: " + error.message());
    // A second failure, even a corrupt one, ends in memory instead of another replacement, so this
    // cannot loop.
    PreferenceFileError problem;
    file_ = load(problem);
    if (!file_) {
        return keepInMemory(damage + ", moved it to " + aside.string() + ", a new one fails: " + problem.reason);
    }
    Log::error("prefs: " + path_.string() + " is corrupt (" + reason + "); moved it to " + aside.string() +
               " and started with empty preferences");
    return true;
}

}  // namespace engine
