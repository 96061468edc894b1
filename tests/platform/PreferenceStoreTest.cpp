/*
 * Exercises the preference store against real SQLite files in temporary folders: typed reads and
 * writes, commits per frame, unusable folders, corrupt databases and failed saves. Typical tests
 * write through one store, end the frame or let the store go out of scope, then open a second
 * store on the same folder to see what reached the disk. Tables of cases hold values, obstacles or
 * kinds of damage, and a loop runs the same checks on each. The captured log is shared state
 * within a test, so loops that count log lines clear it first.
 */
#include "engine/platform/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cfloat>
#include <fstream>
#include <limits>
#include <set>

#include "engine/core/Log.h"
#include "tests/platform/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Picks the setter from the alternative the variant holds, so exactly one of the three branches
// runs and tables of mixed types can be written in a loop.
void write(PreferenceStore& store, const std::string& key, const PreferenceValue& value) {
    if (auto i = std::get_if<std::int32_t>(&value)) store.setInt(key, *i);
    if (auto f = std::get_if<float>(&value)) store.setFloat(key, *f);
    if (auto s = std::get_if<std::string>(&value)) store.setString(key, *s);
}

// Reads `key` with the type that `like` holds.
PreferenceValue read(const PreferenceStore& store, const std::string& key, const PreferenceValue& like) {
    if (std::holds_alternative<std::int32_t>(like)) return store.getInt(key);
    if (std::holds_alternative<float>(like)) return store.getFloat(key);
    return store.getString(key);
}

// Exact equality; floats by their bits so that NaN, -0 and denormals are checked exactly.
bool sameBits(const PreferenceValue& a, const PreferenceValue& b) {
    // Must come first: std::get<float>(b) below throws when b holds another type.
    if (a.index() != b.index()) return false;
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    // Plain == would call NaN unequal to itself and 0.0f equal to -0.0f; comparing bit patterns
    // gets both right.
    if (auto f = std::get_if<float>(&a)) return bits(*f) == bits(std::get<float>(b));
    return a == b;
}

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The temporary stream is closed at the end of the statement, so the
// bytes are there for whoever opens the file next.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<fs::path> asideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        // SQLite's side files share the database's name as a prefix; skipping them makes each
        // database moved aside count once.
        if (name.starts_with("prefs.sqlite3.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Gives each test its own folder and log capture, and silences the log's echo while the test runs.
// The echo is turned on again in the destructor, so a failed ASSERT cannot leave it off for later
// tests.
class PreferenceStoreTest : public ::testing::Test {
protected:
    PreferenceStoreTest() { Log::setEcho(false); }
    ~PreferenceStoreTest() override { Log::setEcho(true); }

    int errorLines() const {
        int n = 0;
        for (const LogLine& line : log.lines()) n += line.level == LogLevel::Error;
        return n;
    }

    TempFolder temp;
    LogCapture log;
};

TEST_F(PreferenceStoreTest, FreshStoreReadsEachTypesDefault) {
    PreferenceStore store;
    ASSERT_TRUE(store.open(temp.path()));
    EXPECT_EQ(store.getInt("SELECTED_TRAIN"), 0);
    EXPECT_EQ(store.getFloat("SOUND_VOLUME"), 0.0f);
    EXPECT_EQ(store.getString("CHOOSED_TIME"), "");
    // Asked after the getInt of the same key above: reading a missing key must not create it.
    EXPECT_FALSE(store.hasKey("SELECTED_TRAIN"));
    EXPECT_EQ(store.getInt("Coin", 2500), 2500);
    EXPECT_EQ(store.getFloat("MUSIC_VOLUME", 0.75f), 0.75f);
    EXPECT_EQ(store.getString("CHOOSED_TIME", "DAY"), "DAY");
    EXPECT_TRUE(log.lines().empty());
}

struct Stored {
    std::string key;
    PreferenceValue value;
};

// Covers the limits of each type, floats that == handles badly, and keys and text that would break
// SQL built by pasting strings. "inner nul" passes its length, 3, because the constructor without
// one would stop at the zero byte. The table is static, so the returned reference stays valid.
const std::vector<Stored>& roundTripCases() {
    static const std::vector<Stored> cases = {
        {"Coin", 2500},
        {"negative", -17},
        {"int max", std::numeric_limits<std::int32_t>::max()},
        {"int min", std::numeric_limits<std::int32_t>::min()},
        {"SOUND_VOLUME", 0.1f},
        {"minus zero", -0.0f},
        {"float max", FLT_MAX},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"infinity", -std::numeric_limits<float>::infinity()},
        {"not a number", std::numeric_limits<float>::quiet_NaN()},
        {"CHOOSED_TIME", std::string("NIGHT")},
        {"empty", std::string()},
        {"unicode", std::string("Dezora ve Ravedav \u2014 \u00fc")},
        {"inner nul", std::string("a\0b", 3)},
        {"it's'; DROP TABLE prefs; --", std::string("'); DELETE FROM prefs; --")},
    };
    return cases;
}

// `when` only labels failures, telling a wrong value held before the commit from one read back
// through another store.
void expectHoldsAll(const PreferenceStore& store, const char* when) {
    for (const Stored& c : roundTripCases()) {
        EXPECT_TRUE(store.hasKey(c.key)) << when << ": " << c.key;
        EXPECT_TRUE(sameBits(read(store, c.key, c.value), c.value)) << when << ": " << c.key;
    }
}

TEST_F(PreferenceStoreTest, ValuesOfEachTypeRoundTripExactly) {
    PreferenceStore store;
    ASSERT_TRUE(store.open(temp.path()));
    for (const Stored& c : roundTripCases()) write(store, c.key, c.value);
    expectHoldsAll(store, "before the frame ends");
    store.endFrame();

    // A second store on the same file sees what the frame committed, without the first one closing.
    PreferenceStore other;
    ASSERT_TRUE(other.open(temp.path()));
    expectHoldsAll(other, "committed");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferenceStoreTest, CloseSavesTheUnfinishedFrame) {
    {
        // No endFrame here: leaving the scope destroys the store, and that alone has to save both
        // values.
        PreferenceStore store;
        ASSERT_TRUE(store.open(temp.path()));
        store.setInt("Coin", 120);
        store.setString("CHOOSED_TIME", "AUTO");
    }
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.open(temp.path()));
    EXPECT_EQ(reopened.getInt("Coin"), 120);
    EXPECT_EQ(reopened.getString("CHOOSED_TIME"), "AUTO");
}

TEST_F(PreferenceStoreTest, KeysAreCaseSensitiveInOneNamespace) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.open(temp.path()));
        store.setInt("Coin", 1);
        store.setInt("coin", 2);
        // Keys are text, not numbers: "9" must not answer to "09", as it would if the key were
        // converted to an integer.
        store.setInt("9", 3);
        store.setInt("wdp_engine", 4);
    }
    PreferenceStore store;
    ASSERT_TRUE(store.open(temp.path()));
    EXPECT_EQ(store.getInt("Coin"), 1);
    EXPECT_EQ(store.getInt("coin"), 2);
    EXPECT_EQ(store.getInt("9"), 3);
    EXPECT_EQ(store.getInt("wdp_engine"), 4);
    EXPECT_FALSE(store.hasKey("COIN"));
    EXPECT_FALSE(store.hasKey("09"));
}

// A read with another type than the key holds gets that read's fallback and leaves the value as it was.
TEST_F(PreferenceStoreTest, ReadWithAnotherTypeGivesItsDefaultAndKeepsTheValue) {
    const PreferenceValue written[] = {std::int32_t(5), 2.5f, std::string("five")};
    const PreferenceValue defaults[] = {std::int32_t(0), 0.0f, std::string()};
    PreferenceStore store;
    ASSERT_TRUE(store.open(temp.path()));
    // Keys are named after the variant index, so the fixed names key0 and key1 further down depend
    // on the order of the alternatives in PreferenceValue.
    for (const PreferenceValue& value : written) write(store, "key" + std::to_string(value.index()), value);
    store.endFrame();
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.open(temp.path()));

    // The same checks run on the store that wrote the values and on one that loaded them from
    // disk.
    for (const PreferenceStore* s : {&store, &reopened}) {
        for (const PreferenceValue& value : written) {
            std::string key = "key" + std::to_string(value.index());
            EXPECT_TRUE(s->hasKey(key));
            for (const PreferenceValue& like : defaults) {
                // For example, the key holding 2.5f gives 2.5f when read as a float, but 0 as an
                // integer and an empty string as text.
                PreferenceValue expected = like.index() == value.index() ? value : like;
                EXPECT_TRUE(sameBits(read(*s, key, like), expected)) << key << " read as type " << like.index();
            }
        }
        EXPECT_EQ(s->getInt("key1", 9), 9);
        EXPECT_EQ(s->getString("key0", "fallback"), "fallback");
    }
}

TEST_F(PreferenceStoreTest, WritingAnotherTypeReplacesTheValue) {
    PreferenceStore store;
    ASSERT_TRUE(store.open(temp.path()));
    store.setInt("SOUND_VOLUME", 1);
    // Same key and same frame as the integer above: one key holds one value, so the later type
    // wins and the integer read falls back to 0.
    store.setFloat("SOUND_VOLUME", 0.5f);
    store.endFrame();
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.open(temp.path()));
    EXPECT_EQ(reopened.getFloat("SOUND_VOLUME"), 0.5f);
    EXPECT_EQ(reopened.getInt("SOUND_VOLUME"), 0);
}

TEST_F(PreferenceStoreTest, WritingTheHeldValueCausesNoDiskWrite) {
    PreferenceStore store;
    ASSERT_TRUE(store.open(temp.path()));
    auto writeSettings = [&] {
        store.setInt("Coin", 2500);
        store.setFloat("SOUND_VOLUME", 1.0f);
        // NaN is the hard case: a store comparing with == would see a change in every frame and
        // write the row again.
        store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.setString("CHOOSED_TIME", "DAY");
    };
    writeSettings();
    store.endFrame();
    ASSERT_EQ(store.rowsWritten(), 4);
    // SQLite names its write-ahead log after the database with "-wal" added. Its size is evidence
    // from outside the store that nothing was written, beside the store's own row count.
    fs::path wal = store.filePath().string() + "-wal";
    auto walSize = fs::file_size(wal);

    for (int frame = 0; frame < 3; ++frame) {
        writeSettings();
        store.endFrame();
    }
    EXPECT_EQ(store.rowsWritten(), 4);
    EXPECT_EQ(fs::file_size(wal), walSize);

    // Each of these is a change, and each reaches the disk as one row.
    const Stored changes[] = {
        {"Coin", 2499},
        {"SOUND_VOLUME", std::int32_t(1)},  // same number, other type
        {"absent", std::int32_t(0)},        // the default, but the key becomes present
        {"SOUND_VOLUME", std::int32_t(2)},
        {"CHOOSED_TIME", std::string("NIGHT")},
    };
    // Starts at 4. The five changes bring it to 9, and the hundred writes of "Coin" after them add
    // a single row for 10.
    std::int64_t rows = store.rowsWritten();
    for (const Stored& change : changes) {
        write(store, change.key, change.value);
        store.endFrame();
        // The increment is in the expectation; the macro evaluates its argument once, so each
        // change raises the expected count by one.
        EXPECT_EQ(store.rowsWritten(), ++rows) << change.key;
    }
    // Many writes of one key within a frame make one row.
    for (int coin = 0; coin < 100; ++coin) store.setInt("Coin", coin);
    store.endFrame();
    EXPECT_EQ(store.rowsWritten(), rows + 1);
}

// 0.0f == -0.0f is true, so the second write would be dropped by a store that compared floats by
// value. Two rows show that the sign counts.
TEST_F(PreferenceStoreTest, FloatSignOfZeroIsAChange) {
    PreferenceStore store;
    ASSERT_TRUE(store.open(temp.path()));
    store.setFloat("zero", 0.0f);
    store.endFrame();
    store.setFloat("zero", -0.0f);
    store.endFrame();
    EXPECT_EQ(store.rowsWritten(), 2);
}

TEST_F(PreferenceStoreTest, MissingFoldersAreCreated) {
    // None of the three nested folders exists yet.
    fs::path folder = temp.path() / "share" / "railcab" / "data";
    PreferenceStore store;
    ASSERT_TRUE(store.open(folder));
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.filePath(), folder / "prefs.sqlite3");
    EXPECT_TRUE(fs::is_regular_file(folder / "prefs.sqlite3"));
    EXPECT_TRUE(log.lines().empty());
}

// These stand for a folder the game may not write to. Permission bits would not do: the tests run as root in
// CI, and root writes anywhere.
struct Unusable {
    const char* what;
    void (*prepare)(const fs::path& temp);
    const char* folder;  // relative to the temporary folder
};

// In the first case the folder cannot be created because a parent is a regular file; in the second
// the folder is fine but SQLite cannot open a directory as its database.
const Unusable unusableCases[] = {
    {"folder below a regular file", [](const fs::path& t) { writeFile(t / "file", "x"); }, "file/railcab"},
    {"database path is a folder", [](const fs::path& t) { fs::create_directory(t / "prefs.sqlite3"); }, "."},
};

TEST_F(PreferenceStoreTest, UnusableFolderLeavesAStoreInMemoryWithOneErrorLine) {
    for (const Unusable& c : unusableCases) {
        SCOPED_TRACE(c.what);
        TempFolder scratch;
        c.prepare(scratch.path());
        // The capture spans all cases, so without this the second case would also count the first
        // one's line.
        log.clear();
        PreferenceStore store;
        EXPECT_FALSE(store.open(scratch.path() / c.folder));
        EXPECT_FALSE(store.persistent());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(errorLines(), 1);
        EXPECT_TRUE(log.contains(store.filePath().string()));
        EXPECT_TRUE(log.contains("keeping preferences in memory"));

        // After the failed open, writes and frame ends must work in memory and add no further log
        // lines.
        store.setInt("Coin", 42);
        store.endFrame();
        EXPECT_EQ(store.getInt("Coin"), 42);
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

// Fills a database with enough rows to span many pages, closes it and returns its path.
fs::path databaseWithManyRows(const fs::path& folder) {
    PreferenceStore store;
    // EXPECT rather than ASSERT, since ASSERT needs a function returning void.
    EXPECT_TRUE(store.open(folder));
    // 400 values of 100 characters make about 40,000 bytes, well over the four 4096-byte pages
    // that the page damage below asks for. The store is destroyed on return, so callers can alter
    // the file with no connection open.
    for (int i = 0; i < 400; ++i) store.setString("key" + std::to_string(i), std::string(100, char('a' + i % 26)));
    return store.filePath();
}

struct Corruption {
    const char* what;
    // Returns void so that the lambdas can use ASSERT. A failed ASSERT leaves only the lambda; the
    // calling test goes on.
    void (*damage)(const fs::path& database);
};

const Corruption corruptionCases[] = {
    {"not a database", [](const fs::path& db) { writeFile(db, std::string(8192, 'x')); }},
    {"damaged page",
     [](const fs::path& db) {
         std::string bytes = readFile(db);
         ASSERT_GT(bytes.size(), 4u * 4096);
         // Overwrites bytes 8200 to 12287: the third 4096-byte page except its first eight bytes.
         // The file header and the first two pages stay intact, so the damage lies deeper than the
         // start of the file.
         std::fill(bytes.begin() + 2 * 4096 + 8, bytes.begin() + 3 * 4096, '\xA5');
         writeFile(db, bytes);
     }},
    // A true header, garbage from its schema fields on: SQLite calls it an "unsupported file format".
    {"valid header, garbage after it",
     [](const fs::path& db) {
         std::string bytes = readFile(db);
         std::fill(bytes.begin() + 40, bytes.end(), '\xA5');
         writeFile(db, bytes);
     }},
    // Every row still reads back, but lookups by key would miss it and a later write would add a second one.
    {"keys out of order",
     [](const fs::path& db) {
         std::string bytes = readFile(db);
         auto at = bytes.find("key120");
         ASSERT_NE(at, std::string::npos);
         // Both names have six characters, so no offset in the page shifts and only the sort order
         // is broken: "zzz120" now sits among neighbours starting with "key".
         bytes.replace(at, 6, "zzz120");
         writeFile(db, bytes);
     }},
};

TEST_F(PreferenceStoreTest, CorruptFileIsMovedAsideAndAFreshOneStarted) {
    for (const Corruption& c : corruptionCases) {
        SCOPED_TRACE(c.what);
        TempFolder scratch;
        fs::path database = databaseWithManyRows(scratch.path());
        c.damage(database);
        // Taken before the store opens the file, to prove below that the copy moved aside is byte
        // for byte the damaged one.
        std::string damaged = readFile(database);
        log.clear();

        PreferenceStore store;
        EXPECT_TRUE(store.open(scratch.path()));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(errorLines(), 1);
        EXPECT_TRUE(log.contains(database.string() + " is corrupt"));
        auto aside = asideFiles(scratch.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(log.contains(aside[0].string()));
        EXPECT_EQ(readFile(aside[0]), damaged);

        // The new database starts empty; rows from the damaged file are not carried over.
        EXPECT_FALSE(store.hasKey("key1"));
        store.setInt("Coin", 5);
        store.close();
        PreferenceStore reopened;
        EXPECT_TRUE(reopened.open(scratch.path()));
        EXPECT_EQ(reopened.getInt("Coin"), 5);
        // Still the one line from the first open: the replacement file opened without a complaint.
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST_F(PreferenceStoreTest, CorruptFilesMovedAsideNeverReplaceEachOther) {
    fs::path database = temp.path() / "prefs.sqlite3";
    // Each round puts a new broken file where the previous round's fresh database was. If a later
    // move reused an earlier name, the set below would hold fewer than three contents.
    for (char fill : {'x', 'y', 'z'}) {
        writeFile(database, std::string(4096, fill));
        PreferenceStore store;
        EXPECT_TRUE(store.open(temp.path()));
    }
    std::set<std::string> kept;
    for (const fs::path& aside : asideFiles(temp.path())) kept.insert(readFile(aside));
    EXPECT_EQ(kept, (std::set<std::string>{std::string(4096, 'x'), std::string(4096, 'y'), std::string(4096, 'z')}));
}

// A commit that fails keeps the changes in memory, says so once, and succeeds in a later frame.
TEST_F(PreferenceStoreTest, FailedSaveIsRetriedInLaterFrames) {
    PreferenceStore store;
    ASSERT_TRUE(store.open(temp.path()));
    store.setInt("Coin", 1);
    store.endFrame();

    // Another connection takes the table away, so this store's writes fail.
    sqlite3* other = nullptr;
    // A raw connection gets past the store, which therefore cannot know that its table is gone
    // until it next tries to write.
    ASSERT_EQ(sqlite3_open(store.filePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "DROP TABLE prefs", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    store.setInt("Coin", 2);
    // Several frames end while the table is missing, yet one error line is expected, not one per
    // frame.
    for (int frame = 0; frame < 3; ++frame) store.endFrame();
    EXPECT_EQ(errorLines(), 1);
    EXPECT_TRUE(log.contains("cannot save to " + store.filePath().string()));
    EXPECT_EQ(store.getInt("Coin"), 2);

    // Opening the file again puts the table back; the pending change then gets through.
    PreferenceStore repair;
    ASSERT_TRUE(repair.open(temp.path()));
    // No setter is called after the repair, so the 2 that reaches the disk can only be the change
    // kept from the failed frames. The old row with 1 went with the dropped table.
    store.endFrame();
    EXPECT_TRUE(log.contains("works again"));
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.open(temp.path()));
    EXPECT_EQ(reopened.getInt("Coin"), 2);
    // The message about recovery must not be logged as an error.
    EXPECT_EQ(errorLines(), 1);
}

}  // namespace
}  // namespace engine
