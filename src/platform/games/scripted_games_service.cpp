/*
 * Plays a games service for tests: it records what the game asks and answers as it was told to,
 * without storing or showing anything. A sign-in is either answered at once or held until
 * resolveSignIn() is called. Callbacks go through deliver(), which gives each a thread of its own,
 * so they run without m_ held and in no fixed order.
 */
#include "platform/games/scripted_games_service.hpp"

#include "engine/core/log.hpp"

namespace dravio::platform {

// The report callbacks still count on this object after they answer, so their threads must end
// before its members go.
ScriptedGamesService::~ScriptedGamesService() { waitForCallbacks(); }

void ScriptedGamesService::deliver(std::function<void()> fn) {
    std::lock_guard lock(m_);
    threads_.emplace_back(std::move(fn));
}

void ScriptedGamesService::waitForCallbacks() {
    std::vector<std::thread> running;
    {
        std::lock_guard lock(m_);
        // Taken out under the lock but joined without it: a callback may call a method that needs
        // m_, and joining with the lock held would then never end.
        running.swap(threads_);
    }
    for (auto& t : running)
        if (t.joinable()) t.join();
}

void ScriptedGamesService::setDefaultLeaderboard(const std::string& id) {
    std::lock_guard lock(m_);
    defaultLeaderboard_ = id;
}

void ScriptedGamesService::authenticate(SignInCallback done) {
    SignInStatus status = SignInStatus::Success;
    bool now = false;
    {
        std::lock_guard lock(m_);
        // Counted before the answer is chosen, so held sign-ins are included.
        ++signInRequests_;
        if (answer_ == kHold) {
            waiting_ = std::move(done);
            return;
        }
        // The result is not checked because setAnswer() refuses unknown names.
        signInStatusFromName(answer_, status);
        now = true;
    }
    if (now) {
        // Set before the callback's thread starts, so the callback already finds the player signed
        // in. A failing status does not sign out a player who was in before.
        if (status == SignInStatus::Success) signedIn_ = true;
        deliver([done = std::move(done), status] {
            if (done) done(status);
        });
    }
}

bool ScriptedGamesService::resolveSignIn(SignInStatus status) {
    SignInCallback cb;
    {
        std::lock_guard lock(m_);
        if (!waiting_) return false;
        cb = std::move(waiting_);
        // A moved-from function may still hold something, so it is cleared by hand; otherwise
        // signInWaiting() could go on saying true.
        waiting_ = nullptr;
    }
    if (status == SignInStatus::Success) signedIn_ = true;
    deliver([cb = std::move(cb), status] { cb(status); });
    return true;
}

std::string ScriptedGamesService::userName() const {
    std::lock_guard lock(m_);
    return signedIn_ ? userName_ : std::string();
}

std::string ScriptedGamesService::userId() const {
    std::lock_guard lock(m_);
    return signedIn_ ? userId_ : std::string();
}

void ScriptedGamesService::reportScore(int64_t score, const std::string& leaderboardId, ReportCallback done) {
    bool ok;
    {
        std::lock_guard lock(m_);
        // Decided at the call: switching reportsSucceed afterwards does not change an answer on
        // its way.
        ok = reportsSucceed_ && signedIn_;
        scores_.push_back(score);  // every call counts: tests check that the game asked only when it should
    }
    deliver([this, done = std::move(done), ok] {
        if (done) done(ok);
        // Goes up after the callback has returned, so a test that sees the new count knows the
        // game has had its answer.
        ++reportsAnswered_;
    });
}

void ScriptedGamesService::reportProgress(const std::string& achievementId, double progress, ReportCallback done) {
    bool ok;
    {
        std::lock_guard lock(m_);
        ok = reportsSucceed_ && signedIn_;
        // A report of 99 is answered like the others but not listed; an id reported complete twice
        // is listed twice.
        if (progress >= 100.0) achievements_.push_back(achievementId);
    }
    deliver([this, done = std::move(done), ok] {
        if (done) done(ok);
        ++reportsAnswered_;
    });
}

void ScriptedGamesService::showLeaderboardUI() {
    std::lock_guard lock(m_);  // counted whether signed in or not, as the reports are
    ++leaderboardShown_;
}

void ScriptedGamesService::showAchievementsUI() {
    std::lock_guard lock(m_);
    ++achievementsShown_;
}

void ScriptedGamesService::setAnswer(const std::string& answer) {
    SignInStatus s;
    if (answer != kHold && !signInStatusFromName(answer, s)) {
        // This reads the old value through answer(), which takes m_ itself, so the lock is taken
        // only after the check.
        log::warn("scripted games service: unknown sign-in answer '{}'; keeping '{}'", answer, this->answer());
        return;
    }
    std::lock_guard lock(m_);
    answer_ = answer;
}

std::string ScriptedGamesService::answer() const {
    std::lock_guard lock(m_);
    return answer_;
}

void ScriptedGamesService::setReportsSucceed(bool on) {
    std::lock_guard lock(m_);
    reportsSucceed_ = on;
}

bool ScriptedGamesService::reportsSucceed() const {
    std::lock_guard lock(m_);
    return reportsSucceed_;
}

// A change made while the player is signed in shows at the next userName() or userId() call.
void ScriptedGamesService::setUser(const std::string& name, const std::string& id) {
    std::lock_guard lock(m_);
    userName_ = name;
    userId_ = id;
}

int ScriptedGamesService::signInRequests() const {
    std::lock_guard lock(m_);
    return signInRequests_;
}

bool ScriptedGamesService::signInWaiting() const {
    std::lock_guard lock(m_);
    return static_cast<bool>(waiting_);
}

// Returns a copy made under the lock, so the caller can walk through it while more reports arrive.
std::vector<int64_t> ScriptedGamesService::postedScores() const {
    std::lock_guard lock(m_);
    return scores_;
}

std::vector<std::string> ScriptedGamesService::reportedAchievements() const {
    std::lock_guard lock(m_);
    return achievements_;
}

std::string ScriptedGamesService::defaultLeaderboard() const {
    std::lock_guard lock(m_);
    return defaultLeaderboard_;
}

int ScriptedGamesService::leaderboardShown() const {
    std::lock_guard lock(m_);
    return leaderboardShown_;
}

int ScriptedGamesService::achievementsShown() const {
    std::lock_guard lock(m_);
    return achievementsShown_;
}

}  // namespace dravio::platform
