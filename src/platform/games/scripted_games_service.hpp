#pragma once
// The games service that tests and automation scripts drive. A sign-in either waits until the
// script answers it or is answered at once, as `answer` says; scores and achievement reports
// are recorded and answered with `reportsSucceed`. Every callback runs on a thread of its own,
// the way a phone's service calls back, so the game's relays are exercised for real.
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/games/games_service.hpp"

namespace dravio::platform {

class ScriptedGamesService final : public GamesService {
public:
    // `answer` values: "hold" (wait for resolveSignIn) or a status name ("Success",
    // "Canceled", "NetworkError", ...) to answer every sign-in with at once.
    static constexpr const char* kHold = "hold";

    ScriptedGamesService() = default;
    // Waits for the callbacks still running.
    ~ScriptedGamesService() override;

    const char* backendName() const override { return "scripted"; }
    void setDefaultLeaderboard(const std::string& id) override;
    void authenticate(SignInCallback done) override;
    bool isSignedIn() const override { return signedIn_.load(); }
    std::string userName() const override;
    std::string userId() const override;
    void reportScore(int64_t score, const std::string& leaderboardId, ReportCallback done) override;
    void reportProgress(const std::string& achievementId, double progress, ReportCallback done) override;
    void showLeaderboardUI() override;
    void showAchievementsUI() override;

    // ---- driven by the script ----
    // Answers the waiting sign-in from another thread; false when none waits.
    bool resolveSignIn(SignInStatus status);
    void setAnswer(const std::string& answer);  // "hold" or a status name; unknown names are refused
    std::string answer() const;
    void setReportsSucceed(bool on);
    bool reportsSucceed() const;
    void setUser(const std::string& name, const std::string& id);
    // Drops the signed-in player (a sign-out on the service's side).
    void signOutPlayer() { signedIn_ = false; }

    // ---- what the game did ----
    int signInRequests() const;
    bool signInWaiting() const;
    std::vector<int64_t> postedScores() const;
    std::vector<std::string> reportedAchievements() const;
    std::string defaultLeaderboard() const;
    int leaderboardShown() const;
    int achievementsShown() const;
    int reportsAnswered() const { return reportsAnswered_.load(); }
    // Waits until every callback started so far has run (tests).
    void waitForCallbacks();

private:
    void deliver(std::function<void()> fn);  // runs fn on a new thread

    mutable std::mutex m_;
    std::string answer_ = kHold;
    bool reportsSucceed_ = true;
    std::string userName_ = "Script Player";
    std::string userId_ = "scripted-0001";
    std::string defaultLeaderboard_;
    SignInCallback waiting_;
    int signInRequests_ = 0;
    std::vector<int64_t> scores_;
    std::vector<std::string> achievements_;
    int leaderboardShown_ = 0;
    int achievementsShown_ = 0;
    std::vector<std::thread> threads_;
    std::atomic<bool> signedIn_{false};
    std::atomic<int> reportsAnswered_{0};
};

}  // namespace dravio::platform
