// A game killed at any moment (the phone reclaiming a backgrounded app) must find every value
// it had saved when it starts again, in a store that opens.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/sqlite/sqlite_key_value_store.hpp"
#include "temp_dir.hpp"

namespace dravio::platform {
namespace {

std::string textFor(int i) { return "run " + std::to_string(i) + std::string(static_cast<size_t>(i % 50), '#'); }

// The child: writes and saves forever, reporting each index whose save has returned.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& file, int firstIndex, int reportFd) {
    SqliteKeyValueStore s(file);
    if (!s.onDisk()) _exit(2);
    for (int i = firstIndex;; ++i) {
        s.setInt("coins" + std::to_string(i), i * 7);
        s.setString("text" + std::to_string(i), textFor(i));
        s.setInt("last", i);
        if (i % 5 == 0) s.deleteKey("text" + std::to_string(i - 5));  // deletions are saved too
        if (!s.save()) _exit(3);
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(4);
    }
}

TEST(StoreKill, EverySavedValueSurvivesAKill) {
    dravio::testing::TempDir dir;
    const auto file = dir.path() / "progress.db";
    std::mt19937 rng(12345);
    int first = 0;

    for (int round = 0; round < 4; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            writeUntilKilled(file, first, fds[1]);
        }
        close(fds[1]);

        // Let it save a while, then kill it at an arbitrary point of its loop.
        std::vector<char> bytes;
        auto readSome = [&] {
            char buf[256];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n > 0) bytes.insert(bytes.end(), buf, buf + n);
            return n;
        };
        while (bytes.size() < 30 * sizeof(int))
            if (readSome() <= 0) break;
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        while (readSome() > 0) {}
        close(fds[0]);
        ASSERT_GE(bytes.size(), sizeof(int));
        int lastSaved = 0;
        std::memcpy(&lastSaved, bytes.data() + (bytes.size() / sizeof(int) - 1) * sizeof(int), sizeof(int));

        SqliteKeyValueStore s(file);
        ASSERT_TRUE(s.onDisk());
        ASSERT_TRUE(s.movedAside().empty()) << "the store was unreadable after a kill";
        for (int i = 0; i <= lastSaved; ++i) {
            ASSERT_EQ(s.getInt("coins" + std::to_string(i), -1), i * 7) << "index " << i << ", round " << round;
            const bool deleted = i + 5 <= s.getInt("last") && (i + 5) % 5 == 0;
            if (!deleted)
                ASSERT_EQ(s.getString("text" + std::to_string(i)), textFor(i)) << "index " << i;
            else
                ASSERT_FALSE(s.hasKey("text" + std::to_string(i))) << "index " << i;
        }
        // A save may have reached the disk just before its report was sent; never less.
        EXPECT_GE(s.getInt("last"), lastSaved);
        first = s.getInt("last") + 1;
    }
}

}  // namespace
}  // namespace dravio::platform
