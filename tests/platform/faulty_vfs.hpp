#pragma once
// An SQLite file layer over the system's one that can play a folder that cannot be written or
// a full disk, so that the store's handling of both is tested without root and without
// filling a real disk. Opening a file for writing fails (with SQLITE_CANTOPEN or SQLITE_FULL),
// and so does the shared-memory file a write-ahead-log read needs; writes fail with SQLITE_FULL.
// Read-only openings of files that exist pass through.
namespace dravio::testing {

enum class DiskFault { None, ReadOnlyFolder, DiskFull };

// Registers the layer once (not as the default) and returns its name for SqliteKeyValueStore.
const char* faultyVfsName();
// The fault played from now on, for every store opened with the layer.
void setDiskFault(DiskFault f);

}  // namespace dravio::testing
