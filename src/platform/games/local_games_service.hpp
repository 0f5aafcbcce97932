#pragma once
// The desktop's games service. The player is a local profile: the name of the operating
// system's user (or the one the settings give); the leaderboard and the achievements are kept
// in <dataDir>/games.db and shown on the game's own screens. Sign-in takes a moment on a
// worker thread and calls back from there, as a phone's service would. Reports are written by
// a writer thread, in the order they were made, and answered from it once on disk: the
// synchronous commit then never holds up a frame (the game-over screen posts the score as it
// slides in). A report that finds the file locked by another program is kept and tried again
// on the writer thread, a little later each time, never dropped while the game runs. The
// screens open at once with a "loading" line; their records are read on the writer thread,
// after the reports made before them (so they show them), and filled in when they come.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/games/games_database.hpp"
#include "platform/games/games_service.hpp"
#include "platform/games/games_service_screen.hpp"

#include "engine/core/engine.hpp"

namespace dravio::platform {

class GamesScreenBackKey;

struct LocalGamesConfig {
    std::filesystem::path dataDir;
    std::string playerName;      // empty: the operating system's user
    double signInSeconds = 0.4;  // how long the sign-in takes, real seconds
    int busyTimeoutMs = 3000;    // one try's wait for another program's lock on games.db
    double retrySeconds = 1.0;   // the first wait before a locked report is tried again (doubling to 30 s)
    GamesCatalog catalog;
};

// The local player: who the operating system says is logged in.
struct LocalProfile {
    std::string id;    // "local:" + the login name
    std::string name;  // shown on the leaderboard
};
LocalProfile localProfile(const std::string& nameOverride);

class LocalGamesService final : public GamesService {
public:
    // Rows on the leaderboard screen.
    static constexpr int kLeaderboardRows = 10;

    // With an engine, the screens' back key is wired into its frame.
    explicit LocalGamesService(LocalGamesConfig cfg, Engine* engine = nullptr);
    // Stops a sign-in still running (without calling back) and closes the records.
    ~LocalGamesService() override;

    const char* backendName() const override { return "local"; }
    void setDebugLog(bool on) override { debug_ = on; }
    void setDefaultLeaderboard(const std::string& id) override;
    void authenticate(SignInCallback done) override;
    bool isSignedIn() const override { return signedIn_.load(); }
    std::string userName() const override;
    std::string userId() const override;
    void reportScore(int64_t score, const std::string& leaderboardId, ReportCallback done) override;
    void reportProgress(const std::string& achievementId, double progress, ReportCallback done) override;
    void showLeaderboardUI() override;
    void showAchievementsUI() override;
    // A sign-in under way skips the rest of its wait and answers.
    void finishSignIn() override;

    // Waits until every report made so far is written and answered (tests).
    void waitForWrites();
    // Main thread, every frame (when made with an engine): the notes of new unlocks, and a
    // screen's records once read.
    void showNewUnlocks();

    GamesDatabase& database() { return db_; }
    const GamesCatalog& catalog() const { return cfg_.catalog; }

private:
    void signInWorker();
    void post(std::function<void()> task);
    void writerLoop();
    // Runs `write` (true when done, false with `busy` set when the file was locked) until it is
    // done, waiting a little longer after each locked try; stops trying only when the service
    // ends, after one last try.
    bool writeWithRetries(const std::function<bool(bool& busy)>& write);
    void openLoading(const std::string& kind, const std::string& title);
    // A score the records could not take before the game went (another program held them to
    // the end) is kept in games_pending.jsonl and written at the next start. Writer thread only.
    struct KeptScore {
        std::string player, leaderboard;
        int64_t score = 0;
        std::string at;
    };
    void keepScore(const KeptScore& s);
    void writeKeptScores();
    void saveKeptScores();
    std::filesystem::path keptScoresFile() const { return cfg_.dataDir / "games_pending.jsonl"; }
    std::vector<KeptScore> keptScores_;
    GamesScreenPage leaderboardPage(const std::string& board, const std::string& me, const std::string& name) const;
    GamesScreenPage achievementsPage(const std::string& me, const std::string& name) const;

    LocalGamesConfig cfg_;
    GamesDatabase db_;
    Engine* engine_ = nullptr;
    std::atomic<bool> debug_{false};

    mutable std::mutex m_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool hurry_ = false;                   // the game is quitting: a sign-in answers without waiting
    std::vector<SignInCallback> waiting_;  // sign-ins answered by the running worker
    std::thread worker_;
    LocalProfile profile_;
    std::string defaultLeaderboard_;
    std::atomic<bool> signedIn_{false};

    // The writer: reports in order, answered from its thread.
    std::mutex writeM_;
    std::condition_variable writeWake_, writeIdle_;
    std::deque<std::function<void()>> writes_;
    bool writing_ = false;
    bool writerStop_ = false;
    std::thread writer_;
    // Titles of achievements newly unlocked by the writer, for the main thread's notes, and the
    // last screen page it read.
    std::mutex unlockedM_;
    std::vector<std::string> newUnlocks_;
    std::optional<GamesScreenPage> readPage_;
};

}  // namespace dravio::platform
