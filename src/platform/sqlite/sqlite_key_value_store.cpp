#include "platform/sqlite/sqlite_key_value_store.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/files/file_io.hpp"
#include "engine/files/persist.hpp"
#include "platform/sqlite/sqlite_files.hpp"

namespace dravio::platform {

namespace {

// Value type tags in the `type` column.
constexpr int kTypeString = 0;
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;

// How long an opening or a save waits for a lock held by another connection, milliseconds.
constexpr int kBusyTimeoutMs = 3000;
// The most of a file read into memory when it cannot be opened as a database in place, bytes:
// far beyond any saved progress, far below what would exhaust the memory.
constexpr size_t kMaxReadOnlyBytes = 64u << 20;

// The one table the store makes, as SQLite keeps its definition.
constexpr const char* kTableSql =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

// The first object of the file's schema that is not the store's table as the store makes it
// (a trigger, a view, an index, another table, a kv of another shape), described; empty when
// there is none or the schema cannot be read (the opening's own checks then tell).
std::string unknownSchemaObject(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema", -1, &st, nullptr) != SQLITE_OK) return "";
    std::string odd;
    while (odd.empty() && sqlite3_step(st) == SQLITE_ROW) {
        auto text = [&](int col) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
            return std::string(t ? t : "");
        };
        const std::string type = text(0), name = text(1), sql = text(2);
        if (type == "table" && name == "kv" && sql == kTableSql) continue;
        odd = (type == "table" && name == "kv" ? std::string("a table kv of another shape")
                                               : "a " + type + " '" + name.substr(0, 40) + "'");
    }
    sqlite3_finalize(st);
    return odd;
}

SqliteKeyValueStore::Clock g_clock;  // empty: the steady clock

double clockSeconds() {
    if (g_clock) return g_clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path file, const char* vfs)
    : file_(std::move(file)), vfs_(vfs) {
    std::error_code ec;
    // An absolute path is always a plain file name to SQLite: a relative data folder named
    // "file:..." would otherwise be taken as a URI where URIs are switched on.
    if (auto abs = std::filesystem::absolute(file_, ec); !ec) file_ = abs;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);

    std::string why;
    OpenResult r = OpenResult::Unavailable;
    if (!takeLock()) {
        heldElsewhere_ = true;
        why = "another copy of the game holds it";
    } else {
        r = tryOpen(why, true);
        if (r == OpenResult::Foreign) r = startAfreshWithWhatWasRead(why);
        if (r == OpenResult::Broken) {
            close();
            if (moveAside()) {
                log::error(
                    "the saved progress in {} cannot be read ({}); moved it to {} and starting with default "
                    "settings and progress",
                    file_.string(), why, movedAside_.string());
                r = tryOpen(why, true);
                if (r != OpenResult::Ok) r = OpenResult::Unavailable;
            } else {
                r = OpenResult::Unavailable;
            }
        }
    }
    if (r != OpenResult::Ok) {
        close();
        // Values read so far may be partial: read the file again, read-only.
        resetValues();
        std::string readWhy;
        if (heldElsewhere_) {
            loadReadOnly(readWhy);
            log::error(
                "another copy of the game holds the saved progress in {}; this copy reads it and saves its "
                "changes only once that copy has closed",
                file_.string());
        } else if (loadReadOnly(readWhy)) {
            log::error(
                "cannot write the saved progress {} ({}); it is read-only for now: the saved progress is "
                "used, and changes are kept and saved once the file can be written again",
                file_.string(), why);
        } else {
            resetValues();
            unreadable_ = true;
            log::error(
                "cannot read the saved progress {} ({}; reading it: {}); this session starts from defaults, "
                "and what it earns is added to the saved progress once the file can be read",
                file_.string(), why, readWhy);
        }
        // Until this session can write, someone else may: what it read is what its changes are
        // measured from when it brings them in.
        base_ = values();
        mergeOnReopen_ = true;
    }
}

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::startAfreshWithWhatWasRead(std::string& why) {
    const Values kept = values();
    close();
    if (!moveAside()) return OpenResult::Unavailable;  // read-only from here on; nothing in it runs
    log::error(
        "the saved progress in {} is not a plain store ({}); moved it to {} and carrying its {} values over "
        "to a fresh file",
        file_.string(), why, movedAside_.string(), kept.size());
    std::string freshWhy;
    const OpenResult r = tryOpen(freshWhy, true);
    if (r != OpenResult::Ok) {
        why = freshWhy;
        return OpenResult::Unavailable;
    }
    // The values come in as changes, so that the fresh file gets them at once.
    for (const auto& [k, v] : kept) put(k, v);
    keptFromAside_ = kept.size();
    save();
    return OpenResult::Ok;
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    if (!db_ && hasUnsavedChanges()) lastReopenTry_ = -1;  // one last try for what is unsaved
    if (hasUnsavedChanges()) save();
    close();
    releaseLock();
}

void SqliteKeyValueStore::resetValues() {
    MemoryKeyValueStore::deleteAll();
    pending_.clear();
    pendingClear_ = false;
    markSaved();
}

bool SqliteKeyValueStore::takeLock() {
    if (lockFd_ >= 0) return true;
    const std::string lockPath = file_.string() + ".lock";
    // Never blocking on a FIFO, never through a link.
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return true;  // no lock file in a folder that cannot be written: the opening tells
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        return err != EWOULDBLOCK;
    }
    lockFd_ = fd;
    return true;
}

void SqliteKeyValueStore::releaseLock() {
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
}

bool SqliteKeyValueStore::readRows(sqlite3* db, Values& out, std::string& why) const {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return false;
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const std::string key = k ? k : "";
        switch (sqlite3_column_int(st, 1)) {
            case kTypeString: {
                const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                out[key] = std::string(v ? v : "", static_cast<size_t>(sqlite3_column_bytes(st, 2)));
                break;
            }
            case kTypeInt: out[key] = static_cast<int>(sqlite3_column_int64(st, 2)); break;
            case kTypeFloat: out[key] = static_cast<float>(sqlite3_column_double(st, 2)); break;
            default:
                log::error("saved-progress store {}: value '{}' has an unknown type {}; skipped", file_.string(), key,
                           sqlite3_column_int(st, 1));
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

bool SqliteKeyValueStore::loadRows(sqlite3* db, std::string& why) {
    Values rows;
    if (!readRows(db, rows, why)) return false;
    for (auto& [k, v] : rows) load(k, std::move(v));
    return true;
}

bool SqliteKeyValueStore::loadReadOnly(std::string& why) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return true;  // nothing saved yet: nothing to miss
    sqlite3* db = nullptr;
    if (openSqliteFile(file_, SQLITE_OPEN_READONLY, vfs_, &db, why) == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        const bool ok = loadRows(db, why);
        sqlite3_close_v2(db);
        if (ok) return true;
    }
    resetValues();
    // A folder that cannot be written may not even allow the files a read of the write-ahead
    // log needs: read the file itself into memory as a plain database file. (What a killed
    // copy left in the log is then missed; a copy that closed left nothing there.) Only a
    // regular file is read, and only up to a size no saved progress comes near.
    std::string bytes, readError;
    if (readFileLimited(file_, kMaxReadOnlyBytes, bytes, readError) == FileRead::Refused) {
        why = readError;
        return false;
    }
    if (bytes.size() < 100) {
        if (why.empty()) why = "file too short";
        return false;
    }
    bytes[18] = bytes[19] = 1;  // file format: rollback journal instead of write-ahead log
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        if (db) sqlite3_close_v2(db);
        return false;
    }
    distrustFileSchema(db);
    auto* buf = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    bool ok = false;
    if (buf) {
        std::memcpy(buf, bytes.data(), bytes.size());
        const auto n = static_cast<sqlite3_int64>(bytes.size());
        if (sqlite3_deserialize(db, "main", buf, n, n, SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) ==
            SQLITE_OK)
            ok = loadRows(db, why);
        else
            why = sqlite3_errmsg(db);
    }
    sqlite3_close_v2(db);
    if (!ok) resetValues();
    return ok;
}

SqliteKeyValueStore::Clock SqliteKeyValueStore::setClock(Clock clock) {
    return std::exchange(g_clock, std::move(clock));
}

bool SqliteKeyValueStore::reopenForWriting() {
    const double now = clockSeconds();
    if (lastReopenTry_ >= 0 && now - lastReopenTry_ < kReopenIntervalSeconds) return false;
    lastReopenTry_ = now;
    if (!takeLock()) {
        heldElsewhere_ = true;
        return false;
    }
    heldElsewhere_ = false;
    std::string why;
    OpenResult r = tryOpen(why, false);
    Values salvaged;  // what a file that had to be moved aside held in the store's table
    if (r == OpenResult::Broken || r == OpenResult::Foreign) {
        std::string readWhy;
        if (r == OpenResult::Foreign) readRows(db_, salvaged, readWhy);
        close();
        const auto aside = moveBrokenFileAside(file_, "the saved progress");
        if (!aside) return false;
        movedAside_ = *aside;
        keptFromAside_ = salvaged.size();
        log::error(
            "the saved progress in {} cannot be used as it is ({}); moved it to {}, carrying {} of its values "
            "over to a fresh file",
            file_.string(), why, movedAside_.string(), salvaged.size());
        r = tryOpen(why, false);
    }
    if (r != OpenResult::Ok || (mergeOnReopen_ && !bringInWhatWasStored(salvaged))) {
        close();
        return false;
    }
    return true;
}

bool SqliteKeyValueStore::bringInWhatWasStored(const Values& salvaged) {
    Values onFile;
    std::string why;
    if (!readRows(db_, onFile, why)) {
        log::error("cannot read the saved progress {} again before writing it ({}); the changes wait", file_.string(),
                   why);
        return false;
    }
    Values theirs = onFile;
    for (const auto& [k, v] : salvaged) theirs.emplace(k, v);
    if (theirs != base_) {
        // Someone else wrote the file meanwhile (or it could not be read at the start): writing
        // this session's values over it would undo their saves. Only what this session changed
        // is brought in, as the merge rule says.
        Values merged = mergeStoreValues({base_, theirs, values()});
        pending_.clear();
        pendingClear_ = false;
        for (const auto& [k, v] : merged)
            if (auto it = onFile.find(k); it == onFile.end() || !(it->second == v)) pending_[k] = v;
        for (const auto& [k, v] : onFile)
            if (!merged.count(k)) pending_[k] = std::nullopt;
        loadAll(std::move(merged));
        if (pending_.empty())
            markSaved();
        else
            markUnsaved();
        reloaded_ = true;
        log::info(
            "the saved progress {} was written by another copy of the game, or could not be read, while this "
            "session could not write it; this session's changes are brought into what it holds now",
            file_.string());
    }
    mergeOnReopen_ = false;
    unreadable_ = false;
    base_.clear();
    return true;
}

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::tryOpen(std::string& why, bool loadValues) {
    // No SQLITE_OPEN_URI, and the path is absolute: always a plain file.
    int rc = openSqliteFile(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs_, &db_, why);
    if (rc != SQLITE_OK) return sqliteFileIsBroken(rc) ? OpenResult::Broken : OpenResult::Unavailable;
    auto fail = [&](int code) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return sqliteFileIsBroken(code) ? OpenResult::Broken : OpenResult::Unavailable;
    };
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Write-ahead log: a save appends its pages to progress.db-wal and commits with one
    // checksummed frame, so a process killed in the middle of a save leaves a torn tail that
    // the next opening drops, and the store reads as of the last finished save.
    // synchronous=FULL syncs the log at every commit: a save that returned is on the storage
    // even if the phone loses power right after (NORMAL would survive a killed process just as
    // well but may drop the last saves on power loss: a car just bought). Saves come at most
    // every couple of seconds plus the game's own explicit ones, so one sync each costs nothing.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                            "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                            "value) WITHOUT ROWID"}) {
        rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }

    // A truncated or damaged file can still open and answer simple queries; check its pages.
    {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        std::string verdict;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (verdict.empty() && t) verdict = t;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) return fail(rc);
        if (verdict != "ok") {
            why = "integrity check: " + verdict;
            return OpenResult::Broken;
        }
    }

    if (std::string odd = unknownSchemaObject(db_); !odd.empty()) {
        why = "it holds " + odd + ", which the game never makes";
        // What the file holds in a table the game reads is kept; nothing in it runs.
        if (loadValues) {
            std::string readWhy;
            loadRows(db_, readWhy);
        }
        return OpenResult::Foreign;
    }

    if (loadValues && !loadRows(db_, why))
        return sqliteFileIsBroken(sqlite3_errcode(db_)) ? OpenResult::Broken : OpenResult::Unavailable;

    rc =
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)", -1, &put_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &erase_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    return OpenResult::Ok;
}

void SqliteKeyValueStore::close() {
    if (put_) sqlite3_finalize(put_);
    if (erase_) sqlite3_finalize(erase_);
    put_ = erase_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqliteKeyValueStore::moveAside() {
    const auto aside = moveBrokenFileAside(file_, "the saved progress");
    if (!aside) return false;
    movedAside_ = *aside;
    MemoryKeyValueStore::deleteAll();
    pending_.clear();
    pendingClear_ = false;
    markSaved();
    return true;
}

void SqliteKeyValueStore::changed(const std::string& key, const StoredValue* now) {
    if (now)
        pending_[key] = *now;
    else
        pending_[key] = std::nullopt;
}

void SqliteKeyValueStore::clearedAll() {
    pending_.clear();
    pendingClear_ = true;
}

bool SqliteKeyValueStore::save() {
    if (!hasUnsavedChanges()) return true;
    if (!db_) {
        if (!reopenForWriting()) {
            if (!lastSaveFailed_)
                log::error("saved-progress store {} cannot be written now{}; the changes are kept and saved later",
                           file_.string(), heldElsewhere_ ? " (another copy of the game holds it)" : "");
            lastSaveFailed_ = true;
            return false;
        }
        log::info("the saved progress {} can be written again", file_.string());
        if (reloaded_) {
            reloaded_ = false;
            storeReloaded(*this);
        }
    }

    std::string why;
    auto step = [&](sqlite3_stmt* st) {
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc != SQLITE_DONE) {
            why = sqlite3_errmsg(db_);
            return false;
        }
        return true;
    };
    auto exec = [&](const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        why = sqlite3_errmsg(db_);
        return false;
    };

    bool ok = exec("BEGIN IMMEDIATE");
    if (ok && pendingClear_) ok = exec("DELETE FROM kv");
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        const std::string& key = it->first;
        if (!it->second) {
            sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            ok = step(erase_);
            continue;
        }
        sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        const StoredValue& v = *it->second;
        if (auto* s = std::get_if<std::string>(&v)) {
            sqlite3_bind_int(put_, 2, kTypeString);
            sqlite3_bind_text(put_, 3, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        } else if (auto* i = std::get_if<int>(&v)) {
            sqlite3_bind_int(put_, 2, kTypeInt);
            sqlite3_bind_int64(put_, 3, *i);
        } else {
            sqlite3_bind_int(put_, 2, kTypeFloat);
            sqlite3_bind_double(put_, 3, static_cast<double>(std::get<float>(v)));
        }
        ok = step(put_);
    }
    if (ok) ok = exec("COMMIT");
    if (!ok) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!lastSaveFailed_)
            log::error("cannot write the saved progress to {}: {}; keeping the changes for the next try",
                       file_.string(), why);
        lastSaveFailed_ = true;
        return false;
    }
    web::persistSoon();
    if (lastSaveFailed_) log::info("saved progress written to {} again", file_.string());
    lastSaveFailed_ = false;
    pending_.clear();
    pendingClear_ = false;
    markSaved();
    return true;
}

std::unique_ptr<SqliteKeyValueStore> openProgressStore(const std::filesystem::path& dataDir) {
    return std::make_unique<SqliteKeyValueStore>(dataDir / "progress.db");
}

}  // namespace dravio::platform
