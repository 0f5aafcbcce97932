// The real program over data folders where a file has been replaced by something else: a
// folder, a device, a FIFO, a link planted to make the game write elsewhere, a settings file
// too large or too deep. Each is one clear message in the log; the game starts, plays and quits
// as usual, and writes nothing through a link.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../platform/temp_dir.hpp"
#include "engine/backends/gl/render_backend_factory.hpp"

namespace dravio::test {
namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::vector<nlohmann::json> lines;
    std::string log;
};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The program on <dir>/data with `script`, killed if it has not ended after `seconds`. Its
// memory is bounded too, so that a reader without limits fails the test rather than the machine.
GameRun runGame(const fs::path& dir, const std::string& script, const std::string& args, bool headless = true,
                int seconds = 120) {
    std::ofstream(dir / "script.jsonl") << script;
    std::ostringstream cmd;
#if !defined(__SANITIZE_ADDRESS__)
    cmd << "ulimit -v 6000000; ";
#endif
    cmd << "timeout -s KILL " << seconds << " " << DRAVIO_BINARY << (headless ? " --headless " : " ") << args
        << " --data-dir " << (dir / "data").string() << " --script " << (dir / "script.jsonl").string() << " 2>"
        << (dir / "log.txt").string();
    GameRun r;
    FILE* p = popen(cmd.str().c_str(), "r");
    if (!p) {
        ADD_FAILURE() << "cannot run " << cmd.str();
        return r;
    }
    char buf[8192];
    std::string out;
    while (fgets(buf, sizeof buf, p)) out += buf;
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && l[0] == '{') r.lines.push_back(nlohmann::json::parse(l, nullptr, false));
    r.log = readAll(dir / "log.txt");
    return r;
}

std::vector<std::string> logLines(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

size_t linesWith(const std::string& log, const std::string& a, const std::string& b) {
    size_t n = 0;
    for (const auto& l : logLines(log))
        if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) ++n;
    return n;
}

const char* kInspectCash = R"({"at": 2.5, "inspect": ["Globals.totalCoins"]})"
                           "\n";

// ---------------------------------------------------------------- files the game reads

struct PlantedCase {
    const char* name;
    std::function<void(const fs::path& data)> plant;
    const char* logSays;  // the clear message
};

void PrintTo(const PlantedCase& c, std::ostream* os) { *os << c.name; }

class PlantedFile : public ::testing::TestWithParam<PlantedCase> {};

TEST_P(PlantedFile, IsOneClearErrorAndTheGamePlaysOn) {
    const dravio::testing::TempDir tmp;
    const fs::path data = tmp.path() / "data";
    fs::create_directories(data);
    GetParam().plant(data);
    const GameRun r = runGame(tmp.path(), kInspectCash, "--seed 1 --until 3");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_EQ(r.lines.size(), 1u) << r.log;
    EXPECT_EQ(r.lines[0]["values"]["Globals.totalCoins"], 500) << "a new player's cash, in memory";
    EXPECT_NE(r.log.find(GetParam().logSays), std::string::npos) << r.log;
    for (const auto& l : logLines(r.log))
        EXPECT_LT(l.size(), 800u) << "a log line quotes too much: " << l.substr(0, 200);
}

INSTANTIATE_TEST_SUITE_P(
    DataFolder, PlantedFile,
    ::testing::Values(
        PlantedCase{"ProgressIsAFolder", [](const fs::path& d) { fs::create_directory(d / "progress.db"); },
                    "progress.db is a folder"},
        PlantedCase{"ProgressLinkedToDevZero",
                    [](const fs::path& d) { fs::create_symlink("/dev/zero", d / "progress.db"); },
                    "progress.db is a character device"},
        PlantedCase{"SettingsLinkedToDevZero",
                    [](const fs::path& d) { fs::create_symlink("/dev/zero", d / "settings.json"); },
                    "settings.json is a character device"},
        PlantedCase{"SettingsLinkedToDevUrandom",
                    [](const fs::path& d) { fs::create_symlink("/dev/urandom", d / "settings.json"); },
                    "settings.json is a character device"},
        PlantedCase{"SettingsIsAFifo",
                    [](const fs::path& d) { ASSERT_EQ(mkfifo((d / "settings.json").c_str(), 0644), 0); },
                    "settings.json is a FIFO"},
        PlantedCase{"AnalyticsIsAFifo",
                    [](const fs::path& d) { ASSERT_EQ(mkfifo((d / "analytics.jsonl").c_str(), 0644), 0); },
                    "analytics.jsonl: it is a FIFO"},
        PlantedCase{"SettingsOfTwoMegabytesOfBrackets",
                    [](const fs::path& d) { std::ofstream(d / "settings.json") << std::string(2u << 20, '['); },
                    "settings.json is too large"},
        PlantedCase{"SettingsNestedTooDeep",
                    [](const fs::path& d) { std::ofstream(d / "settings.json") << std::string(100000, '['); },
                    "nested deeper than"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFileRun, IsReadOnceAndItsValuesAreQuotedShort) {
    const dravio::testing::TempDir tmp;
    fs::create_directories(tmp.path() / "data");
    {
        // Broken: every service asks for its section, and the fault is told once.
        std::ofstream(tmp.path() / "data" / "settings.json") << R"({"games": {"backend": "local"}, "ads": )";
        const GameRun r = runGame(tmp.path(), kInspectCash, "--seed 1 --until 3");
        ASSERT_EQ(r.exitCode, 0) << r.log;
        EXPECT_EQ(linesWith(r.log, "settings.json", "not valid JSON"), 1u) << r.log;
    }
    {
        // A backend name of 100 KB: named, not printed whole.
        const std::string huge(100000, 'x');
        std::ofstream(tmp.path() / "data" / "settings.json")
            << R"({"ads": {"backend": ")" << huge << R"("}, "games": {"backend": ")" << huge
            << R"(", "ids": {"leaderboard_scores": ")" << huge << R"("}}})";
        const GameRun r = runGame(tmp.path(), kInspectCash, "--seed 1 --until 3");
        ASSERT_EQ(r.exitCode, 0) << r.log;
        EXPECT_GE(linesWith(r.log, "ads.backend", "xxxxxxxx"), 1u) << "the value is still named";
        EXPECT_GE(linesWith(r.log, "games service", "xxxxxxxx"), 1u);
        for (const auto& l : logLines(r.log)) EXPECT_LT(l.size(), 800u) << l.substr(0, 200);
    }
}

// ---------------------------------------------------------------- files the game writes

// A planted link in the data folder points at a file of someone else's; after a run that writes
// every one of the game's files, that file is as it was.
TEST(PlantedLinks, AreNeverWrittenThrough) {
    const dravio::testing::TempDir tmp;
    const fs::path data = tmp.path() / "data", elsewhere = tmp.path() / "elsewhere";
    fs::create_directories(data);
    fs::create_directories(elsewhere);
    const std::vector<std::string> names = {
        "analytics.jsonl",         "games.db",        "games.db-journal", "games.db-wal",
        "remote_config.json.part", "progress.db-wal", "dravio.log"};
    for (const auto& n : names) {
        std::ofstream(elsewhere / n) << "someone else's " << n;
        fs::create_symlink(elsewhere / n, data / n);
    }
    // A score for the leaderboard and an event for the analytics are written during the run.
    const std::string script = R"({"at": 6.0, "set": {"path": "HUDManager.curScore", "value": 90}})"
                               "\n"
                               R"({"at": 6.0, "set": {"path": "GameStateManager.carState", "value": "CRASHED"}})"
                               "\n";
    const GameRun r = runGame(tmp.path(), script, "--seed 1 --ads none --scene lvl_son2_truck --until 9");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    for (const auto& n : names) {
        EXPECT_EQ(readAll(elsewhere / n), "someone else's " + n) << n << " was written through its link";
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(names.size()))
        << "nothing new appears beside the targets either";
    EXPECT_NE(r.log.find("analytics.jsonl: it is a link"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("games.db is a link"), std::string::npos) << r.log;
    // The kept remote document is the game's own new file.
    EXPECT_EQ(fs::symlink_status(data / "remote_config.json").type(), fs::file_type::regular);
}

// F9 in the window: a dangling link standing at the next screenshot's name is passed over, and
// the picture is the game's own file.
TEST(PlantedLinks, AScreenshotNeverFollowsADanglingLink) {
    const dravio::testing::TempDir tmp;
    const fs::path shots = tmp.path() / "data" / "screenshots", elsewhere = tmp.path() / "elsewhere";
    fs::create_directories(shots);
    fs::create_directories(elsewhere);
    fs::create_symlink(elsewhere / "planted.png", shots / "screenshot1.png");
    const std::string f9 = R"({"at": 1.0, "key": "f9", "down": true})"
                           "\n"
                           R"({"at": 1.1, "key": "f9", "down": false})"
                           "\n";
    const GameRun r = runGame(tmp.path(), f9, "--seed 1 --ads none --scene menu --width 320 --height 180 --until 2.5",
                              /*headless=*/false);
    if (r.exitCode == kNoGraphicsExitCode) GTEST_SKIP() << "no OpenGL here";
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_FALSE(fs::exists(elsewhere / "planted.png")) << "the picture went through the link";
    EXPECT_EQ(fs::symlink_status(shots / "screenshot1.png").type(), fs::file_type::symlink) << "the link is left alone";
    EXPECT_EQ(fs::symlink_status(shots / "screenshot2.png").type(), fs::file_type::regular) << r.log;
}

// ---------------------------------------------------------------- a signal during start-up

TEST(StartUpSignal, EndsTheProgramWhateverStandsInTheDataFolder) {
    const dravio::testing::TempDir tmp;
    const fs::path data = tmp.path() / "data";
    fs::create_directories(data);
    ASSERT_EQ(mkfifo((data / "settings.json").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo((data / "analytics.jsonl").c_str(), 0644), 0);
    const std::string log = (tmp.path() / "log.txt").string();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (!freopen(log.c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout)) _exit(120);
        execl(DRAVIO_BINARY, DRAVIO_BINARY, "--headless", "--seed", "3", "--until", "600", "--data-dir", data.c_str(),
              static_cast<char*>(nullptr));
        _exit(121);
    }
    // Once it has begun to start up, stop it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (readAll(log).find("dravio starting") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    pid_t done = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "still running a minute after SIGTERM:\n" << readAll(log);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readAll(log);
}

}  // namespace
}  // namespace dravio::test
