#pragma once
// The key-value store kept in an SQLite file (<dataDir>/progress.db). Values live in memory;
// save() writes every change since the last save in one transaction.
//
// Opening never fails the game: a file that is not a readable store (corrupt, truncated, some
// other file) is moved aside, never deleted, and a fresh store started with the error logged;
// when the disk cannot be used at all (folder not writable, file held by another copy of the
// game) the store keeps values in memory for this session and says so in the log.
#include <filesystem>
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
    explicit SqliteKeyValueStore(std::filesystem::path file);
    // Writes what is still unsaved (the game closing).
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    bool save() override;

    const std::filesystem::path& file() const { return file_; }
    // False when the store could not be opened and works in memory only.
    bool onDisk() const { return db_ != nullptr; }
    // Where an unreadable file was moved at opening; empty when none was.
    const std::filesystem::path& movedAside() const { return movedAside_; }

protected:
    void changed(const std::string& key, const StoredValue* now) override;
    void clearedAll() override;

private:
    enum class OpenResult { Ok, Broken, Unavailable };
    OpenResult tryOpen(std::string& why);
    void close();
    bool moveAside();

    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    // Changes since the last save: the new value, or none for a deleted key.
    std::map<std::string, std::optional<StoredValue>> pending_;
    bool pendingClear_ = false;
    bool lastSaveFailed_ = false;
};

// The game's store in its data folder: <dataDir>/progress.db.
std::unique_ptr<SqliteKeyValueStore> openProgressStore(const std::filesystem::path& dataDir);

}  // namespace dravio::platform
