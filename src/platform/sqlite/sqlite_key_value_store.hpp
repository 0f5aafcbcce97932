#pragma once
// The key-value store kept in an SQLite file (<dataDir>/progress.db). Values live in memory;
// save() writes every change since the last save in one transaction.
//
// Opening never fails the game: a file that is not a readable store (corrupt, truncated, some
// other file) is moved aside, never deleted, and a fresh store started with the error logged.
// Nothing a file brings runs (triggers, views): a file that holds more than the store's own
// table is moved aside too, and the values it held are carried over to the fresh file.
// When the file can be read but not written (folder not writable, disk full, the progress held
// by another copy of the game, which keeps <file>.lock locked while it runs) the saved values
// are still read, the store says once that it is read-only, and each later save tries to open
// the file for writing again; the changes meanwhile wait in memory. Once it can write, it reads
// the file again and brings this session's changes into what it holds then (the program's merge
// rule, see key_value_store.hpp), so that it never undoes what another copy saved meanwhile; a
// file that could not be read at all counts as one another copy wrote.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/store/key_value_store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace dravio::platform {

class SqliteKeyValueStore final : public MemoryKeyValueStore {
public:
    // `vfs`: the SQLite file layer to use (tests put faults there); null for the system's.
    explicit SqliteKeyValueStore(std::filesystem::path file, const char* vfs = nullptr);
    // Writes what is still unsaved (the game closing).
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    bool save() override;

    const std::filesystem::path& file() const { return file_; }
    // False when the store could not be opened for writing: it then holds what could be read.
    bool onDisk() const { return db_ != nullptr; }
    // The saved values were read but cannot be written now (see above).
    bool readOnly() const { return !db_; }
    // Another copy of the game held the progress when this one last tried to open it.
    bool heldByAnotherCopy() const { return heldElsewhere_; }
    // The saved progress exists but could not be read: the session started from defaults.
    bool unreadable() const { return unreadable_; }
    // The last save did not get through (its changes wait for the next).
    bool lastSaveFailed() const { return lastSaveFailed_; }
    // Where an unreadable file (or one holding what the game never makes, such as a trigger)
    // was moved at opening; empty when none was.
    const std::filesystem::path& movedAside() const { return movedAside_; }
    // How many of the moved file's values were carried over to the fresh one.
    size_t keptFromAside() const { return keptFromAside_; }

    // A read-only store tries to get its file for writing again at most this often.
    static constexpr double kReopenIntervalSeconds = 1.0;
    // The clock, in seconds, that spaces those tries: tests move it by hand rather than wait.
    // Returns the clock before; null stands for the steady clock.
    using Clock = std::function<double()>;
    static Clock setClock(Clock clock);

protected:
    void changed(const std::string& key, const StoredValue* now) override;
    void clearedAll() override;

private:
    using Values = StoredValues;
    // Foreign: a sound file that holds more than the store's table (triggers, views, ...).
    enum class OpenResult { Ok, Broken, Foreign, Unavailable };
    OpenResult tryOpen(std::string& why, bool loadValues);
    // A foreign file: moved aside, and what it held in the store's table is carried over to a
    // fresh file.
    OpenResult startAfreshWithWhatWasRead(std::string& why);
    void resetValues();
    void close();
    bool moveAside();
    bool takeLock();
    void releaseLock();
    // Reads the values of a file that cannot be opened for writing; false when nothing could be read.
    bool loadReadOnly(std::string& why);
    bool readRows(sqlite3* db, Values& out, std::string& why) const;
    bool loadRows(sqlite3* db, std::string& why);
    // A read-only store tries to get the file for writing again.
    bool reopenForWriting();
    // Just opened for writing after a time without: reads the file again and keeps this
    // session's changes on top of what it holds (see the merge rule), `salvaged` counting as
    // part of it. False when the file cannot be read.
    bool bringInWhatWasStored(const Values& salvaged);

    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    size_t keptFromAside_ = 0;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    // Changes since the last save: the new value, or none for a deleted key.
    std::map<std::string, std::optional<StoredValue>> pending_;
    bool pendingClear_ = false;
    bool lastSaveFailed_ = false;
    const char* vfs_ = nullptr;
    int lockFd_ = -1;
    bool heldElsewhere_ = false;
    double lastReopenTry_ = -1;  // the clock's seconds at the last attempt to reopen for writing
    // Not written by this session since it started: the file as it was read then (empty when it
    // could not be read), which this session's changes are measured from.
    Values base_;
    bool mergeOnReopen_ = false;
    bool unreadable_ = false;
    bool reloaded_ = false;  // values were brought in from the file; the game is told after the save
};

// The game's store in its data folder: <dataDir>/progress.db, always as a plain file path (a
// folder named like "file:saves" is a folder, never an SQLite URI).
std::unique_ptr<SqliteKeyValueStore> openProgressStore(const std::filesystem::path& dataDir);

}  // namespace dravio::platform
