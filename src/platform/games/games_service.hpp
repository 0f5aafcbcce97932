#pragma once
// The games service: a signed-in player, one leaderboard and a handful of achievements, with
// the service's own screens for both. The game talks to it only through this interface; which
// backend runs is chosen at start-up ("games": {"backend": ...} in settings.json, or --games):
//
//   local     the desktop's own service: a local profile, scores and unlocks kept in SQLite in
//             the data folder, screens drawn with the game's UI toolkit (the default)
//   scripted  answers as the automation script tells it (tests)
//
// Threads: every operation is called on the main thread. The sign-in and report callbacks may
// arrive on another thread, as a phone's service delivers them; callers only record the result
// there and act on it on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dravio::platform {

// Outcome of a sign-in. Everything but Success is a named failure.
enum class SignInStatus { Success, Canceled, NetworkError, InternalError, NotAuthorized, Failed };
const char* signInStatusName(SignInStatus s);
// Reads a status by its name; false for an unknown name.
bool signInStatusFromName(const std::string& name, SignInStatus& out);

// An achievement as the service's console describes it (the local backend shows these).
struct AchievementInfo {
    std::string id;
    std::string title;
    int threshold = 0;  // score that unlocks it, for the description
};

// What the game registered with the service: its leaderboard and achievements.
struct GamesCatalog {
    std::string leaderboardId;
    std::string leaderboardTitle = "High scores";
    std::vector<AchievementInfo> achievements;
    const AchievementInfo* achievement(const std::string& id) const {
        for (auto& a : achievements)
            if (a.id == id) return &a;
        return nullptr;
    }
};

class GamesService {
public:
    using SignInCallback = std::function<void(SignInStatus)>;
    using ReportCallback = std::function<void(bool success)>;

    virtual ~GamesService() = default;
    virtual const char* backendName() const = 0;

    virtual void setDebugLog(bool on) {}
    // Makes the service the platform's social service (nothing to do on the desktop).
    virtual void activate() {}
    // The leaderboard that the leaderboard screen opens on.
    virtual void setDefaultLeaderboard(const std::string& id) = 0;

    // Starts a sign-in; the callback gets its outcome, possibly on another thread.
    virtual void authenticate(SignInCallback done) = 0;
    virtual bool isSignedIn() const = 0;
    virtual std::string userName() const = 0;
    virtual std::string userId() const = 0;

    // Posts a score; `done` gets whether the service took it (possibly on another thread).
    virtual void reportScore(int64_t score, const std::string& leaderboardId, ReportCallback done) = 0;
    // Reports progress towards an achievement, 100 meaning complete.
    virtual void reportProgress(const std::string& achievementId, double progress, ReportCallback done) = 0;

    virtual void showLeaderboardUI() = 0;
    virtual void showAchievementsUI() = 0;

    // The game is about to quit (main thread, before its last save): a sign-in still under way
    // answers now, when the backend can tell its outcome without waiting, so that a quit right
    // after a sign-in keeps what it decided. Returns once the answer has been given.
    virtual void finishSignIn() {}
};

// ---- the process-wide service ----

// The service the game uses. Until one is installed, a scripted service that never answers a
// sign-in stands in (nothing is signed in, nothing is stored).
GamesService& gamesService();
// Installs a service; returns the previous one (the caller ends it, which waits for its threads).
std::unique_ptr<GamesService> setGamesService(std::unique_ptr<GamesService> s);

}  // namespace dravio::platform
