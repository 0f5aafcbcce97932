// The local games service's records: a posted score survives the game being killed, and a file
// that is not a readable games database is moved aside for a fresh one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "log_capture.hpp"
#include "platform/games/games_database.hpp"
#include "temp_dir.hpp"

namespace dravio::platform {
namespace {

constexpr const char* kBoard = "BOARD";

// The child: posts scores forever, reporting each index whose post has returned.
[[noreturn]] void postUntilKilled(const std::filesystem::path& file, int reportFd) {
    // The database is opened here, after the fork, because an SQLite connection must not be
    // carried across one. The parent opens its own only once the child is dead.
    GamesDatabase db(file);
    // _exit ends the child at once, without the destructors and gtest teardown it inherited from
    // the parent's copy. The distinct codes tell which step failed and reach the parent through
    // the wait status.
    if (!db.onDisk()) _exit(2);
    db.putPlayer("local:me", "Me");
    for (int i = 0;; ++i) {
        // The score is tied to the index, so the last index read tells the parent both how many
        // scores must be there and how high the best must be.
        if (!db.addScore("local:me", kBoard, 1000 + i, GamesDatabase::nowUtc())) _exit(3);
        // The unlock is done before index 3 is reported, so a parent that has read four indexes
        // knows this call had returned.
        if (i == 3 && !db.unlock("local:me", "ACH250", "2026-01-02T03:04:05Z")) _exit(4);
        // Reported only after the post has returned. A write this small to a pipe is atomic, so
        // the parent cannot find half an int from a kill in the middle.
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(5);
    }
}

TEST(GamesDatabaseKill, EveryPostedScoreSurvivesAKill) {
    dravio::testing::TempDir dir;
    const auto file = dir.path() / "games.db";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        postUntilKilled(file, fds[1]);
    }
    // With the parent's copy of the write end closed, the child holds the last one. If it stayed
    // open, the draining loop after the kill would wait forever for an end of file.
    close(fds[1]);
    std::vector<char> bytes;
    char buf[256];
    // Twenty indexes are enough to be well past the unlock, and the child is still posting when
    // the kill comes.
    while (bytes.size() < 20 * sizeof(int)) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        bytes.insert(bytes.end(), buf, buf + n);
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
    // Indexes that were in the pipe at the kill belong to posts that had returned, so they count
    // as well. The child is already reaped, so this ends when the pipe is empty.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
    close(fds[0]);
    ASSERT_GE(bytes.size(), 4 * sizeof(int));
    int lastPosted = 0;
    // Takes the last whole int: 84 bytes hold 21 of them, so the copy starts at byte 80. memcpy is
    // used because the char buffer is not an int to the compiler.
    std::memcpy(&lastPosted, bytes.data() + (bytes.size() / sizeof(int) - 1) * sizeof(int), sizeof(int));

    GamesDatabase db(file);
    ASSERT_TRUE(db.onDisk());
    ASSERT_TRUE(db.movedAside().empty()) << "the records were unreadable after a kill";
    // At least, not exactly: the kill may fall between a post and its report. With 20 as the last
    // index there must be 21 scores or more and a best of 1020 or more.
    EXPECT_GE(db.scoreCount(kBoard), lastPosted + 1);
    ASSERT_TRUE(db.bestScore("local:me", kBoard));
    EXPECT_GE(*db.bestScore("local:me", kBoard), 1000 + lastPosted);
    EXPECT_EQ(db.unlocks("local:me").at("ACH250"), "2026-01-02T03:04:05Z");
}

// ---- unreadable files ----

struct BrokenFile {
    // Becomes the test's name, with spaces turned into underscores.
    const char* what;
    void (*make)(const std::filesystem::path&);
};

void garbage(const std::filesystem::path& f) {
    std::ofstream(f, std::ios::binary) << std::string(5000, '\x5a') << "not a database";
}

void truncatedDatabase(const std::filesystem::path& f) {
    {
        // The inner scope closes the database before the file is cut, so that closing cannot write
        // to it afterwards.
        GamesDatabase db(f);
        db.putPlayer("local:me", "Me");
        for (int i = 0; i < 400; ++i) db.addScore("local:me", kBoard, i, "2026-01-01T00:00:00Z");
    }
    // Half the size plus 100 bytes keeps SQLite's header and ends inside a page: 40960 bytes, ten
    // pages of 4096, become 20580, five pages and a piece.
    std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2 + 100);
}

// A perfectly healthy SQLite file whose scores table has other columns. It shows that opening must
// look at the schema and not just at whether SQLite can read the file.
void otherSchema(const std::filesystem::path& f) {
    sqlite3* db = nullptr;
    sqlite3_open(f.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE scores (who TEXT, points INTEGER); INSERT INTO scores VALUES ('x', 3)", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
}

class GamesDatabaseBroken : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(GamesDatabaseBroken, IsMovedAsideWithAnErrorAndAFreshOneStarted) {
    dravio::testing::TempDir dir;
    const auto file = dir.path() / "games.db";
    GetParam().make(file);
    const auto brokenSize = std::filesystem::file_size(file);
    // Set up before the database is opened, since the error is logged while opening.
    dravio::testing::LogCapture log;
    {
        GamesDatabase db(file);
        ASSERT_TRUE(db.onDisk());
        ASSERT_FALSE(db.movedAside().empty());
        EXPECT_TRUE(std::filesystem::exists(db.movedAside()));
        EXPECT_EQ(std::filesystem::file_size(db.movedAside()), brokenSize) << "the broken file must be kept whole";
        EXPECT_EQ(db.scoreCount(kBoard), 0);
        EXPECT_TRUE(db.addScore("local:me", kBoard, 777, GamesDatabase::nowUtc()));
        EXPECT_FALSE(log.errors().empty());
    }
    // A second opening must accept the fresh file as it is. If it were moved aside again, the 777
    // posted above would be lost with it.
    GamesDatabase again(file);
    EXPECT_TRUE(again.movedAside().empty());
    EXPECT_EQ(again.bestScore("local:me", kBoard).value_or(-1), 777);
}

INSTANTIATE_TEST_SUITE_P(Files, GamesDatabaseBroken,
                         ::testing::Values(BrokenFile{"garbage", garbage}, BrokenFile{"truncated", truncatedDatabase},
                                           BrokenFile{"other schema", otherSchema}),
                         [](const auto& info) {
                             // gtest allows letters, digits and underscores in a parameter's name,
                             // so "other schema" becomes "other_schema".
                             std::string n = info.param.what;
                             for (auto& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

// ---- the leaderboard's questions ----

TEST(GamesDatabase, RanksPlayersByTheirBestAndKeepsTheFirstUnlockDate) {
    dravio::testing::TempDir dir;
    GamesDatabase db(dir.path() / "games.db");
    db.putPlayer("a", "Ada");
    db.putPlayer("b", "Baris");
    db.putPlayer("c", "Cem");
    for (auto [who, score] : std::vector<std::pair<const char*, int>>{
             {"a", 900}, {"b", 1500}, {"a", 2100}, {"c", 300}, {"b", 1400}, {"a", 50}})
        db.addScore(who, kBoard, score, "2026-01-01T00:00:00Z");
    // The highest score of all, but on another board: it must not show in any answer about BOARD.
    db.addScore("a", "OTHER", 99999, "2026-01-01T00:00:00Z");

    // The top list ranks scores, so Baris takes two of the three places with 1500 and 1400. rank()
    // below counts players by their best instead: Cem's 300 is the fifth score but he is third of
    // three.
    const auto top = db.topScores(kBoard, 3);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].score, 2100);
    EXPECT_EQ(top[0].playerName, "Ada");
    EXPECT_EQ(top[1].score, 1500);
    EXPECT_EQ(top[2].score, 1400);
    EXPECT_EQ(db.bestScore("a", kBoard).value_or(-1), 2100);
    EXPECT_EQ(db.rank("a", kBoard), 1);
    EXPECT_EQ(db.rank("b", kBoard), 2);
    EXPECT_EQ(db.rank("c", kBoard), 3);
    // Zero stands for a player without a score on the board.
    EXPECT_EQ(db.rank("nobody", kBoard), 0);
    EXPECT_EQ(db.playersWithScores(kBoard), 3);

    // The answer holds true for a new unlock and false for a repeated one, which leaves the first
    // date in place. An empty answer is the failure that the child in the kill test looks for.
    EXPECT_EQ(db.unlock("a", "ACH", "2026-02-02T00:00:00Z"), std::optional<bool>(true));
    EXPECT_EQ(db.unlock("a", "ACH", "2026-03-03T00:00:00Z"), std::optional<bool>(false));
    EXPECT_EQ(db.unlocks("a").at("ACH"), "2026-02-02T00:00:00Z");
    EXPECT_TRUE(db.unlocks("b").empty());
}

}  // namespace
}  // namespace dravio::platform
