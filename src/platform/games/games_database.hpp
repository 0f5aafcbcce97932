#pragma once
// The local games service's records in an SQLite file (<dataDir>/games.db): the players of
// this data folder, every posted score with its date, and each achievement's unlock date.
//
// Written like the saved progress: write-ahead log with synchronous commits, so a score that
// was posted is on disk even if the game is killed right after. A file that is not a readable
// games database is moved aside (never deleted) with an error, and a fresh one started; when
// the disk cannot be used at all the records of this session stay in memory.
//
// Safe to call from any thread: one lock guards the connection.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace dravio::platform {

class GamesDatabase {
public:
    // `busyTimeoutMs`: how long one statement waits for another program's lock before it
    // reports the file busy.
    explicit GamesDatabase(std::filesystem::path file, int busyTimeoutMs = 3000);
    ~GamesDatabase();
    GamesDatabase(const GamesDatabase&) = delete;
    GamesDatabase& operator=(const GamesDatabase&) = delete;

    bool onDisk() const { return onDisk_; }
    const std::filesystem::path& file() const { return file_; }
    // Where an unreadable file was moved at opening; empty when none was.
    const std::filesystem::path& movedAside() const { return movedAside_; }

    struct ScoreRow {
        std::string playerId;
        std::string playerName;
        int64_t score = 0;
        std::string postedAt;  // UTC, "YYYY-MM-DDTHH:MM:SSZ"
    };

    // Adds the player or renames it.
    bool putPlayer(const std::string& id, const std::string& name);
    // `busy`, when given, is set when the write failed only because another program holds the
    // file's lock (worth another try later).
    bool addScore(const std::string& playerId, const std::string& leaderboardId, int64_t score,
                  const std::string& postedAt, bool* busy = nullptr);
    // Records an unlock; true when it is new, false when it was held already, nullopt on error.
    std::optional<bool> unlock(const std::string& playerId, const std::string& achievementId,
                               const std::string& unlockedAt, bool* busy = nullptr);

    // The best scores of a leaderboard, highest first (earlier posts first among equals).
    std::vector<ScoreRow> topScores(const std::string& leaderboardId, int limit) const;
    std::optional<int64_t> bestScore(const std::string& playerId, const std::string& leaderboardId) const;
    // 1-based place of the player's best among the players' bests; 0 without a score.
    int rank(const std::string& playerId, const std::string& leaderboardId) const;
    int playersWithScores(const std::string& leaderboardId) const;
    int scoreCount(const std::string& leaderboardId) const;
    // Achievement id -> unlock date, for one player.
    std::map<std::string, std::string> unlocks(const std::string& playerId) const;

    // Now in UTC in the stored form.
    static std::string nowUtc();

private:
    enum class OpenResult { Ok, Broken, Unavailable };
    OpenResult tryOpen(const std::string& path, std::string& why);
    bool moveAside();
    void close();
    bool exec(const char* sql, std::string& why);
    bool lockedByAnother() const;
    int busyTimeoutMs_ = 3000;

    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    mutable std::mutex m_;
    sqlite3* db_ = nullptr;
    bool onDisk_ = false;
};

}  // namespace dravio::platform
