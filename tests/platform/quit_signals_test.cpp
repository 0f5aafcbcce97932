// The real program stopped by SIGTERM, SIGINT or SIGHUP writes what it has not saved yet and
// exits normally. The run's first-launch settings are still waiting for the flush timer when the
// signal comes (each frame advances the clock by 10 microseconds), so only an orderly shut-down
// can have written them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/sqlite/sqlite_key_value_store.hpp"
#include "temp_dir.hpp"

namespace dravio::platform {
namespace {

class QuitSignal : public ::testing::TestWithParam<int> {};

TEST_P(QuitSignal, FlushesTheProgressAndExitsNormally) {
    dravio::testing::TempDir dir;
    const auto data = dir.path() / "data";
    const std::string log = (dir.path() / "stderr.txt").string();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (!freopen(log.c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout)) _exit(120);
        execl(DRAVIO_BINARY, DRAVIO_BINARY, "--headless", "--seed", "3", "--frame-dt", "0.00001", "--until", "600",
              "--scene", "lvl_son2_truck", "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        _exit(121);
    }
    // Running once the scene is up: the store file exists and the log says the scene has loaded
    // (its sound manager has set the first-launch defaults by then, still unsaved).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto started = [&] {
        std::ifstream in(log);
        std::stringstream ss;
        ss << in.rdbuf();
        return std::filesystem::exists(data / "progress.db") &&
               ss.str().find("lvl_son2_truck loaded in") != std::string::npos;
    };
    while (!started() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(started()) << "the scene did not load within 60 s";
    ASSERT_EQ(kill(pid, GetParam()), 0);
    int status = 0;
    for (int i = 0; i < 600 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (waitpid(pid, &status, WNOHANG) == 0 && !WIFEXITED(status) && !WIFSIGNALED(status)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the game did not stop within 30 s of the signal";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    SqliteKeyValueStore saved(data / "progress.db");
    EXPECT_EQ(saved.getString("_tessik_persistent_playedOnce"), "True") << "the last changes reached the disk";
    EXPECT_EQ(saved.getString("_tessik_persistent_musicVolume"), "0.75");
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP), [](const auto& info) {
    return std::string(info.param == SIGTERM ? "SIGTERM" : info.param == SIGINT ? "SIGINT" : "SIGHUP");
});

}  // namespace
}  // namespace dravio::platform
