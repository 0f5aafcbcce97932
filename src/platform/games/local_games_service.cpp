/*
 * Runs sign-in, score and achievement reports and the two record screens on top of GamesDatabase
 * without making the main thread wait for the disk. A short-lived worker signs the player in,
 * while one writer thread runs queued tasks in order, so a screen reads its records after the
 * reports made before it. Results return through newUnlocks_ and readPage_, which showNewUnlocks
 * collects on the main thread each frame. Three locks split the state: m_ for sign-in and the
 * default leaderboard, writeM_ for the queue, unlockedM_ for those results.
 */
#include "platform/games/local_games_service.hpp"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/files/file_io.hpp"
#include "engine/ui/localization.hpp"
#include "platform/games/achievement_toast.hpp"
#include "platform/games/games_service_screen.hpp"

namespace dravio::platform {

namespace {

// Counted in bytes, not in characters.
constexpr size_t kMaxNameLength = 32;

// Printable, one line, not too long: the name goes on screen and into the records.
std::string cleanName(const std::string& raw) {
    std::string out;
    // The unsigned type matters: as signed values, the bytes of non-ASCII UTF-8 letters could be
    // negative and would be dropped as control characters. "Player One,Room 4" gives "Player One".
    for (unsigned char c : raw) {
        if (c == ',') break;  // the rest of a full-name entry is office and phone numbers
        if (c < 0x20 || c == 0x7f) continue;
        out.push_back(static_cast<char>(c));
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    while (!out.empty() && out.front() == ' ') out.erase(out.begin());
    if (out.size() > kMaxNameLength) out.resize(kMaxNameLength);
    return out;
}

// "2026-12-24T06:40:00Z" as the local calendar date.
std::string localDate(const std::string& utc) {
    std::tm tm{};
    // Text in another form is not converted; its first ten characters are shown as they are.
    if (!strptime(utc.c_str(), "%Y-%m-%dT%H:%M:%SZ", &tm)) return utc.substr(0, 10);
    // timegm reads the fields as UTC, where mktime would take them for local time.
    // 2026-12-24T23:30:00Z therefore shows as 2026-12-25 one hour east of UTC.
    const std::time_t t = timegm(&tm);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
    return buf;
}

}  // namespace

LocalProfile localProfile(const std::string& nameOverride) {
    std::string login, fullName;
    struct passwd pw {};
    struct passwd* found = nullptr;
    // getpwuid_r puts the strings that pw points to in this buffer, so they are copied out before
    // it goes.
    std::vector<char> buf(16384);
    // A user without an entry is no error: the call returns 0 and leaves found null, so both are
    // tested.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found) {
        if (found->pw_name) login = found->pw_name;
        if (found->pw_gecos) fullName = cleanName(found->pw_gecos);
    }
    if (login.empty())
        if (const char* u = std::getenv("USER"); u && *u) login = u;
    if (login.empty()) login = "player";
    LocalProfile p;
    // The id comes from the login and never from the chosen name, so a player who changes the name
    // keeps the scores and unlocks.
    p.id = "local:" + cleanName(login);
    // The configured name wins, then the account's full name, then the login; a name that is empty
    // after cleaning counts as not given.
    p.name = cleanName(nameOverride);
    if (p.name.empty()) p.name = fullName;
    if (p.name.empty()) p.name = cleanName(login);
    return p;
}

namespace {
// Shows the notes of the unlocks the writer made, on the main thread.
class UnlockNotes final : public EngineSystem {
public:
    explicit UnlockNotes(LocalGamesService& s) : s_(s) {}
    void frameStart() override { s_.showNewUnlocks(); }

private:
    // A plain reference, so the service has to uninstall this system before it dies, as its
    // destructor does.
    LocalGamesService& s_;
};
}  // namespace

LocalGamesService::LocalGamesService(LocalGamesConfig cfg, Engine* engine)
    : cfg_(std::move(cfg)), db_(cfg_.dataDir / "games.db", cfg_.busyTimeoutMs), engine_(engine) {
    writer_ = std::thread([this] { writerLoop(); });
    // Queued first, so scores kept from an earlier run are handled before any new report. Without
    // a data folder there is no such file to look for.
    if (!cfg_.dataDir.empty()) post([this] { writeKeptScores(); });
    // Without an engine nothing calls showNewUnlocks each frame, and the back key is not handled.
    if (engine_) {
        engine_->install<GamesScreenBackKey>(SystemOrder::kGamesScreenKeys);
        engine_->install<UnlockNotes>(SystemOrder::kUnlockNotes, *this);
    }
}

LocalGamesService::~LocalGamesService() {
    {
        std::lock_guard lock(m_);
        // Wakes a sign-in that is still waiting and makes it return without calling its callbacks.
        stopping_ = true;
    }
    wake_.notify_all();
    // The worker is joined while the writer still runs, so a report posted from a sign-in callback
    // is still written.
    if (worker_.joinable()) worker_.join();
    // The reports still queued are written before the game goes: a score posted just before
    // quitting is kept.
    {
        std::lock_guard lock(writeM_);
        writerStop_ = true;
    }
    writeWake_.notify_all();
    if (writer_.joinable()) writer_.join();
    // The engine may already be gone or be a different one; comparing addresses avoids using a
    // stale pointer.
    if (engine_ && Engine::exists() && &Engine::get() == engine_) {
        engine_->uninstall<GamesScreenBackKey>();
        engine_->uninstall<UnlockNotes>();
    }
}

// May be called from any thread. Tasks run one at a time in the order posted, and the order of
// callbacks and screen reads relies on that.
void LocalGamesService::post(std::function<void()> task) {
    {
        std::lock_guard lock(writeM_);
        writes_.push_back(std::move(task));
    }
    writeWake_.notify_one();
}

void LocalGamesService::writerLoop() {
    std::unique_lock lock(writeM_);
    for (;;) {
        writeWake_.wait(lock, [this] { return writerStop_ || !writes_.empty(); });
        // An empty queue after the wait can only mean stopping. While tasks remain the loop goes
        // on even with writerStop_ set, which drains the queue at shutdown.
        if (writes_.empty()) return;  // stopping, and nothing left to write
        auto task = std::move(writes_.front());
        writes_.pop_front();
        // The running task has already left the queue, so this flag is what keeps waitForWrites
        // from returning while it is still at work.
        writing_ = true;
        // Tasks run unlocked: they may take long, post more work, or lock writeM_ themselves, as
        // writeWithRetries does.
        lock.unlock();
        task();
        lock.lock();
        writing_ = false;
        if (writes_.empty()) writeIdle_.notify_all();
    }
}

// Runs on the writer thread and returns only when the write succeeds, fails for another reason
// than a lock, or the service stops. Tasks behind it wait meanwhile, which keeps the reports in
// order.
bool LocalGamesService::writeWithRetries(const std::function<bool(bool& busy)>& write) {
    double wait = cfg_.retrySeconds;
    for (;;) {
        bool busy = false;
        if (write(busy)) return true;
        if (!busy) return false;
        std::unique_lock lock(writeM_);
        if (writerStop_) {
            // The game is going: one last try, with the lock's own timeout.
            lock.unlock();
            return write(busy);
        }
        // The wait releases writeM_, so new reports can still be queued. They notify the same
        // condition, but the predicate lets only a stop end the wait early.
        writeWake_.wait_for(lock, std::chrono::duration<double>(wait), [this] { return writerStop_; });
        // The pause doubles up to 30 seconds: a first wait of 2 is followed by 4, 8, 16, 30 and
        // 30.
        wait = std::min(wait * 2, 30.0);
    }
}

// At most this many scores wait for the next start (a file that never opens keeps no more).
constexpr size_t kMaxKeptScores = 100;

// Like the two methods after it, this runs only in writer tasks, which is why keptScores_ needs no
// lock.
void LocalGamesService::keepScore(const KeptScore& s) {
    if (cfg_.dataDir.empty() || keptScores_.size() >= kMaxKeptScores) {
        log::error("local games service: the score {} could not be written", s.score);
        return;
    }
    keptScores_.push_back(s);
    log::warn("local games service: the score {} could not be written yet; it is kept for the next start", s.score);
    saveKeptScores();
}

void LocalGamesService::saveKeptScores() {
    std::string error;
    // No file means nothing is kept, so the last score to be written also removes the file; a file
    // that was never there is no error.
    if (keptScores_.empty()) {
        std::error_code ec;
        std::filesystem::remove(keptScoresFile(), ec);
        return;
    }
    // One JSON object per line. dump escapes line breaks inside strings, so a score never spans
    // two lines and a damaged line costs only itself.
    std::string text;
    for (const KeptScore& s : keptScores_)
        text += nlohmann::json{{"player", s.player}, {"leaderboard", s.leaderboard}, {"score", s.score}, {"at", s.at}}
                    .dump() +
                "\n";
    if (!writeFileReplacing(keptScoresFile(), text, error, true))
        log::error("local games service: the scores kept for later could not be saved: {}", error);
}

void LocalGamesService::writeKeptScores() {
    std::string bytes, error;
    // The size limit keeps an oversized file from being loaded whole.
    const FileRead r = readFileLimited(keptScoresFile(), 64 * 1024, bytes, error);
    if (r == FileRead::Missing) return;
    if (r != FileRead::Ok) {
        log::error("local games service: the scores kept for later cannot be read: {}", error);
        return;
    }
    std::vector<KeptScore> kept;
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);) {
        // With exceptions turned off, a torn line parses to a discarded value, which the is_object
        // test rejects.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("player", "").size() && j.value("leaderboard", "").size() && j.contains("score") &&
            j["score"].is_number_integer() && j.value("at", "").size())
            kept.push_back({j["player"].get<std::string>(), j["leaderboard"].get<std::string>(),
                            j["score"].get<int64_t>(), j["at"].get<std::string>()});
        else if (!line.empty())
            log::warn("local games service: a kept score is unreadable and is left out: {}", line.substr(0, 80));
    }
    // The list is rebuilt from the scores that fail again, so the save at the end drops the
    // written ones from the file.
    keptScores_.clear();
    for (const KeptScore& s : kept) {
        const bool ok =
            writeWithRetries([&](bool& busy) { return db_.addScore(s.player, s.leaderboard, s.score, s.at, &busy); });
        if (ok)
            log::info("local games service: the score {} kept from before is written", s.score);
        else if (keptScores_.size() < kMaxKeptScores)
            keptScores_.push_back(s);
    }
    saveKeptScores();
}

// Waits for the queue to be empty and the current task to be done. Calling it from inside a task
// would block forever, since that task keeps writing_ set.
void LocalGamesService::waitForWrites() {
    std::unique_lock lock(writeM_);
    writeIdle_.wait(lock, [this] { return writes_.empty() && !writing_; });
}

void LocalGamesService::showNewUnlocks() {
    std::vector<std::string> titles;
    {
        std::lock_guard lock(unlockedM_);
        // Swapped out under the lock and shown after it, so the writer is not held up while the
        // notes are built.
        titles.swap(newUnlocks_);
    }
    for (auto& t : titles) AchievementToast::show(t);
    std::optional<GamesScreenPage> page;
    {
        std::lock_guard lock(unlockedM_);
        // Taking the page also empties readPage_, so one whose screen was closed or replaced is
        // dropped here and cannot appear later.
        page.swap(readPage_);
    }
    // Filled in only while the screen it was read for is still open and waiting.
    if (GamesServiceScreen* s = GamesServiceScreen::current(); page && s && s->loading && s->page == page->kind)
        GamesServiceScreen::open(*page);
}

void LocalGamesService::setDefaultLeaderboard(const std::string& id) {
    std::lock_guard lock(m_);
    defaultLeaderboard_ = id;
}

void LocalGamesService::authenticate(SignInCallback done) {
    std::lock_guard lock(m_);
    // The list also marks a running sign-in: with one callback in it a worker is started, with
    // more than one a worker is already on its way and will answer them all.
    waiting_.push_back(std::move(done));
    if (waiting_.size() > 1) return;         // the running sign-in answers this one too
    if (worker_.joinable()) worker_.join();  // the last one has finished: it emptied the list
    worker_ = std::thread([this] { signInWorker(); });
}

void LocalGamesService::signInWorker() {
    // Looked up here and not in authenticate, because the account lookup can be slow.
    LocalProfile p = localProfile(cfg_.playerName);
    {
        std::unique_lock lock(m_);
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(cfg_.signInSeconds);
        // signInSeconds is the longest wait; finishSignIn cuts it short through hurry_ and still
        // gets an answer, while stopping_ ends it without one.
        wake_.wait_until(lock, until, [this] { return stopping_ || hurry_; });
        if (stopping_) return;  // the service is going away
    }
    // Stored before signedIn_ is set, so the player's row is tried before the first score can be
    // reported. A failure does not stop the sign-in; the leaderboard then shows the id in place of
    // a name.
    db_.putPlayer(p.id, p.name);
    std::vector<SignInCallback> answer;
    {
        std::lock_guard lock(m_);
        profile_ = p;
        signedIn_ = true;
        // Emptied under the same lock that sets signedIn_, so a later authenticate sees an empty
        // list and starts a new worker.
        answer.swap(waiting_);
    }
    // Called on the worker thread without m_, so a callback may ask for userName or userId, which
    // lock it.
    for (auto& cb : answer)
        if (cb) cb(SignInStatus::Success);
}

// The join makes sure the callbacks have run before this returns. hurry_ is never cleared, so a
// later sign-in does not wait either.
void LocalGamesService::finishSignIn() {
    {
        std::lock_guard lock(m_);
        hurry_ = true;
    }
    wake_.notify_all();
    // Only the main thread starts and joins the worker.
    if (worker_.joinable()) worker_.join();
}

std::string LocalGamesService::userName() const {
    std::lock_guard lock(m_);
    return signedIn_ ? profile_.name : std::string();
}

std::string LocalGamesService::userId() const {
    std::lock_guard lock(m_);
    return signedIn_ ? profile_.id : std::string();
}

void LocalGamesService::reportScore(int64_t score, const std::string& leaderboardId, ReportCallback done) {
    if (!signedIn_) {
        log::warn("local games service: score {} not posted, nobody is signed in", score);
        // The refusal goes through the queue as well, so done is not called from inside
        // reportScore and answers come in the order of the reports.
        post([done = std::move(done)] {
            if (done) done(false);
        });
        return;
    }
    // The player and the time are fixed now, on the caller's thread, so a write delayed by a lock
    // still carries the moment the score was posted.
    post([this, player = userId(), leaderboardId, score, at = GamesDatabase::nowUtc(), done = std::move(done)] {
        const bool ok =
            writeWithRetries([&](bool& busy) { return db_.addScore(player, leaderboardId, score, at, &busy); });
        // A kept score still answers false, because it is not in the records yet.
        if (!ok) keepScore({player, leaderboardId, score, at});
        if (done) done(ok);
    });
}

void LocalGamesService::reportProgress(const std::string& achievementId, double progress, ReportCallback done) {
    const AchievementInfo* info = cfg_.catalog.achievement(achievementId);
    bool answer = false;
    if (!signedIn_) {
        log::warn("local games service: achievement '{}' not reported, nobody is signed in", achievementId);
    } else if (!info) {
        log::warn("local games service: no achievement '{}' is registered", achievementId);
    } else if (progress < 100.0) {
        answer = true;  // the local achievements are all-or-nothing: nothing to keep before 100
    } else {
        post([this, player = userId(), achievementId, title = info->title, at = GamesDatabase::nowUtc(),
              done = std::move(done)] {
            // Carries three outcomes out of the retry loop: empty for an error, false for an
            // achievement already held, true for a new one. Only the last puts up a note, but both
            // of the others with a value answer success.
            std::optional<bool> fresh;
            writeWithRetries([&](bool& busy) {
                fresh = db_.unlock(player, achievementId, at, &busy);
                return fresh.has_value();
            });
            if (fresh && *fresh) {
                log::info("local games service: achievement unlocked: {}", title);
                std::lock_guard lock(unlockedM_);
                newUnlocks_.push_back(title);
            }
            if (done) done(fresh.has_value());
        });
        return;
    }
    // Reached by the cases that write nothing: false when signed out or for an unknown id, true
    // for progress below 100.
    post([done = std::move(done), answer] {
        if (done) done(answer);
    });
}

void LocalGamesService::openLoading(const std::string& kind, const std::string& title) {
    GamesScreenPage page;
    // Has to equal the kind set by leaderboardPage or achievementsPage, because showNewUnlocks
    // fills the screen only when the two match.
    page.kind = kind;
    page.title = title;
    page.subtitle = userName();
    page.emptyText = Localization::get("label_loading");
    page.loading = true;
    GamesServiceScreen::open(page);
}

// Runs on the writer thread, so the board and the player come in as arguments fixed when the
// screen was opened.
GamesScreenPage LocalGamesService::leaderboardPage(const std::string& board, const std::string& me,
                                                   const std::string& name) const {
    GamesScreenPage page;
    page.kind = "leaderboard";
    page.title = cfg_.catalog.leaderboardTitle;
    // Place, name, score and date, in the order of the cells below. The outer columns at 440 stay
    // 50 units inside the card's edges.
    page.columns = {{-440.f, TextAlignment::Left},
                    {-360.f, TextAlignment::Left},
                    {200.f, TextAlignment::Right},
                    {440.f, TextAlignment::Right}};
    const auto best = db_.bestScore(me, board);
    if (best)
        page.subtitle = name + "  ·  best " + std::to_string(*best) + "  ·  rank " +
                        std::to_string(db_.rank(me, board)) + " of " + std::to_string(db_.playersWithScores(board));
    else
        page.subtitle = name + "  ·  no score posted yet";
    page.emptyText = "No scores yet: finish a run to post one.";
    bool markedBest = false;
    int place = 0;
    for (const auto& r : db_.topScores(board, kLeaderboardRows)) {
        GamesScreenRow row;
        // The place counts listed posts while the rank in the subtitle counts players, so they can
        // differ: behind a rival with two higher posts, the player is third in the list but has
        // rank 2.
        row.cells = {std::to_string(++place), r.playerName, std::to_string(r.score), localDate(r.postedAt)};
        // The player's best run stands out (its first post when scored more than once).
        if (!markedBest && best && r.playerId == me && r.score == *best) row.highlight = markedBest = true;
        page.rows.push_back(std::move(row));
    }
    return page;
}

GamesScreenPage LocalGamesService::achievementsPage(const std::string& me, const std::string& name) const {
    const auto unlocked = db_.unlocks(me);
    GamesScreenPage page;
    page.kind = "achievements";
    page.title = "Achievements";
    page.columns = {{-440.f, TextAlignment::Left}, {-230.f, TextAlignment::Left}, {440.f, TextAlignment::Right}};
    int count = 0;
    // Follows the catalog's order and lists locked achievements too; a stored unlock whose id is
    // not in the catalog is neither shown nor counted.
    for (const auto& a : cfg_.catalog.achievements) {
        GamesScreenRow row;
        auto it = unlocked.find(a.id);
        const bool have = it != unlocked.end();
        count += have ? 1 : 0;
        row.cells = {a.title, "Score " + std::to_string(a.threshold) + " in one run",
                     have ? "Unlocked " + localDate(it->second) : "Locked"};
        row.highlight = have;
        row.dim = !have;
        page.rows.push_back(std::move(row));
    }
    page.subtitle = name + "  ·  " + std::to_string(count) + " of " + std::to_string(cfg_.catalog.achievements.size()) +
                    " unlocked";
    page.emptyText = "No achievements are registered.";
    return page;
}

// The screen opens at once; its records are read on the writer thread, after the reports made
// before it, and shown when they come (showNewUnlocks).
void LocalGamesService::showLeaderboardUI() {
    if (!signedIn_) return;
    std::string board;
    {
        std::lock_guard lock(m_);
        // An id given to setDefaultLeaderboard wins; the catalog's board is used until then.
        board = defaultLeaderboard_.empty() ? cfg_.catalog.leaderboardId : defaultLeaderboard_;
    }
    openLoading("leaderboard", cfg_.catalog.leaderboardTitle);
    // Captured by value, because the task runs after this method has returned.
    post([this, board, me = userId(), name = userName()] {
        GamesScreenPage page = leaderboardPage(board, me, name);
        std::lock_guard lock(unlockedM_);
        readPage_ = std::move(page);
    });
}

void LocalGamesService::showAchievementsUI() {
    if (!signedIn_) return;
    openLoading("achievements", "Achievements");
    post([this, me = userId(), name = userName()] {
        GamesScreenPage page = achievementsPage(me, name);
        std::lock_guard lock(unlockedM_);
        // Only the newest page is kept, so one that was not collected yet is replaced.
        readPage_ = std::move(page);
    });
}

}  // namespace dravio::platform
