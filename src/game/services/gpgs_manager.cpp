/*
 * Carries sign-in, score posts, achievements and the service's screens from the game to the
 * platform's games service. Authenticate starts the sign-in; its callback only drops the status in
 * the mailbox, DeliverSignInResults empties that on the main thread, and OnSignInResult logs it
 * and raises the matching event. The calls that post, unlock or show do nothing, without a log
 * line, while nobody is signed in, and nothing is queued for later.
 */
#include "game/services/gpgs_manager.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "game/services/gpgs_ids.hpp"

namespace dravio {

std::unique_ptr<GPGSManager> GPGSManager::sInstance;

// The instance's fields are reached as GPGSManager.<field>. Reading them does not make the
// instance (a fresh one reads as it would start); writing one does, as any use of the class.
DRAVIO_STATIC_FIELDS(GPGSManager) {
    v.property("sInstance", PropertyField(
                                "bool", [] { return Json(GPGSManager::HasInstance()); }, nullptr))
        .about("the one GPGSManager has been made in this app run");
    v.property("mAuthenticating",
               PropertyField(
                   "bool", [] { return Json(GPGSManager::HasInstance() && GPGSManager::Instance().mAuthenticating); },
                   [](const Json& j, FieldContext& ctx) {
                       return FieldCodec<bool>::fromJson(j, GPGSManager::Instance().mAuthenticating, ctx);
                   }))
        .about("a sign-in has started in this app run; never cleared, so a later one is ignored");
    v.property("defaultLeaderBoardID",
               PropertyField(
                   "string",
                   [] {
                       return Json(GPGSManager::HasInstance() ? GPGSManager::Instance().defaultLeaderBoardID
                                                              : GPGSIds::leaderboard_scores);
                   },
                   [](const Json& j, FieldContext& ctx) {
                       return FieldCodec<std::string>::fromJson(j, GPGSManager::Instance().defaultLeaderBoardID, ctx);
                   }))
        .unit("leaderboard id")
        .about("the leaderboard that run scores are posted to (GPGSIds.leaderboard_scores)");
    v.property("authenticateSuccess",
               PropertyField(
                   "event",
                   [] {
                       return Json{{"subscribed", GPGSManager::authenticateSuccess.hasSubscribers()}};
                   },
                   nullptr))
        .unit("event")
        .about("raised when a sign-in succeeds; reads whether anyone listens");
    v.property("authenticateFailed",
               PropertyField(
                   "event",
                   [] {
                       return Json{{"subscribed", GPGSManager::authenticateFailed.hasSubscribers()}};
                   },
                   nullptr))
        .unit("event")
        .about("raised when a sign-in fails or is cancelled; reads whether anyone listens");
}

// Copies the id, so the instance keeps this text whatever is configured afterwards.
GPGSManager::GPGSManager() : defaultLeaderBoardID(GPGSIds::leaderboard_scores) {}

GPGSManager& GPGSManager::Instance() {
    if (!sInstance) sInstance.reset(new GPGSManager());
    return *sInstance;
}

// Destroys the instance's hold on the mailbox too, which is how late answers get lost: the
// callback's weak pointer no longer locks. References obtained from Instance() dangle afterwards.
void GPGSManager::ResetForNewRun() { sInstance.reset(); }

bool GPGSManager::HasInstance() { return sInstance != nullptr; }

// Lowest first is a rule, as ScoreAchievements stops at the first step it misses. The steps point
// at the id strings, so a configured id is used even if the table was built earlier.
const std::array<GPGSManager::ScoreStep, 5>& GPGSManager::ScoreSteps() {
    static const std::array<ScoreStep, 5> steps{{
        {250, &GPGSIds::achievement_score_250_points, "250 points"},
        {500, &GPGSIds::achievement_score_500_points, "500 points"},
        {1000, &GPGSIds::achievement_score_1000_points, "1000 points"},
        {2000, &GPGSIds::achievement_score_2000_points, "2000 points"},
        {5000, &GPGSIds::achievement_score_5000_points, "5000 points"},
    }};
    return steps;
}

bool GPGSManager::IsSignedIn() const { return platform::gamesService().isSignedIn(); }

void GPGSManager::Authenticate() {
    log::info("*******************************  TRY Authenticate()  ***********************************");
    if (IsSignedIn() || mAuthenticating) {
        log::warn("Ignoring repeated call to Authenticate().");
        return;
    }
    auto& service = platform::gamesService();
    service.setDebugLog(true);
    service.activate();
    service.setDefaultLeaderboard(defaultLeaderBoardID);
    // Set before the call, so an Authenticate made while the answer is pending is turned away
    // above.
    mAuthenticating = true;
    // The answer may come on the service's thread: leave it for the main thread.
    std::weak_ptr<Mailbox> box = mailbox_;
    service.authenticate([box](platform::SignInStatus status) {
        // The lock fails once the instance is gone; when it succeeds, `b` keeps the mailbox alive
        // until the push is done.
        if (auto b = box.lock()) {
            std::lock_guard lock(b->m);
            b->answers.push_back(status);
        }
    });
}

// Swaps the answers out under the lock and handles them after releasing it. Listeners can then
// take their time without blocking the service's thread, and an answer arriving meanwhile waits
// for the next call.
void GPGSManager::DeliverSignInResults() {
    std::vector<platform::SignInStatus> answers;
    {
        std::lock_guard lock(mailbox_->m);
        answers.swap(mailbox_->answers);
    }
    for (auto s : answers) OnSignInResult(s);
}

void GPGSManager::OnSignInResult(platform::SignInStatus status) {
    if (status != platform::SignInStatus::Success) {
        log::info("**** Failed to authenticate with {}", platform::signInStatusName(status));
        if (authenticateFailed.hasSubscribers()) authenticateFailed.raise();
        return;
    }
    auto& service = platform::gamesService();
    log::info("**** Authenticated. Hello, {} ({})", service.userName(), service.userId());
    if (authenticateSuccess.hasSubscribers()) authenticateSuccess.raise();
}

void GPGSManager::PostToLeaderboard(int64_t score) {
    if (!IsSignedIn()) return;
    // The result callback is empty: whether the service took the score is not looked at.
    platform::gamesService().reportScore(score, defaultLeaderBoardID, [](bool) {});
}

// A score of 1200 unlocks the steps for 250, 500 and 1000, then stops at 2000. Nothing here
// records what was unlocked before, so each call reports the lower steps again.
void GPGSManager::ScoreAchievements(int64_t score) {
    for (const auto& step : ScoreSteps()) {
        if (score < step.threshold) break;
        UnlockAchievement(*step.id);
    }
}

void GPGSManager::UnlockAchievement(const std::string& id) {
    if (!IsSignedIn()) return;
    // 100.0 reports the achievement as complete at once; no partial progress is sent from here.
    platform::gamesService().reportProgress(id, 100.0, [](bool) {});
}

void GPGSManager::ShowLeaderboardUI() {
    if (IsSignedIn()) platform::gamesService().showLeaderboardUI();
}

void GPGSManager::ShowAchievementsUI() {
    if (IsSignedIn()) platform::gamesService().showAchievementsUI();
}

}  // namespace dravio
