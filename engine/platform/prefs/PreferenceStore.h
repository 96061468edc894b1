#pragma once
// The key-value preference store: int, float and string values under case-sensitive keys in one flat namespace.
//
// The in-memory map is the truth: a write is visible to every read at once, and reads never touch the disk.
// Writes that change something are collected during the frame; endFrame() commits them to the SQLite file in one
// transaction, so once a frame has ended its writes survive a crash of the process. Writing the value a key
// already holds (same type, same value) costs nothing on disk.
//
// A key holds one value of one type, the type it was last written with. Reading it with another type returns
// the fallback of that read (the type's default unless given) and leaves the stored value alone; hasKey() is
// true whatever the type.
//
// When the file cannot be used the store says so in one error line and keeps working in memory only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/platform/prefs/PrefsTypes.h"

namespace engine {

class PreferenceFile;

class PreferenceStore {
public:
    // The file the store keeps inside its folder.
    static constexpr const char* kFileName = "prefs.sqlite3";

    // A store in memory only, until open() is called.
    PreferenceStore();
    // Commits the writes of the current frame.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Loads the store from `folder`/prefs.sqlite3, creating the folder and the file when missing; the values held
    // before are dropped (an open file is committed and closed first). Returns true when the store is backed by
    // the file. A corrupt file is renamed to prefs.sqlite3.corrupt-<time> and a fresh one started; any other
    // failure leaves the store in memory only. Either way one error line says what happened.
    bool open(const std::filesystem::path& folder);
    // Commits and closes the file; the values stay readable and writable in memory.
    void close();
    // True while writes reach a file.
    bool persistent() const { return file_ != nullptr; }
    // The database file, empty before open().
    const std::filesystem::path& filePath() const { return path_; }

    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    bool hasKey(std::string_view key) const;

    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    // Call once at the end of every frame: commits the frame's changed keys in one transaction. When the commit
    // fails the values stay in memory and are tried again next frame.
    void endFrame();

    // Rows written to the file since open(); tests use it to check that unchanged writes cost nothing.
    std::int64_t rowsWritten() const;

private:
    struct Entry {
        PreferenceValue value;
        bool pending = false;  // changed since the last commit
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
    using Item = Map::value_type;

    template <class T>
    const T* find(std::string_view key) const;
    void set(std::string_view key, PreferenceValue value);
    void clearPending();
    // Opens path_ and loads its rows into values_; null with `problem` filled when the file is unusable.
    std::unique_ptr<PreferenceFile> load(PreferenceFileError& problem);
    // Both log the one error line of a failed open and return whether the store ended up on a file.
    bool keepInMemory(const std::string& problem);
    bool replaceCorrupt(const std::string& reason);

    Map values_;
    // Items changed since the last commit. Map items never move and keys are never erased singly, so the
    // pointers stay valid until values_ is cleared (and pending_ with it).
    std::vector<Item*> pending_;
    std::unique_ptr<PreferenceFile> file_;
    std::filesystem::path path_;
    bool saveFailing_ = false;  // the last commit failed; logged once until one succeeds
};

}  // namespace engine
