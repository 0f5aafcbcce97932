// The games service as the game uses it: sign-in through the relay, the stored will-sign-in
// flag, the score achievements, and what a failed sign-in leaves for the next launch.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <thread>

#include "../../engine/engine_fixture.hpp"
#include "../../platform/log_capture.hpp"
#include "../../platform/temp_dir.hpp"
#include "game/core/scene_names.hpp"
#include "game/save/secure_save_game_manager.hpp"
#include "game/services/gpgs_ids.hpp"
#include "game/services/gpgs_manager.hpp"
#include "game/services/my_game_center_manager_global.hpp"
#include "game/session/game_reset.hpp"
#include "game/session/games_services_install.hpp"
#include "platform/games/scripted_games_service.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio::test {
namespace {

using platform::ScriptedGamesService;
using platform::SignInStatus;

// Runs the game's sign-in code on an in-memory store and a scripted service that answers only when
// a test tells it to. The answer arrives on the service's own thread and takes effect in a later
// engine frame, so a test has to resolve, wait and run a frame before it looks at the result.
class GamesServicesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // setStore hands back the store it replaces. It is kept here so that TearDown can put it
        // back.
        oldStore = platform::setStore(std::make_unique<platform::MemoryKeyValueStore>());
        resetGame();
        auto s = std::make_unique<ScriptedGamesService>();
        // The raw pointer is taken before the move, as the unique_ptr is empty afterwards.
        service = s.get();
        platform::setGamesService(std::move(s));
    }
    void TearDown() override {
        // The memory store is swapped out last, so whatever the service, the engine or the
        // manager's reset still write on the way down lands there and not in the restored store.
        platform::setGamesService(nullptr);
        engine.reset();
        GPGSManager::ResetForNewRun();
        platform::setStore(std::move(oldStore));
    }

    // Answers the waiting sign-in from the service's thread and lets the main thread see it.
    void answer(SignInStatus s) {
        // There must be a sign-in waiting, or resolveSignIn returns false. waitForCallbacks makes
        // sure the answer has been delivered before the frame that handles it. A failed ASSERT
        // here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(service->resolveSignIn(s));
        service->waitForCallbacks();
        engine->runFrames(1);
    }
    // The whole path to a signed-in player, for tests that are about what comes afterwards.
    void signIn() {
        MyGameCenterManagerGlobal::Authenticate();
        answer(SignInStatus::Success);
        ASSERT_TRUE(MyGameCenterManagerGlobal::IsSignedIn());
    }

    std::unique_ptr<platform::KeyValueStore> oldStore;
    // Not owned: the platform holds the service, and this pointer is good only while that one
    // stays installed. Tests that call installGamesServices ask platform::gamesService() for the
    // current one instead.
    ScriptedGamesService* service = nullptr;
};

// Looks for a whole line, level word included, such as "warning Ignoring repeated call to
// Authenticate().". Each line is copied so that its line ending can be stripped before the
// comparison.
bool logged(const dravio::testing::LogCapture& log, const std::string& line) {
    for (auto l : log.lines()) {
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
        if (l == line) return true;
    }
    return false;
}

// ---- score achievements ----

struct AchievementCase {
    int score;
    std::vector<int> unlocked;  // thresholds, in reporting order
};

// The parameter comes in through WithParamInterface because the fixture already derives from a
// plain test class.
class ScoreAchievementsTest : public GamesServicesTest, public ::testing::WithParamInterface<AchievementCase> {};

TEST_P(ScoreAchievementsTest, UnlocksEveryThresholdReachedInOrder) {
    signIn();
    MyGameCenterManagerGlobal::scoreAchievements(GetParam().score);
    std::vector<std::string> want;
    // Turns the expected thresholds into ids through the manager's own table, so the cases do not
    // depend on the id texts. The vectors are compared whole: a missing, extra or misplaced
    // achievement fails.
    for (int t : GetParam().unlocked)
        for (const auto& step : GPGSManager::ScoreSteps())
            if (step.threshold == t) want.push_back(*step.id);
    EXPECT_EQ(service->reportedAchievements(), want);
}

// The scores sit on both sides of the thresholds: 249 unlocks nothing and 250 the first; 1999
// stops at 1000 while 2000 adds the next. A score far above the last threshold unlocks no more
// than 5000 does.
INSTANTIATE_TEST_SUITE_P(Scores, ScoreAchievementsTest,
                         ::testing::Values(AchievementCase{0, {}}, AchievementCase{249, {}},
                                           AchievementCase{250, {250}}, AchievementCase{499, {250}},
                                           AchievementCase{500, {250, 500}}, AchievementCase{1999, {250, 500, 1000}},
                                           AchievementCase{2000, {250, 500, 1000, 2000}},
                                           AchievementCase{4999, {250, 500, 1000, 2000}},
                                           AchievementCase{5000, {250, 500, 1000, 2000, 5000}},
                                           AchievementCase{123456, {250, 500, 1000, 2000, 5000}}),
                         [](const auto& info) { return "score" + std::to_string(info.param.score); });

TEST_F(GamesServicesTest, TheIdsComeFromTheSettingsAndABadOneKeepsItsValue) {
    dravio::testing::LogCapture log;
    // One valid id and one with blanks in it. The first replaces the built-in value, the second is
    // refused with one error and leaves the leaderboard id as it was.
    GPGSIds::configure(nlohmann::json::parse(
        R"({"ids": {"achievement_score_1000_points": "OURS00000000001000", "leaderboard_scores": "has a blank"}})"));
    EXPECT_EQ(GPGSIds::achievement_score_1000_points, "OURS00000000001000");
    EXPECT_EQ(GPGSIds::leaderboard_scores, "DRVLB0000000000001");
    EXPECT_EQ(log.errors().size(), 1u);
    GPGSManager::ResetForNewRun();
    signIn();
    MyGameCenterManagerGlobal::scoreAchievements(1000);
    // A score of 1000 unlocks 250, 500 and 1000 in that order, so the configured id is the last
    // one reported.
    EXPECT_EQ(service->reportedAchievements().back(), "OURS00000000001000");
}

// ---- posts only while signed in ----

TEST_F(GamesServicesTest, NothingIsPostedOrShownWhileNotSignedIn) {
    // Four calls before any sign-in. They must be dropped, not saved up: after the sign-in below,
    // the list holds a single 1200 and each screen has been shown once.
    MyGameCenterManagerGlobal::postScore(1200);
    MyGameCenterManagerGlobal::scoreAchievements(5000);
    MyGameCenterManagerGlobal::showLeaderBoard();
    MyGameCenterManagerGlobal::showAchievements();
    EXPECT_TRUE(service->postedScores().empty());
    EXPECT_TRUE(service->reportedAchievements().empty());
    EXPECT_EQ(service->leaderboardShown(), 0);
    EXPECT_EQ(service->achievementsShown(), 0);

    signIn();
    MyGameCenterManagerGlobal::postScore(1200);
    MyGameCenterManagerGlobal::showLeaderBoard();
    MyGameCenterManagerGlobal::showAchievements();
    EXPECT_EQ(service->postedScores(), std::vector<int64_t>{1200});
    EXPECT_EQ(service->defaultLeaderboard(), GPGSIds::leaderboard_scores);
    EXPECT_EQ(service->leaderboardShown(), 1);
    EXPECT_EQ(service->achievementsShown(), 1);
}

// ---- sign-in ----

TEST_F(GamesServicesTest, SuccessIsHandledOnTheMainThreadAndStoresTheFlag) {
    dravio::testing::LogCapture log;
    // Cleared first, so that a true flag later can only come from the successful sign-in.
    SecureSaveGameManager::saveWillAuthGoogle(false);
    // A default thread id stands for no thread, so it also tells whether the event has been raised
    // at all.
    std::thread::id raisedOn;
    auto token = GPGSManager::authenticateSuccess.subscribe([&] { raisedOn = std::this_thread::get_id(); });

    MyGameCenterManagerGlobal::Authenticate();
    EXPECT_TRUE(logged(log,
                       "info *******************************  TRY Authenticate()  "
                       "***********************************"));
    EXPECT_TRUE(GPGSManager::Instance().mAuthenticating);
    ASSERT_TRUE(service->resolveSignIn(SignInStatus::Success));
    service->waitForCallbacks();
    // The answer came on another thread; nothing happens until the main thread's frame.
    EXPECT_EQ(raisedOn, std::thread::id());
    EXPECT_FALSE(SecureSaveGameManager::getWillAuthGoogle());
    engine->runFrames(1);
    EXPECT_EQ(raisedOn, std::this_thread::get_id());
    EXPECT_TRUE(SecureSaveGameManager::getWillAuthGoogle());
    EXPECT_TRUE(logged(log, "info **** Authenticated. Hello, Script Player (scripted-0001)"));
    // The handler refers to a local variable while the event is static, so it must be removed
    // before the test returns.
    GPGSManager::authenticateSuccess.unsubscribe(token);

    // Signed in: a further call is ignored, the service is not asked again.
    MyGameCenterManagerGlobal::Authenticate();
    EXPECT_TRUE(logged(log, "warning Ignoring repeated call to Authenticate()."));
    EXPECT_EQ(service->signInRequests(), 1);
}

TEST_F(GamesServicesTest, TheServiceComponentIsMadeOnceAndSurvivesASceneLoad) {
    MyGameCenterManagerGlobal::Authenticate();
    engine->runFrames(1);
    ASSERT_FALSE(MyGameCenterManagerGlobal::IsDestroyed());
    MyGameCenterManagerGlobal* mine = MyGameCenterManagerGlobal::Instance();
    EXPECT_EQ(mine->gameObject().name, "MyGameCenterManagerGlobal");
    ASSERT_TRUE(w().loadSceneNow("alpha"));
    // The same pointer after the load means the component was carried over, not made again.
    EXPECT_EQ(MyGameCenterManagerGlobal::Instance(), mine);
    // The relay still runs after the load.
    answer(SignInStatus::Canceled);
    EXPECT_FALSE(SecureSaveGameManager::getWillAuthGoogle());
}

class FailedSignInTest : public GamesServicesTest, public ::testing::WithParamInterface<SignInStatus> {};

// A failed answer leaves mAuthenticating set, and further calls in the same run are ignored with a
// warning. The stored flag is cleared too, which carries the refusal over to the next launch.
TEST_P(FailedSignInTest, ASecondTryIsIgnoredAndTheNextLaunchDoesNotSignIn) {
    dravio::testing::LogCapture log;
    MyGameCenterManagerGlobal::Authenticate();
    answer(GetParam());
    EXPECT_FALSE(MyGameCenterManagerGlobal::IsSignedIn());
    EXPECT_TRUE(
        logged(log, std::string("info **** Failed to authenticate with ") + platform::signInStatusName(GetParam())));
    EXPECT_FALSE(SecureSaveGameManager::getWillAuthGoogle());

    // The menu's sign-in button in the same run: the warning, and the service is not asked.
    MyGameCenterManagerGlobal::Authenticate();
    EXPECT_TRUE(logged(log, "warning Ignoring repeated call to Authenticate()."));
    EXPECT_TRUE(GPGSManager::Instance().mAuthenticating);
    EXPECT_EQ(service->signInRequests(), 1);
    EXPECT_FALSE(service->signInWaiting());

    // The next launch, straight into a run: no sign-in by itself.
    GPGSManager::ResetForNewRun();
    dravio::testing::TempDir data;
    auto launch = installGamesServices(*engine, data.path(), "scripted", "lvl_son2_truck");
    EXPECT_FALSE(launch->signInStarted);
    // Asked of the service now installed, whose count starts at 0; the request made earlier was
    // counted by the fixture's own service.
    EXPECT_EQ(dynamic_cast<ScriptedGamesService&>(platform::gamesService()).signInRequests(), 0);
}

// Cancelling, network trouble, an internal error and a refusal must all end the same way. The
// status name also becomes the test's name, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Statuses, FailedSignInTest,
                         ::testing::Values(SignInStatus::Canceled, SignInStatus::NetworkError,
                                           SignInStatus::InternalError, SignInStatus::NotAuthorized),
                         [](const auto& info) { return std::string(platform::signInStatusName(info.param)); });

TEST_F(GamesServicesTest, ALaunchStraightIntoARunSignsInWhenTheFlagAllows) {
    dravio::testing::TempDir data;
    // Launching straight into a run passes by the start-up scene, so the install itself has to
    // begin the sign-in.
    auto launch = installGamesServices(*engine, data.path(), "scripted", "lvl_son2_truck");
    EXPECT_TRUE(launch->signInStarted);
    auto& s = dynamic_cast<ScriptedGamesService&>(platform::gamesService());
    EXPECT_EQ(s.signInRequests(), 1);
    // The component is there to take the answer, and it outlives the first scene load.
    ASSERT_FALSE(MyGameCenterManagerGlobal::IsDestroyed());
    // The answer is held back until after this load, so it can only be handled if the component
    // survived it.
    ASSERT_TRUE(w().loadSceneNow("alpha"));
    ASSERT_FALSE(MyGameCenterManagerGlobal::IsDestroyed());
    ASSERT_TRUE(s.resolveSignIn(SignInStatus::Success));
    s.waitForCallbacks();
    engine->runFrames(1);
    EXPECT_TRUE(MyGameCenterManagerGlobal::IsSignedIn());
    EXPECT_TRUE(SecureSaveGameManager::getWillAuthGoogle());
}

TEST_F(GamesServicesTest, TheStartUpSceneIsLeftToSignInByItself) {
    dravio::testing::TempDir data;
    // Differs from the launch above only in the scene name. Signing in here as well would ask the
    // service twice, once by the install and once by the scene.
    auto launch = installGamesServices(*engine, data.path(), "scripted", kStartUpScene);
    EXPECT_FALSE(launch->signInStarted);
    EXPECT_EQ(dynamic_cast<ScriptedGamesService&>(platform::gamesService()).signInRequests(), 0);
}

}  // namespace
}  // namespace dravio::test
