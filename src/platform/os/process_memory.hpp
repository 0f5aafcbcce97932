#pragma once
// The process's memory as the system and the C library see it, and the library's policy for
// giving freed memory back.
#include <cstddef>

namespace dravio::platform {

struct ProcessMemory {
    size_t residentBytes = 0;  // resident set (RSS): what the system charges the process
    size_t heapInUse = 0;      // allocated by the program and the libraries through malloc, not freed yet
    size_t heapFree = 0;       // freed but still held by the allocator, not given back to the system
};
// Zero figures where the system or the C library cannot tell.
ProcessMemory readProcessMemory();

// Large blocks (sound samples, decoded images, screenshots, the driver's staging buffers) get
// pages of their own that go back to the system when freed, rather than the allocator raising
// its threshold after the first such block and keeping every later one in its heaps, where the
// blocks of each run's scene and sounds fragment them. Called once, early in the program.
void useReturningHeap();
// Gives the allocator's free pages back to the system (after a scene load has freed the last
// scene's objects).
void returnFreeMemory();

}  // namespace dravio::platform
