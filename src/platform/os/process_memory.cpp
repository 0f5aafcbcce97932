/*
 * Reads the process's memory figures from /proc and glibc, and tunes how glibc's malloc gives
 * freed memory back. Without glibc the two policy functions do nothing.
 */
#include "platform/os/process_memory.hpp"

#include <unistd.h>

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace dravio::platform {

ProcessMemory readProcessMemory() {
    ProcessMemory m;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        unsigned long size = 0, resident = 0;
        // statm counts in pages: 5000 resident pages of 4096 bytes are 20480000 bytes.
        if (std::fscanf(f, "%lu %lu", &size, &resident) == 2)
            m.residentBytes = static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
        std::fclose(f);
    }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 mi = mallinfo2();
    // Blocks with a mapping of their own are counted apart from the heap's, so both are added.
    m.heapInUse = mi.uordblks + mi.hblkhd;
    m.heapFree = mi.fordblks;
#endif
    return m;
}

void useReturningHeap() {
#if defined(__GLIBC__)
    // Setting the threshold at all turns off the library's moving it up (to 32 MB at most).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
}

void returnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace dravio::platform
