// The process's memory as the benchmarks read it, and the heap policy the program runs with: a
// big block freed goes back to the system at once, even after an earlier one would have taught
// the C library to keep such blocks in its heap.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/os/process_memory.hpp"

namespace dravio::test {
namespace {

constexpr size_t kBlock = 6u << 20;

// The sanitizers put their own allocator in the C library's place: there is then no glibc heap
// to read or to give a policy to.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kLibraryHeap = false;
#else
constexpr bool kLibraryHeap = true;
#endif

// Writes every page, so that the block is resident; returns it for the caller to free.
std::unique_ptr<char[]> touchedBlock(size_t bytes = kBlock) {
    std::unique_ptr<char[]> b(new char[bytes]);
    std::memset(b.get(), 1, bytes);
    return b;
}

TEST(ProcessMemory, AHeldBlockShowsInTheHeapAndTheResidentSize) {
    if (!kLibraryHeap) GTEST_SKIP() << "the sanitizer's allocator stands in for the C library's heap";
    const platform::ProcessMemory before = platform::readProcessMemory();
    ASSERT_GT(before.residentBytes, 0u);
    auto block = touchedBlock();
    const platform::ProcessMemory held = platform::readProcessMemory();
    EXPECT_GE(held.heapInUse, before.heapInUse + kBlock);
    EXPECT_GE(held.residentBytes, before.residentBytes + kBlock * 9 / 10);
    block.reset();
    EXPECT_LT(platform::readProcessMemory().heapInUse, before.heapInUse + kBlock / 4);
}

TEST(ProcessMemory, BigBlocksFreedGoBackToTheSystem) {
    if (!kLibraryHeap) GTEST_SKIP() << "the sanitizer's allocator stands in for the C library's heap";
    platform::useReturningHeap();
    touchedBlock(kBlock + (2u << 20)).reset();  // without the policy, this would raise the library's threshold
    const size_t resident = platform::readProcessMemory().residentBytes;
    touchedBlock().reset();  // and this smaller one would then stay in its heap, resident
    EXPECT_LT(platform::readProcessMemory().residentBytes, resident + kBlock / 4);
}

}  // namespace
}  // namespace dravio::test
