#pragma once
// The SQLite file behind a PreferenceStore: one table of (key, type, value) rows in WAL journal mode.
// It knows nothing of frames or of the in-memory map; the store decides what to write and when.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/prefs/PrefsTypes.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceFile {
public:
    using Row = std::pair<std::string_view, const PreferenceValue*>;

    // Opens (creating if needed) the database at `path`, checks it and prepares the statements.
    // Returns null and fills `error` when the file cannot be used.
    static std::unique_ptr<PreferenceFile> open(const std::filesystem::path& path, PreferenceFileError& error);
    ~PreferenceFile();
    PreferenceFile(const PreferenceFile&) = delete;
    PreferenceFile& operator=(const PreferenceFile&) = delete;

    // Calls `onRow` for every stored value. Rows of an unknown type are skipped with a warning.
    bool load(const std::function<void(std::string key, PreferenceValue value)>& onRow, PreferenceFileError& error);
    // Writes all rows in one transaction; on failure nothing is written and `reason` says why.
    bool write(const std::vector<Row>& rows, std::string& reason);
    // Rows inserted or replaced since open; tests use it to see whether a frame touched the disk.
    std::int64_t rowsWritten() const;

private:
    explicit PreferenceFile(sqlite3* db) : db_(db) {}
    bool setUp(PreferenceFileError& error);
    bool useWal(PreferenceFileError& error);
    bool exec(const char* sql, PreferenceFileError& error);
    bool prepare(const char* sql, sqlite3_stmt** statement, PreferenceFileError& error);
    bool checkIntegrity(PreferenceFileError& error);
    bool writeRow(const Row& row);
    PreferenceFileError failure(std::string_view what) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    std::filesystem::path path_;
};

}  // namespace engine
