/*
 * Keeps players, score posts and achievement unlocks in SQLite behind one connection guarded by
 * m_. The constructor runs tryOpen, which checks integrity, table columns and schema; a broken
 * file is moved aside and the open repeated, and a file that still cannot be used is replaced by
 * an in-memory database. If even that fails, db_ stays null and the record methods return false,
 * nullopt, 0 or an empty container. Those methods hold m_ while they prepare, bind and step a
 * Stmt, so that error text and change counts are read before another thread can use the
 * connection.
 */
#include "platform/games/games_database.hpp"

#include <sqlite3.h>

#include <chrono>
#include <ctime>

#include "engine/core/log.hpp"
#include "engine/files/persist.hpp"
#include "platform/sqlite/sqlite_files.hpp"

namespace dravio::platform {

namespace {

// A prepared statement that finalizes itself.
class Stmt {
public:
    // When the SQL does not compile, st_ stays null and ok_ false. Binding to a null statement
    // only returns an error code, so callers may chain bind and step and check the result of step
    // alone.
    Stmt(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) == SQLITE_OK; }
    ~Stmt() { sqlite3_finalize(st_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    bool ok() const { return ok_; }
    Stmt& bind(int i, const std::string& s) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string may be bound.
        sqlite3_bind_text(st_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& bind(int i, int64_t v) {
        sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    // A failed prepare comes out as SQLITE_ERROR, which is neither SQLITE_ROW nor SQLITE_DONE, so
    // read loops end and writes count as failed.
    int step() { return ok_ ? sqlite3_step(st_) : SQLITE_ERROR; }
    bool isNull(int col) const { return sqlite3_column_type(st_, col) == SQLITE_NULL; }
    int64_t integer(int col) const { return sqlite3_column_int64(st_, col); }
    std::string text(int col) const {
        // The text is fetched before its byte count, because fetching may convert the value and
        // change its size. NULL becomes an empty string; use isNull where the difference matters.
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
        return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(st_, col))) : std::string();
    }

private:
    sqlite3_stmt* st_ = nullptr;
    bool ok_ = false;
};

// Run at every open, hence IF NOT EXISTS. The primary keys carry logic: players.id drives the
// upsert in putPlayer, and the pair in achievements makes a repeated unlock a no-op. Scores have
// no such key, so every post is its own row, and the integer id breaks ties in topScores.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS players (id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS scores (id INTEGER PRIMARY KEY, player_id TEXT NOT NULL, "
    "leaderboard_id TEXT NOT NULL, score INTEGER NOT NULL, posted_at TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS scores_by_board ON scores (leaderboard_id, score DESC)",
    "CREATE TABLE IF NOT EXISTS achievements (player_id TEXT NOT NULL, achievement_id TEXT NOT NULL, "
    "unlocked_at TEXT NOT NULL, PRIMARY KEY (player_id, achievement_id)) WITHOUT ROWID",
};

}  // namespace

// The fixed-width form, such as 2026-12-24T06:40:00Z, takes 20 characters plus the terminator and
// sorts by time when compared as text.
std::string GamesDatabase::nowUtc() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

GamesDatabase::GamesDatabase(std::filesystem::path file, int busyTimeoutMs)
    : busyTimeoutMs_(busyTimeoutMs), file_(std::move(file)) {
    std::error_code ec;
    // A failure here is not reported by itself: the open that follows fails too and leads to the
    // in-memory fallback.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    std::string why;
    OpenResult r = tryOpen(file_.string(), why);
    if (r == OpenResult::Broken) {
        // The connection is closed before the file is moved, so that nothing still holds the old
        // file when a fresh one is created under the same name.
        close();
        if (moveAside()) {
            log::error(
                "the leaderboard and achievements in {} cannot be read ({}); moved the file to {} and "
                "starting a fresh one",
                file_.string(), why, movedAside_.string());
            r = tryOpen(file_.string(), why);
        } else {
            // The file could not be moved, so it is left in place and the session falls through to
            // memory.
            r = OpenResult::Unavailable;
        }
    }
    if (r == OpenResult::Ok) {
        onDisk_ = true;
        return;
    }
    // A failed tryOpen can leave a handle in db_; it must be released before the next open
    // overwrites the pointer.
    close();
    log::error(
        "cannot use the games records {} ({}); scores and achievements of this session are kept in memory "
        "only",
        file_.string(), why);
    // onDisk_ stays false on this path, which is how callers can tell that the records end with
    // the session.
    if (tryOpen(":memory:", why) != OpenResult::Ok) {
        close();
        log::error("games records: not even an in-memory database could be opened ({})", why);
    }
}

GamesDatabase::~GamesDatabase() { close(); }

// Safe to repeat: db_ is null afterwards, and the record methods take a null db_ as having no
// database.
void GamesDatabase::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool GamesDatabase::exec(const char* sql, std::string& why) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    why = sqlite3_errmsg(db_);
    return false;
}

// Leaves db_ open on success, and possibly on failure too, so the caller has to close it unless
// the result is Ok. Broken makes the constructor move the file aside; Unavailable leaves the file
// untouched.
GamesDatabase::OpenResult GamesDatabase::tryOpen(const std::string& path, std::string& why) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    int rc = path == ":memory:" ? sqlite3_open_v2(path.c_str(), &db_, flags, nullptr)
                                : openSqliteFile(path, flags, nullptr, &db_, why);
    // Has to run while the failed connection is still open, because the message is read from it.
    auto fail = [&](int code) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return sqliteFileIsBroken(code) ? OpenResult::Broken : OpenResult::Unavailable;
    };
    // Without a handle there is no connection to ask, so why keeps whatever openSqliteFile put
    // there.
    if (rc != SQLITE_OK)
        return db_ ? fail(rc) : (sqliteFileIsBroken(rc) ? OpenResult::Broken : OpenResult::Unavailable);
    distrustFileSchema(db_);
    // Codes now carry detail in their upper bits, which lockedByAnother has to mask off.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    {
        // Opening a database does not read its pages, so damage may first show here. The check
        // yields a single row "ok" or one row per problem; the first row is kept for the message,
        // and stepping on to SQLITE_DONE also catches an error halfway through.
        Stmt check(db_, "PRAGMA quick_check");
        if (!check.ok()) return fail(sqlite3_errcode(db_));
        std::string verdict;
        while ((rc = check.step()) == SQLITE_ROW)
            if (verdict.empty()) verdict = check.text(0);
        if (rc != SQLITE_DONE) return fail(rc);
        if (verdict != "ok") {
            why = "integrity check: " + verdict;
            return OpenResult::Broken;
        }
    }
    // A file with tables of our names but other columns is not ours: leave it as it is.
    {
        const std::pair<const char*, const char*> probes[] = {
            {"players", "SELECT id, name FROM players LIMIT 1"},
            {"scores", "SELECT player_id, leaderboard_id, score, posted_at FROM scores LIMIT 1"},
            {"achievements", "SELECT player_id, achievement_id, unlocked_at FROM achievements LIMIT 1"},
        };
        // A table that does not exist yet is skipped and created by kSchema below. For an existing
        // one, preparing the query is enough: a scores table without posted_at fails to compile,
        // and no row is ever read.
        for (auto& [table, sql] : probes) {
            Stmt exists(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
            exists.bind(1, std::string(table));
            if (exists.step() != SQLITE_ROW) continue;
            Stmt probe(db_, sql);
            if (!probe.ok()) {
                why = std::string("not a games database: ") + sqlite3_errmsg(db_);
                return OpenResult::Broken;
            }
        }
    }
    // Write-ahead log with a sync at every commit: a killed game loses at most a torn tail of
    // the log, never a score whose post returned.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
        rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    for (const char* sql : kSchema) {
        rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    return OpenResult::Ok;
}

bool GamesDatabase::moveAside() {
    const auto aside = moveBrokenFileAside(file_, "the games records");
    if (!aside) return false;
    movedAside_ = *aside;
    return true;
}

// Reads the connection's last error, so call it under m_ straight after the failed step. The mask
// reduces an extended code to its primary one: 517 & 0xff is 5, SQLITE_BUSY.
bool GamesDatabase::lockedByAnother() const {
    const int code = sqlite3_errcode(db_) & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

bool GamesDatabase::putPlayer(const std::string& id, const std::string& name) {
    std::lock_guard lock(m_);
    if (!db_) return false;
    // An upsert: a known id keeps its row and gets the new name, so the scores that refer to the
    // id show the new name too.
    Stmt st(db_, "INSERT INTO players (id, name) VALUES (?1, ?2) ON CONFLICT(id) DO UPDATE SET name = ?2");
    if (st.bind(1, id).bind(2, name).step() != SQLITE_DONE) {
        log::error("games records: cannot store the player '{}': {}", id, sqlite3_errmsg(db_));
        return false;
    }
    web::persistSoon();
    return true;
}

bool GamesDatabase::addScore(const std::string& playerId, const std::string& leaderboardId, int64_t score,
                             const std::string& postedAt, bool* busy) {
    std::lock_guard lock(m_);
    // Cleared first, so that a caller's old value cannot pass for a lock when the database is
    // missing or another error occurs.
    if (busy) *busy = false;
    if (!db_) return false;
    Stmt st(db_, "INSERT INTO scores (player_id, leaderboard_id, score, posted_at) VALUES (?1, ?2, ?3, ?4)");
    if (st.bind(1, playerId).bind(2, leaderboardId).bind(3, score).bind(4, postedAt).step() != SQLITE_DONE) {
        const bool locked = lockedByAnother();
        if (busy) *busy = locked;
        // Only a caller that passed busy can try again, so only then is the failure a mere
        // warning; without it the score is lost and logged as an error.
        if (locked && busy)
            log::warn("games records: the score {} waits: {} (another program holds the file)", score,
                      sqlite3_errmsg(db_));
        else
            log::error("games records: cannot store the score {}: {}", score, sqlite3_errmsg(db_));
        return false;
    }
    web::persistSoon();
    return true;
}

std::optional<bool> GamesDatabase::unlock(const std::string& playerId, const std::string& achievementId,
                                          const std::string& unlockedAt, bool* busy) {
    std::lock_guard lock(m_);
    if (busy) *busy = false;
    if (!db_) return std::nullopt;
    // The first unlock's date stays; a repeated report changes nothing.
    Stmt st(db_, "INSERT OR IGNORE INTO achievements (player_id, achievement_id, unlocked_at) VALUES (?1, ?2, ?3)");
    if (st.bind(1, playerId).bind(2, achievementId).bind(3, unlockedAt).step() != SQLITE_DONE) {
        const bool locked = lockedByAnother();
        if (busy) *busy = locked;
        if (locked && busy)
            log::warn("games records: the achievement '{}' waits: {} (another program holds the file)", achievementId,
                      sqlite3_errmsg(db_));
        else
            log::error("games records: cannot store the achievement '{}': {}", achievementId, sqlite3_errmsg(db_));
        return std::nullopt;
    }
    web::persistSoon();
    // An ignored duplicate also ends in SQLITE_DONE. The change count tells them apart: 1 for a
    // new row, 0 for an achievement already held. It belongs to the last write on the connection,
    // so it is read under the same lock.
    return sqlite3_changes(db_) > 0;
}

std::vector<GamesDatabase::ScoreRow> GamesDatabase::topScores(const std::string& leaderboardId, int limit) const {
    std::lock_guard lock(m_);
    std::vector<ScoreRow> out;
    if (!db_) return out;
    // The left join keeps scores whose player has no row and shows the id as the name. Every post
    // counts, so one player can fill several places. SQLite reads a negative limit as no limit.
    Stmt st(db_,
            "SELECT s.player_id, COALESCE(p.name, s.player_id), s.score, s.posted_at FROM scores s "
            "LEFT JOIN players p ON p.id = s.player_id WHERE s.leaderboard_id = ?1 "
            "ORDER BY s.score DESC, s.id ASC LIMIT ?2");
    st.bind(1, leaderboardId).bind(2, static_cast<int64_t>(limit));
    while (st.step() == SQLITE_ROW) out.push_back({st.text(0), st.text(1), st.integer(2), st.text(3)});
    return out;
}

std::optional<int64_t> GamesDatabase::bestScore(const std::string& playerId, const std::string& leaderboardId) const {
    std::lock_guard lock(m_);
    if (!db_) return std::nullopt;
    Stmt st(db_, "SELECT MAX(score) FROM scores WHERE player_id = ?1 AND leaderboard_id = ?2");
    st.bind(1, playerId).bind(2, leaderboardId);
    // MAX over no rows still returns one row, holding NULL. The null check keeps "no score" apart
    // from a real best of 0.
    if (st.step() != SQLITE_ROW || st.isNull(0)) return std::nullopt;
    return st.integer(0);
}

int GamesDatabase::rank(const std::string& playerId, const std::string& leaderboardId) const {
    // Called before m_ is taken, because bestScore locks the same non-recursive mutex. A value
    // here also proves that db_ is open, so it is not tested again.
    const auto best = bestScore(playerId, leaderboardId);
    if (!best) return 0;
    std::lock_guard lock(m_);
    // Counts the players whose best is strictly higher and adds one, so ties share a place: with
    // bests 300, 200, 200 and 100 the ranks are 1, 2, 2 and 4.
    Stmt st(db_,
            "SELECT COUNT(*) FROM (SELECT player_id, MAX(score) AS best FROM scores WHERE leaderboard_id = ?1 "
            "GROUP BY player_id) WHERE best > ?2");
    st.bind(1, leaderboardId).bind(2, *best);
    return st.step() == SQLITE_ROW ? static_cast<int>(st.integer(0)) + 1 : 0;
}

int GamesDatabase::playersWithScores(const std::string& leaderboardId) const {
    std::lock_guard lock(m_);
    if (!db_) return 0;
    // Counts players, not posts: someone who posted three times counts once here and three times
    // in scoreCount.
    Stmt st(db_, "SELECT COUNT(DISTINCT player_id) FROM scores WHERE leaderboard_id = ?1");
    st.bind(1, leaderboardId);
    return st.step() == SQLITE_ROW ? static_cast<int>(st.integer(0)) : 0;
}

int GamesDatabase::scoreCount(const std::string& leaderboardId) const {
    std::lock_guard lock(m_);
    if (!db_) return 0;
    Stmt st(db_, "SELECT COUNT(*) FROM scores WHERE leaderboard_id = ?1");
    st.bind(1, leaderboardId);
    return st.step() == SQLITE_ROW ? static_cast<int>(st.integer(0)) : 0;
}

std::map<std::string, std::string> GamesDatabase::unlocks(const std::string& playerId) const {
    std::lock_guard lock(m_);
    std::map<std::string, std::string> out;
    if (!db_) return out;
    Stmt st(db_, "SELECT achievement_id, unlocked_at FROM achievements WHERE player_id = ?1");
    st.bind(1, playerId);
    while (st.step() == SQLITE_ROW) out[st.text(0)] = st.text(1);
    return out;
}

}  // namespace dravio::platform
