/*
 * Registers an SQLite VFS that passes calls on to the system's default one and, while a fault is
 * set, makes those that change the disk fail with SQLite's own error codes. Each open file carries
 * the system's file behind it in the same allocation, and the io-methods unwrap it before
 * forwarding. The fault is one process-wide value read at each call, so it also strikes files that
 * are already open. faultyVfsName must run before a database is opened under that name, since it
 * finds the default VFS and fills in the table.
 */
#include "faulty_vfs.hpp"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace dravio::testing {

namespace {

// Atomic because a test may change the fault while another thread is inside SQLite.
std::atomic<DiskFault> g_fault{DiskFault::None};
sqlite3_vfs* g_base = nullptr;
// SQLite keeps the pointer it is given at registration, so this has to live as long as the
// process.
sqlite3_vfs g_vfs;

// A file of the layer: the system's file right behind our io-methods.
struct FaultyFile {
    // Must stay the first member: SQLite sees the whole struct as a sqlite3_file and reads
    // pMethods from its start.
    sqlite3_file base;   // our methods
    sqlite3_file* real;  // the system's file, allocated after this struct
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<FaultyFile*>(f)->real; }

int openError() { return g_fault == DiskFault::DiskFull ? SQLITE_FULL : SQLITE_CANTOPEN; }

int xClose(sqlite3_file* f) {
    int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    return rc;
}
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
// A full disk reports SQLITE_FULL and any other fault SQLITE_READONLY, and nothing reaches the
// real file. Reads are still forwarded, so data already stored stays readable during a fault.
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    if (g_fault != DiskFault::None) return g_fault == DiskFault::DiskFull ? SQLITE_FULL : SQLITE_READONLY;
    return real(f)->pMethods->xWrite(real(f), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (g_fault != DiskFault::None) return g_fault == DiskFault::DiskFull ? SQLITE_FULL : SQLITE_READONLY;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); }
int xLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
// SQLite maps shared memory for the index of a write-ahead log, so a fault here also reaches
// databases in that mode.
int xShmMap(sqlite3_file* f, int pg, int sz, int extend, void volatile** p) {
    if (g_fault != DiskFault::None) return openError();
    return real(f)->pMethods->xShmMap(real(f), pg, sz, extend, p);
}
int xShmLock(sqlite3_file* f, int o, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), o, n, flags); }
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->pMethods->xFetch(real(f), o, n, p); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

// Version 3 tells SQLite that the shared-memory and the fetch methods are present. The entries are
// positional and must keep the order of sqlite3_io_methods.
const sqlite3_io_methods kMethods = {3,
                                     xClose,
                                     xRead,
                                     xWrite,
                                     xTruncate,
                                     xSync,
                                     xFileSize,
                                     xLock,
                                     xUnlock,
                                     xCheckReservedLock,
                                     xFileControl,
                                     xSectorSize,
                                     xDeviceCharacteristics,
                                     xShmMap,
                                     xShmLock,
                                     xShmBarrier,
                                     xShmUnmap,
                                     xFetch,
                                     xUnfetch};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* ff = reinterpret_cast<FaultyFile*>(f);
    // SQLite calls xClose after a failed open only if pMethods is set. Clearing it first keeps the
    // early returns from leading to a close of a file that was never opened.
    ff->base.pMethods = nullptr;
    // Read-only opens still succeed under a fault.
    if (g_fault != DiskFault::None && (flags & SQLITE_OPEN_READWRITE)) return openError();
    ff->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(FaultyFile));
    // Zeroed so that pMethods of the real file is null unless the system's xOpen sets it, which
    // the error path below depends on.
    std::memset(ff->real, 0, static_cast<size_t>(g_base->szOsFile));
    const int rc = g_base->xOpen(g_base, name, ff->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // Our own pMethods is still null here, so SQLite will not close this file; a system file
        // that wants closing after a failed open is closed now.
        if (ff->real->pMethods) ff->real->pMethods->xClose(ff->real);
        return rc;
    }
    ff->base.pMethods = &kMethods;
    return SQLITE_OK;
}

int xDelete(sqlite3_vfs*, const char* name, int sync) {
    if (g_fault != DiskFault::None) return SQLITE_IOERR_DELETE;
    return g_base->xDelete(g_base, name, sync);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return g_base->xAccess(g_base, name, flags, out); }
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return g_base->xFullPathname(g_base, name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* f) { return g_base->xDlOpen(g_base, f); }
void xDlError(sqlite3_vfs*, int n, char* m) { g_base->xDlError(g_base, n, m); }
void (*xDlSym(sqlite3_vfs*, void* h, const char* s))(void) { return g_base->xDlSym(g_base, h, s); }
void xDlClose(sqlite3_vfs*, void* h) { g_base->xDlClose(g_base, h); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return g_base->xRandomness(g_base, n, out); }
int xSleep(sqlite3_vfs*, int us) { return g_base->xSleep(g_base, us); }
int xCurrentTime(sqlite3_vfs*, double* t) { return g_base->xCurrentTime(g_base, t); }
int xGetLastError(sqlite3_vfs*, int n, char* m) { return g_base->xGetLastError(g_base, n, m); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return g_base->xCurrentTimeInt64(g_base, t); }

}  // namespace

const char* faultyVfsName() {
    // The static initialiser runs once, even with several threads calling, so the VFS is
    // registered a single time and later calls just return the name.
    static const char* name = [] {
        g_base = sqlite3_vfs_find(nullptr);
        std::memset(&g_vfs, 0, sizeof g_vfs);
        // Version 2 is the first with xCurrentTimeInt64; the system-call hooks of version 3 are
        // not offered.
        g_vfs.iVersion = 2;
        // SQLite allocates this many bytes for each file, which must hold our struct and the
        // system's file behind it. xOpen places the real file by the same sum.
        g_vfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + g_base->szOsFile;
        g_vfs.mxPathname = g_base->mxPathname;
        g_vfs.zName = "dravio-faulty";
        g_vfs.xOpen = xOpen;
        g_vfs.xDelete = xDelete;
        g_vfs.xAccess = xAccess;
        g_vfs.xFullPathname = xFullPathname;
        g_vfs.xDlOpen = xDlOpen;
        g_vfs.xDlError = xDlError;
        g_vfs.xDlSym = xDlSym;
        g_vfs.xDlClose = xDlClose;
        g_vfs.xRandomness = xRandomness;
        g_vfs.xSleep = xSleep;
        g_vfs.xCurrentTime = xCurrentTime;
        g_vfs.xGetLastError = xGetLastError;
        g_vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
        // The 0 keeps the system's VFS as the default, so only connections that ask for this name
        // can meet a fault.
        sqlite3_vfs_register(&g_vfs, 0);
        return g_vfs.zName;
    }();
    return name;
}

// Takes effect from the next call into the layer; DiskFault::None makes the disk work again
// without reopening anything.
void setDiskFault(DiskFault f) { g_fault = f; }

}  // namespace dravio::testing
