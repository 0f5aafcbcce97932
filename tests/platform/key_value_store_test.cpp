/*
 * Checks the key-value store from typed reads and writes up to files that are damaged or carry
 * foreign objects. Tests for the shared behaviour run on a memory and an SQLite backend, the
 * others on a progress.db in a temporary folder. Most of those follow one path: prepare or damage
 * the file, open a store on it, save, then open a second store to see what really reached the
 * disk. Inner scopes close one store before the next opens, because closing writes too. The last
 * test covers the global accessor and puts back the store it found.
 */
#include "platform/store/key_value_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <fstream>
#include <functional>
#include <memory>

#include "log_capture.hpp"
#include "platform/sqlite/sqlite_key_value_store.hpp"
#include "temp_dir.hpp"

namespace dravio::platform {
namespace {

using dravio::testing::LogCapture;
using dravio::testing::TempDir;

// Both backends must behave the same to the game.
struct Backend {
    const char* name;
    // Opens a store in the test's own folder. The memory backend ignores the folder.
    std::function<std::unique_ptr<KeyValueStore>(const TempDir&)> open;
};
// gtest finds this by the argument's namespace and uses it to print the parameter, which otherwise
// shows up as raw bytes.
void PrintTo(const Backend& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class EveryBackend : public ::testing::TestWithParam<Backend> {
protected:
    TempDir dir;
};

TEST_P(EveryBackend, TypedValuesWithDefaults) {
    auto s = GetParam().open(dir);
    EXPECT_FALSE(s->hasKey("a"));
    EXPECT_EQ(s->getString("a", "dflt"), "dflt");
    EXPECT_EQ(s->getInt("a", 7), 7);
    EXPECT_EQ(s->getFloat("a", 1.5f), 1.5f);
    // Reading with a default must not store the default, so nothing is waiting to be saved yet.
    EXPECT_FALSE(s->hasUnsavedChanges());

    s->setString("name", "TOUCH");
    s->setInt("coins", -42);
    s->setFloat("volume", 0.75f);
    EXPECT_TRUE(s->hasUnsavedChanges());
    EXPECT_EQ(s->getString("name"), "TOUCH");
    EXPECT_EQ(s->getInt("coins"), -42);
    EXPECT_EQ(s->getFloat("volume"), 0.75f);
    // A value read as another type gives the default, as the platform store does.
    EXPECT_EQ(s->getInt("name", 3), 3);
    EXPECT_EQ(s->getString("coins", "x"), "x");
    // There is no conversion even between numbers: coins holds -42, yet reading it as a float
    // gives the default 2.
    EXPECT_EQ(s->getFloat("coins", 2.f), 2.f);

    s->setInt("name", 5);  // a key changes its type when written with another
    EXPECT_EQ(s->getInt("name"), 5);
    EXPECT_EQ(s->getString("name", "gone"), "gone");

    s->deleteKey("coins");
    EXPECT_FALSE(s->hasKey("coins"));
    EXPECT_TRUE(s->save());
    EXPECT_FALSE(s->hasUnsavedChanges());
    // Clearing after a save is itself a change that needs saving, although no value is left.
    s->deleteAll();
    EXPECT_FALSE(s->hasKey("name"));
    EXPECT_FALSE(s->hasKey("volume"));
    EXPECT_TRUE(s->hasUnsavedChanges());
}

INSTANTIATE_TEST_SUITE_P(
    Stores, EveryBackend,
    ::testing::Values(Backend{"memory", [](const TempDir&) { return std::make_unique<MemoryKeyValueStore>(); }},
                      Backend{"sqlite",
                              [](const TempDir& d) -> std::unique_ptr<KeyValueStore> {
                                  return openProgressStore(d.path());
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

class SqliteStore : public ::testing::Test {
protected:
    TempDir dir;
    // The name openProgressStore uses inside its folder. Tests that plant or damage a file here
    // count on the two being the same.
    std::filesystem::path file() const { return dir.path() / "progress.db"; }
};

TEST_F(SqliteStore, SavedValuesReadBackAfterReopening) {
    // Pasted into a statement, this text would end the quoted literal and drop the table. It is
    // used as key and value at once, and both must come back as plain data.
    const std::string hostile = "x'); DROP TABLE kv; --";
    {
        auto s = openProgressStore(dir.path());
        ASSERT_TRUE(s->onDisk());
        s->setString(hostile, hostile);
        s->setString("empty", "");
        // The length is given because a string built from the bare literal would stop at the zero
        // byte. All three bytes must survive.
        s->setString("zero\0byte", std::string("a\0b", 3));
        s->setInt("min", INT_MIN);
        s->setInt("max", INT_MAX);
        // One third has no exact binary form, so the exact comparison below fails if the store
        // rounds the float on its way to the disk.
        s->setFloat("third", 1.f / 3.f);
        s->setString("gone", "soon");
        ASSERT_TRUE(s->save());
        // The second save works on rows that are already on disk: one has to be removed and one
        // overwritten, from INT_MAX to 12.
        s->deleteKey("gone");
        s->setInt("max", 12);
        ASSERT_TRUE(s->save());
    }
    auto s = openProgressStore(dir.path());
    EXPECT_EQ(s->getString(hostile), hostile);
    EXPECT_TRUE(s->hasKey("empty"));
    // An empty string is a stored value and must not be taken for a missing key.
    EXPECT_EQ(s->getString("empty", "dflt"), "");
    EXPECT_EQ(s->getString("zero\0byte"), std::string("a\0b", 3));
    EXPECT_EQ(s->getInt("min"), INT_MIN);
    EXPECT_EQ(s->getInt("max"), 12);
    EXPECT_EQ(s->getFloat("third"), 1.f / 3.f);
    EXPECT_FALSE(s->hasKey("gone"));
    // Loading the values does not count as changing them.
    EXPECT_FALSE(s->hasUnsavedChanges());
}

TEST_F(SqliteStore, DeleteAllReachesTheDiskAndLaterValuesSurviveIt) {
    {
        auto s = openProgressStore(dir.path());
        s->setInt("a", 1);
        s->setInt("b", 2);
        ASSERT_TRUE(s->save());
        // The clearing and the new value go into the same save. The rows of a and b have to leave
        // the disk, but the clearing must not take c, which was set after it.
        s->deleteAll();
        s->setInt("c", 3);
        ASSERT_TRUE(s->save());
    }
    auto s = openProgressStore(dir.path());
    EXPECT_FALSE(s->hasKey("a"));
    EXPECT_FALSE(s->hasKey("b"));
    EXPECT_EQ(s->getInt("c"), 3);
}

TEST_F(SqliteStore, ClosingWritesWhatIsUnsaved) {
    // The store is a temporary that is destroyed at the end of this statement. No save() is
    // called, so the value can reach the disk only through the closing.
    openProgressStore(dir.path())->setInt("coins", 900);
    EXPECT_EQ(openProgressStore(dir.path())->getInt("coins"), 900);
}

// Files that are not a readable store: each must be moved aside untouched, with the error
// naming both places, and the game must start from defaults on a working fresh store.
struct BrokenFile {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
};
void PrintTo(const BrokenFile& c, std::ostream* os) { *os << '"' << c.name << '"'; }

// Fills the file with 200000 bytes of values, about 49 pages of 4096, so that cutting or
// overwriting it hits real data. Values repeat every 26 keys: key27 holds a hundred times the
// letter b. The store is closed on return, before the caller damages the file.
void writeManyValues(const std::filesystem::path& file) {
    SqliteKeyValueStore s(file);
    for (int i = 0; i < 2000; ++i) s.setString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
    // A fatal check in a helper leaves the helper but not the test that called it, and it needs a
    // function returning void.
    ASSERT_TRUE(s.save());
}

class BrokenStoreFile : public SqliteStore, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenStoreFile, IsMovedAsideAndTheGameStartsWithDefaults) {
    GetParam().make(file());
    // The bytes are read before a store touches the file, to be compared with the copy that was
    // moved aside.
    std::string original;
    {
        std::ifstream in(file(), std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(original.empty());

    LogCapture log;
    {
        auto s = openProgressStore(dir.path());
        ASSERT_TRUE(s->onDisk());
        // The first and the last key written. Even where part of the file is still readable, as in
        // the truncated case, nothing is taken from it.
        EXPECT_FALSE(s->hasKey("key0"));
        EXPECT_FALSE(s->hasKey("key1999"));
        EXPECT_TRUE(s->values().empty());

        ASSERT_FALSE(s->movedAside().empty());
        std::ifstream in(s->movedAside(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), original);

        // The first error must name the original path and the new one, so that a reader of the log
        // can find the old file.
        auto errors = log.errors();
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find(file().string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(s->movedAside().string()), std::string::npos) << errors[0];

        s->setInt("coins", 77);
        ASSERT_TRUE(s->save());
    }
    // The fresh file must pass as a good store on the next start. If it did not, the game would
    // lose its progress at every launch.
    auto again = openProgressStore(dir.path());
    EXPECT_EQ(again->getInt("coins"), 77);
    EXPECT_TRUE(again->movedAside().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenStoreFile,
    ::testing::Values(BrokenFile{"NotADatabase",
                                 [](const std::filesystem::path& f) {
                                     std::ofstream(f) << "this is the garage list, not a saved game\n";
                                 }},
                      BrokenFile{"Truncated",
                                 [](const std::filesystem::path& f) {
                                     writeManyValues(f);
                                     std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
                                 }},
                      BrokenFile{"HeaderOnly",
                                 [](const std::filesystem::path& f) {
                                     writeManyValues(f);
                                     // Shorter than SQLite's 100-byte header, although it begins
                                     // like a real database.
                                     std::filesystem::resize_file(f, 60);
                                 }},
                      BrokenFile{"PagesOverwritten",
                                 [](const std::filesystem::path& f) {
                                     writeManyValues(f);
                                     // Opening for both reading and writing keeps the contents. An
                                     // output stream alone would empty the file first.
                                     std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
                                     // Overwrites bytes 12288 to 28671, the fourth to seventh page
                                     // at 4096 bytes a page. The header and the first pages stay
                                     // good, so the damage shows only when those later pages are
                                     // read.
                                     io.seekp(4096 * 3);
                                     const std::string junk(4096 * 4, '\x5a');
                                     io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// A planted progress.db that brings its own objects: none of them may run (a trigger that never
// ends would freeze the first save, one that aborts would fail every save). The file is moved
// aside untouched, and the values it holds in the store's table are carried over to a fresh file.
struct PlantedObject {
    const char* name;
    const char* sql;
};
void PrintTo(const PlantedObject& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class PlantedSchema : public SqliteStore, public ::testing::WithParamInterface<PlantedObject> {};

TEST_P(PlantedSchema, NothingInItRunsAndItsValuesAreKept) {
    {
        // A real store is made first, so that kv exists for the foreign objects to attach to and
        // there are two values to carry over.
        SqliteKeyValueStore s(file());
        s.setInt("cash", 17500);
        s.setString("car", "muscle");
        ASSERT_TRUE(s.save());
    }
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        // Added through a plain SQLite connection, as another program would do it. Creating a
        // trigger does not run it, so even the endless one returns here.
        ASSERT_EQ(sqlite3_exec(db, GetParam().sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_close(db);
    }
    LogCapture log;
    {
        SqliteKeyValueStore s(file());
        ASSERT_TRUE(s.onDisk());
        EXPECT_EQ(s.getInt("cash"), 17500);
        EXPECT_EQ(s.getString("car"), "muscle");
        // Every round changes the value and saves it, so a trigger that had come along would fire.
        // The last round leaves 17502, which the reopened store must show.
        for (int i = 0; i < 3; ++i) {
            s.setInt("cash", 17500 + i);
            ASSERT_TRUE(s.save()) << "save " << i;
        }
        ASSERT_FALSE(s.movedAside().empty());
        EXPECT_TRUE(std::filesystem::exists(s.movedAside()));
        // The two are cash and car, read out of the file that was moved aside.
        EXPECT_EQ(s.keptFromAside(), 2u);
        ASSERT_FALSE(log.errors().empty());
        EXPECT_NE(log.errors()[0].find(s.movedAside().string()), std::string::npos) << log.errors()[0];
    }
    SqliteKeyValueStore again(file());
    EXPECT_TRUE(again.movedAside().empty()) << "the fresh file is a plain store";
    EXPECT_EQ(again.getInt("cash"), 17502);
    EXPECT_EQ(again.getString("car"), "muscle");
}

// The first three objects would act during a write: one makes it fail, one never ends, one empties
// the table. The view, the extra table and the index do nothing on a save by themselves, but they
// are not the store's own and lead to the same result.
INSTANTIATE_TEST_SUITE_P(
    Objects, PlantedSchema,
    ::testing::Values(
        PlantedObject{"AbortingTrigger",
                      "CREATE TRIGGER no_save BEFORE INSERT ON kv BEGIN SELECT RAISE(ABORT, 'no saving'); END"},
        PlantedObject{"EndlessTrigger",
                      "CREATE TRIGGER forever AFTER INSERT ON kv BEGIN SELECT count(*) FROM (WITH RECURSIVE "
                      "c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c); END"},
        PlantedObject{"TriggerOnDelete", "CREATE TRIGGER wipe AFTER DELETE ON kv BEGIN DELETE FROM kv; END"},
        PlantedObject{"View", "CREATE VIEW everything AS SELECT * FROM kv, kv, kv, kv"},
        PlantedObject{"OtherTable", "CREATE TABLE extra (x); INSERT INTO extra VALUES (1)"},
        PlantedObject{"IndexOnValues", "CREATE INDEX by_value ON kv (value)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreAccessor, FallsBackToMemoryWithAWarning) {
    // Takes the installed store out and keeps it, so the last line of the test can put it back for
    // the tests that follow.
    auto previous = setStore(nullptr);
    {
        LogCapture log;
        store().setInt("x", 1);
        EXPECT_EQ(store().getInt("x"), 1);
        bool warned = false;
        // Looks for a line that starts with "warning " and mentions memory. rfind from position 0
        // matches at the start alone.
        for (auto& l : log.lines()) warned |= l.rfind("warning ", 0) == 0 && l.find("memory") != std::string::npos;
        EXPECT_TRUE(warned);
    }
    auto mine = std::make_unique<MemoryKeyValueStore>();
    // The raw pointer is kept because the ownership moves to the accessor in the next line.
    auto* raw = mine.get();
    setStore(std::move(mine));
    EXPECT_EQ(&store(), raw);
    // What was written to the fallback is not carried over to a store installed later.
    EXPECT_FALSE(store().hasKey("x"));
    setStore(std::move(previous));
}

}  // namespace
}  // namespace dravio::platform
