#include "engine/platform/prefs/PreferenceFile.h"

#include <sqlite3.h>

#include <cstring>
#include <limits>

#include "engine/core/Log.h"

namespace engine {
namespace {

// ms. Another running instance of the game may hold the write lock for the length of its commit;
// waiting longer than this would freeze a frame.
constexpr int kBusyTimeout = 200;

const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";

const char* typeName(const PreferenceValue& value) {
    static const char* names[] = {"int", "float", "string"};
    return names[value.index()];
}

std::string columnText(sqlite3_stmt* statement, int column) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(statement, column))) : std::string();
}

// Whether the failure with SQLite's (primary) result `code` lies in the file itself, so that starting afresh
// beside it helps. Anything SQLite reports about a file it can reach and read counts, "unsupported file
// format" included; what comes from elsewhere does not: moving a file another running game holds would
// lose its saves, and a fresh file would fail the same way on a full or read-only disk.
bool fileAtFault(int code) {
    switch (code) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_FULL:
        case SQLITE_NOMEM:
        case SQLITE_IOERR:
        case SQLITE_NOLFS:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT:
        case SQLITE_PROTOCOL: return false;
        default: return true;
    }
}

// The text and value columns of one row as a value; false for a type this code does not know.
bool readValue(sqlite3_stmt* statement, const std::string& type, PreferenceValue& out) {
    if (type == "int") {
        out = std::int32_t(sqlite3_column_int(statement, 2));
    } else if (type == "float") {
        // SQLite stores a NaN as NULL.
        bool isNull = sqlite3_column_type(statement, 2) == SQLITE_NULL;
        out = isNull ? std::numeric_limits<float>::quiet_NaN() : float(sqlite3_column_double(statement, 2));
    } else if (type == "string") {
        out = columnText(statement, 2);
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<PreferenceFile> PreferenceFile::open(const std::filesystem::path& path, PreferenceFileError& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Even a failed open hands back a handle that carries the message and must be closed.
    std::unique_ptr<PreferenceFile> file(new PreferenceFile(db));
    file->path_ = path;
    if (rc != SQLITE_OK) {
        error = file->failure("cannot open the database");
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeout);
    return file->setUp(error) ? std::move(file) : nullptr;
}

PreferenceFile::~PreferenceFile() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(begin_);
    sqlite3_finalize(commit_);
    sqlite3_close(db_);
}

bool PreferenceFile::load(const std::function<void(std::string key, PreferenceValue value)>& onRow,
                          PreferenceFileError& error) {
    sqlite3_stmt* select = nullptr;
    if (!prepare("SELECT key, type, value FROM prefs", &select, error)) return false;
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key = columnText(select, 0);
        std::string type = columnText(select, 1);
        PreferenceValue value;
        if (!readValue(select, type, value)) {
            Log::warning("prefs: skipping key '" + key + "' of unknown type '" + type + "' in " + path_.string());
            continue;
        }
        onRow(std::move(key), std::move(value));
    }
    if (rc != SQLITE_DONE) error = failure("cannot read the preferences");
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
}

bool PreferenceFile::write(const std::vector<Row>& rows, std::string& reason) {
    bool ok = sqlite3_step(begin_) == SQLITE_DONE;
    for (std::size_t i = 0; ok && i < rows.size(); ++i) ok = writeRow(rows[i]);
    ok = ok && sqlite3_step(commit_) == SQLITE_DONE;
    if (!ok) {
        reason = sqlite3_errmsg(db_);
        // Undo a half-written frame; harmless when no transaction is open.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_reset(begin_);
    sqlite3_reset(commit_);
    return ok;
}

std::int64_t PreferenceFile::rowsWritten() const { return sqlite3_total_changes64(db_); }

bool PreferenceFile::setUp(PreferenceFileError& error) {
    // NORMAL in WAL mode: a commit survives a crash of the process; only a power cut may lose the last ones.
    return useWal(error) && exec("PRAGMA synchronous=NORMAL", error) && checkIntegrity(error) &&
           exec(kSchema, error) &&
           prepare("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", &upsert_, error) &&
           prepare("BEGIN IMMEDIATE", &begin_, error) && prepare("COMMIT", &commit_, error);
}

// Some file systems cannot share the WAL index; SQLite then keeps its rollback journal, which is as safe, only
// slower to commit.
bool PreferenceFile::useWal(PreferenceFileError& error) {
    sqlite3_stmt* pragma = nullptr;
    if (!prepare("PRAGMA journal_mode=WAL", &pragma, error)) return false;
    bool ok = sqlite3_step(pragma) == SQLITE_ROW;
    std::string mode = ok ? columnText(pragma, 0) : std::string();
    if (!ok) error = failure("cannot set up the database");
    sqlite3_finalize(pragma);
    if (ok && mode != "wal") {
        Log::warning("prefs: " + path_.string() + " keeps journal mode " + mode + " instead of wal");
    }
    return ok;
}

bool PreferenceFile::exec(const char* sql, PreferenceFileError& error) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = failure("cannot set up the database");
    return false;
}

bool PreferenceFile::prepare(const char* sql, sqlite3_stmt** statement, PreferenceFileError& error) {
    if (sqlite3_prepare_v2(db_, sql, -1, statement, nullptr) == SQLITE_OK) return true;
    error = failure("cannot read the database");
    return false;
}

bool PreferenceFile::checkIntegrity(PreferenceFileError& error) {
    // The full check rather than quick_check: it also finds keys out of order, which reads alone would not
    // notice but later writes would make worse. A preference file is small, so it takes well under a millisecond.
    sqlite3_stmt* check = nullptr;
    if (!prepare("PRAGMA integrity_check", &check, error)) return false;
    int rc = sqlite3_step(check);
    std::string verdict = rc == SQLITE_ROW ? columnText(check, 0) : std::string();
    if (rc != SQLITE_ROW) error = failure("cannot check the database");
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return false;
    if (verdict == "ok") return true;
    error = {true, "damaged database: " + verdict};
    return false;
}

bool PreferenceFile::writeRow(const Row& row) {
    const auto& [key, value] = row;
    sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 2, typeName(*value), -1, SQLITE_STATIC);
    if (auto i = std::get_if<std::int32_t>(value)) sqlite3_bind_int(upsert_, 3, *i);
    if (auto f = std::get_if<float>(value)) sqlite3_bind_double(upsert_, 3, *f);
    if (auto s = std::get_if<std::string>(value)) {
        sqlite3_bind_text(upsert_, 3, s->data(), int(s->size()), SQLITE_STATIC);
    }
    bool ok = sqlite3_step(upsert_) == SQLITE_DONE;
    sqlite3_reset(upsert_);
    return ok;
}

PreferenceFileError PreferenceFile::failure(std::string_view what) const {
    int code = sqlite3_errcode(db_) & 0xff;
    std::string reason = std::string(what) + ": " + sqlite3_errmsg(db_);
    int osError = db_ ? sqlite3_system_errno(db_) : 0;
    if (osError != 0) reason += std::string(" (") + std::strerror(osError) + ")";
    return {code != SQLITE_OK && fileAtFault(code), reason};
}

}  // namespace engine
