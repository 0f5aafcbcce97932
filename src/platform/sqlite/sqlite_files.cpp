/*
 * Opens SQLite files after checking what kind of entry the path is, sorts result codes into broken
 * files and other trouble, and renames broken files away. A caller whose open fails passes the
 * code to sqliteFileIsBroken; on true it closes its connection, calls moveBrokenFileAside and
 * opens the same path again. No state is kept between calls.
 */
#include "platform/sqlite/sqlite_files.hpp"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <string>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/files/file_io.hpp"

namespace dravio::platform {

namespace {

std::string localStamp() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Appends to the whole name and leaves the extension alone: progress.db gives progress.db-wal, the
// name SQLite itself uses.
std::filesystem::path withSuffix(const std::filesystem::path& p, const char* suffix) {
    return std::filesystem::path(p.string() + suffix);
}

}  // namespace

void distrustFileSchema(sqlite3* db) {
    if (!db) return;
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

int openSqliteFile(const std::filesystem::path& file, int flags, const char* vfs, sqlite3** db, std::string& why) {
    *db = nullptr;
    const bool writing = (flags & SQLITE_OPEN_READWRITE) != 0;
    if (writing) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            const auto p = withSuffix(file, suffix);
            if (const std::string kind = nonRegularEntry(p); !kind.empty()) {
                why = p.string() + " is " + kind + ", not a regular file; the game never writes through or into one";
                return SQLITE_CANTOPEN;
            }
        }
        flags |= SQLITE_OPEN_NOFOLLOW;
    } else if (const std::string kind = nonRegularEntry(file, true); !kind.empty()) {
        why = file.string() + " is " + kind + ", not a regular file";
        return SQLITE_CANTOPEN;
    }
    const int rc = sqlite3_open_v2(file.c_str(), db, flags, vfs);
    if (rc != SQLITE_OK) {
        // A failed open usually still leaves a handle, which holds the message and must be closed;
        // the text is copied out before that. Without a handle only the code can be described.
        why = *db ? sqlite3_errmsg(*db) : sqlite3_errstr(rc);
        if (*db) sqlite3_close_v2(*db);
        *db = nullptr;
        return rc;
    }
    distrustFileSchema(*db);
    return rc;
}

bool sqliteFileIsBroken(int rc) {
    // The low byte is the primary code, so extended codes match too: SQLITE_CORRUPT_VTAB is 267,
    // and 267 & 0xff is 11, SQLITE_CORRUPT. Busy, full and I/O errors fall to the default and
    // leave the file where it is.
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // the file is a database, but not one of ours (another schema)
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH: return true;
        default: return false;
    }
}

std::optional<std::filesystem::path> moveBrokenFileAside(const std::filesystem::path& file, std::string_view what) {
    const std::string base = file.string() + ".broken-" + localStamp();
    std::filesystem::path aside = base;
    std::error_code ec;
    // A rename would silently replace an existing file, so a second move within the same second
    // gets "-1", the next "-2". A leftover "-wal" alone also counts as taken.
    for (int n = 1; std::filesystem::exists(aside, ec) || std::filesystem::exists(withSuffix(aside, "-wal"), ec); ++n)
        aside = base + "-" + std::to_string(n);
    // The main file goes first: if it cannot move, its log files stay beside it and nothing has
    // changed.
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        log::error("{} in {} cannot be read and cannot be moved to {}: {}", what, file.string(), aside.string(),
                   ec.message());
        return std::nullopt;
    }
    for (const char* s : {"-wal", "-shm", "-journal"}) {
        const auto from = withSuffix(file, s);
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, withSuffix(aside, s), ec);
        if (ec) {
            log::error("cannot move {} beside {}: {}; removing it so that it is not applied to the fresh file",
                       from.string(), aside.string(), ec.message());
            std::filesystem::remove(from, ec);
        }
    }
    return aside;
}

}  // namespace dravio::platform
