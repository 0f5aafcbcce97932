#pragma once
// GPGSManager — the game's side of the games service: sign-in, the leaderboard post, the five
// score achievements and the service's two screens. One instance per app run, made when first
// used (`Instance`). The rest of the game calls it through MyGameCenterManagerGlobal.
//
// Only the first Authenticate of an app run reaches the service: `mAuthenticating` is set when
// it starts and never cleared, so a later call while not signed in is ignored with a warning
// (the player who cancelled or failed signs in again after the next start).
//
// The service answers a sign-in on a thread of its own. That thread only leaves the status in
// a mailbox; DeliverSignInResults, called every frame on the main thread by
// MyGameCenterManagerGlobal, runs OnSignInResult there, so the log lines, the events and the
// stored flag all happen on the main thread.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "platform/games/games_service.hpp"

namespace dravio {

class GPGSManager {
public:
    static GPGSManager& Instance();
    // Forgets the instance, as a new app run would start (tests). Answers still on their way
    // to the old instance are dropped.
    static void ResetForNewRun();
    // Whether the instance has been made in this app run.
    static bool HasInstance();

    // ---- data ----
    bool mAuthenticating = false;               // set when a sign-in starts; never cleared in the app run
    std::string defaultLeaderBoardID;           // the leaderboard, GPGSIds.leaderboard_scores
    static inline Event<> authenticateSuccess;  // a sign-in succeeded
    static inline Event<> authenticateFailed;   // a sign-in failed or was cancelled

    // One score achievement: reached at `threshold` points in a run.
    struct ScoreStep {
        int threshold;
        const std::string* id;
        const char* title;
    };
    // The five, lowest first: 250, 500, 1000, 2000, 5000.
    static const std::array<ScoreStep, 5>& ScoreSteps();

    // ---- operations ----
    void Authenticate();
    void OnSignInResult(platform::SignInStatus status);
    // The service keeps the player signed in; the menu clears the stored flag instead.
    void SignOut() {}
    bool IsSignedIn() const;
    void PostToLeaderboard(int64_t score);
    void ScoreAchievements(int64_t score);
    void UnlockAchievement(const std::string& id);
    void ShowLeaderboardUI();
    void ShowAchievementsUI();

    // Main thread, every frame: handles the sign-in answers that arrived since the last call.
    void DeliverSignInResults();

private:
    GPGSManager();
    // Where the service's thread leaves its answers.
    struct Mailbox {
        std::mutex m;
        std::vector<platform::SignInStatus> answers;
    };
    std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
    static std::unique_ptr<GPGSManager> sInstance;
};

}  // namespace dravio
