#pragma once
// What the game's SQLite files (the saved progress, the games records) share about a file that
// cannot be read: telling a broken file from a disk or a lock in the way, and moving a broken one
// aside, with its log files, so that a fresh one can start and the old one is kept to look at.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace dravio::platform {

// Runs nothing that a file brings with it: its triggers and views are switched off on this
// connection, functions in its schema are not trusted and the schema cannot be written. The
// game's files only ever hold plain tables; a planted trigger would otherwise run at every save.
void distrustFileSchema(sqlite3* db);

// Opens an SQLite file the way every store of the game does. Opened for writing (`flags` holding
// SQLITE_OPEN_READWRITE), the file and its "-wal", "-shm" and "-journal" files must each be a
// regular file or not there yet: never a link (SQLite is told not to follow one either), a
// folder, a FIFO or a device. Opened read-only, links are followed but what they lead to must be
// a regular file. On failure `*db` is null, `why` says what is wrong and the SQLite result code is
// returned (SQLITE_CANTOPEN for something that is not a file: never taken for a broken file).
// An opened file's schema is distrusted at once (distrustFileSchema).
int openSqliteFile(const std::filesystem::path& file, int flags, const char* vfs, sqlite3** db, std::string& why);

// Whether an SQLite result code says the file itself is bad (as opposed to the disk or a lock).
bool sqliteFileIsBroken(int rc);

// Renames `file` to "<file>.broken-<local time>" (numbered when that name is taken) and its
// "-wal", "-shm" and "-journal" files beside it; left behind, they would be replayed into the
// fresh file. Returns where it went, or nothing (with an error naming `what`) when it cannot move.
std::optional<std::filesystem::path> moveBrokenFileAside(const std::filesystem::path& file, std::string_view what);

}  // namespace dravio::platform
