// The desktop games service: a local profile signed in from a worker thread, the scores and
// unlocks in the data folder, and its two screens with the back key.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <sqlite3.h>
#include "../engine/engine_fixture.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/localization.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/ui_root.hpp"
#include "engine/ui/ui_system.hpp"
#include "platform/games/achievement_toast.hpp"
#include "platform/games/games_service_screen.hpp"
#include "platform/games/local_games_service.hpp"
#include "temp_dir.hpp"

namespace dravio::test {
namespace {

using namespace dravio::platform;

// Remembers whether any frame's update saw the back key.
class BackKeyWatcher : public Component {
    DRAVIO_COMPONENT(BackKeyWatcher)
public:
    // Static, so it outlives the component and any test. A test that reads it has to set it to
    // zero first.
    static inline int seen = 0;
    void onUpdate() override { seen += Input::backKeyDown() ? 1 : 0; }
};

// Boots an engine with input and gives each test a service on its own temporary data folder. Tests
// sign in themselves, because what happens before the sign-in is tested too.
class LocalGamesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineOptions o = options();
        o.input = true;
        boot(std::move(o));
        service = make("Deniz");
    }
    void TearDown() override {
        // The service was given a pointer to the engine and has to go first. Input is global state
        // and is reset so that no key stays down for the next test.
        service.reset();
        engine.reset();
        Input::reset();
    }
    // May be called again in the same test to play another launch, since the data folder stays the
    // same.
    std::unique_ptr<LocalGamesService> make(const std::string& name) {
        LocalGamesConfig cfg;
        cfg.dataDir = data.path();
        cfg.playerName = name;
        cfg.signInSeconds = 0.01;
        // A try at a locked file waits at most 0.1 seconds and the next one follows 0.05 seconds
        // later, so the tests that lock the records go through several tries in under half a
        // second.
        cfg.busyTimeoutMs = 100;
        cfg.retrySeconds = 0.05;
        cfg.catalog.leaderboardId = "BOARD";
        // Gives achievements such as id A250, title "250 points" and target 250, in rising order.
        // The screen's rows are expected in this order.
        for (int t : {250, 500, 1000, 2000, 5000})
            cfg.catalog.achievements.push_back({"A" + std::to_string(t), std::to_string(t) + " points", t});
        return std::make_unique<LocalGamesService>(cfg, engine.get());
    }
    // Signs in and waits for the worker's answer; returns the thread it came on.
    std::thread::id signIn(LocalGamesService& s) {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        std::thread::id on;
        // Starts as Failed, so a missing answer cannot pass for a success.
        SignInStatus got = SignInStatus::Failed;
        s.authenticate([&](SignInStatus st) {
            std::lock_guard lock(m);
            got = st;
            on = std::this_thread::get_id();
            done = true;
            // Notified with the lock still held, so the waiting thread cannot return and destroy
            // the condition variable during the call.
            cv.notify_all();
        });
        std::unique_lock lock(m);
        // The predicate covers an answer that came before the wait began, as well as a wake-up
        // without one.
        EXPECT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return done; }));
        EXPECT_EQ(got, SignInStatus::Success);
        return on;
    }
    // Runs frames until the open screen has its records (they are read on the writer thread).
    GamesServiceScreen* loaded() {
        for (int i = 0; i < 2000; ++i) {
            GamesServiceScreen* s = GamesServiceScreen::current();
            // Null means that no screen is open, or after the loop that its records did not come
            // within 2000 rounds, so callers check for null. The screen is asked for anew each
            // round because a frame may have closed it.
            if (!s || !s->loading) return s;
            engine->frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return nullptr;
    }
    // Reads a cell through the names of the row and cell objects, both counted from 0. A missing
    // one gives a marker text instead of a crash, so the failed comparison says what was absent.
    std::string cell(int row, int col) {
        GamesServiceScreen* s = GamesServiceScreen::current();
        if (!s) return "<no screen>";
        GameObject* r = s->gameObject().findChild("Row" + std::to_string(row));
        GameObject* c = r ? r->findChild("Cell" + std::to_string(col)) : nullptr;
        return c && c->getComponent<Label>() ? c->getComponent<Label>()->text() : "<no cell>";
    }
    // Needs an open screen, so it is called after loaded() has returned one.
    std::string subtitle() {
        GameObject* t = GamesServiceScreen::current()->gameObject().findChild("Subtitle");
        return t->getComponent<Label>()->text();
    }

    // Declared before the service and therefore destroyed after it: the folder must still be there
    // when the service closes its files.
    dravio::testing::TempDir data;
    std::unique_ptr<LocalGamesService> service;
};

TEST_F(LocalGamesTest, SignsInTheLocalProfileFromAWorkerThread) {
    EXPECT_FALSE(service->isSignedIn());
    EXPECT_EQ(service->userName(), "");
    const auto on = signIn(*service);
    EXPECT_NE(on, std::this_thread::get_id());
    EXPECT_TRUE(service->isSignedIn());
    EXPECT_EQ(service->userName(), "Deniz");
    EXPECT_EQ(service->userId().rfind("local:", 0), 0u);
    // The prefix "local:" has six characters, so something must follow it.
    EXPECT_GT(service->userId().size(), 6u);
}

TEST(LocalProfile, TakesTheOperatingSystemsUserUnlessTheSettingsNameOne) {
    const LocalProfile os = localProfile("");
    EXPECT_FALSE(os.name.empty());
    EXPECT_EQ(os.id.rfind("local:", 0), 0u);
    // The leading spaces and the line break are dropped and everything from the comma on is cut,
    // which leaves "Ayse".
    const LocalProfile named = localProfile("  Ay\nse,room 4 ");
    EXPECT_EQ(named.name, "Ayse");
    EXPECT_EQ(named.id, os.id);  // renaming keeps the scores of the same player
}

TEST_F(LocalGamesTest, ScoresAndUnlocksAreKeptAcrossLaunchesAndOnlyWhileSignedIn) {
    // Each answer, in the order of the reports, from the writer's thread.
    std::mutex m;
    std::vector<bool> answers;
    std::vector<std::thread::id> threads;
    auto record = [&](bool r) {
        std::lock_guard lock(m);
        answers.push_back(r);
        threads.push_back(std::this_thread::get_id());
    };
    // Reported before the sign-in: it is answered with false and must not turn up among the stored
    // scores later.
    service->reportScore(900, "BOARD", record);
    signIn(*service);
    service->reportScore(1200, "BOARD", record);
    service->reportProgress("A250", 100.0, record);
    service->reportProgress("NOT_OURS", 100.0, record);
    // After this no more answers are on their way, so the vectors can be read without the lock.
    service->waitForWrites();
    // In the order of the calls: the score before the sign-in is refused, 1200 and A250 are
    // written, and an id that is not in the catalog is refused.
    EXPECT_EQ(answers, (std::vector<bool>{false, true, true, false}));
    for (auto t : threads) EXPECT_NE(t, std::this_thread::get_id());
    // Taken now, because the service that knows it is about to be replaced.
    const std::string me = service->userId();
    service->reportScore(1300, "BOARD", nullptr);  // the game quits right after this post

    // The new service is built first and the assignment then destroys the old one. The old one
    // must have written 1300 by the end of its destructor, since the next line already counts it.
    service = make("Deniz");  // the next launch
    // The two are 1200 and 1300. The refused 900 is not among them.
    EXPECT_EQ(service->database().scoreCount("BOARD"), 2);
    EXPECT_EQ(service->database().bestScore(me, "BOARD").value_or(-1), 1300);
    EXPECT_EQ(service->database().unlocks(me).size(), 1u);
    EXPECT_EQ(service->database().unlocks(me).count("A250"), 1u);
}

TEST_F(LocalGamesTest, ANewUnlockShowsOneToastAndARepeatedOneNone) {
    signIn(*service);
    // Four reports but two new unlocks: the repeated ids must not put anything in the queue.
    for (const char* id : {"A250", "A500", "A250", "A500"}) service->reportProgress(id, 100.0, nullptr);
    service->waitForWrites();
    // The unlocks are written by now, but the toast is a game object and may be made on the main
    // thread alone, so it appears with the next frame.
    EXPECT_TRUE(w().findComponents<AchievementToast>(true).empty()) << "made off the main thread";
    engine->runFrames(1);
    auto toasts = w().findComponents<AchievementToast>(true);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->showing, "250 points");
    EXPECT_EQ(toasts[0]->queued, 1);
    // One note after the other, in real time, and then the toast is gone.
    engine->runFor(AchievementToast::kShowSeconds + 0.1);
    ASSERT_EQ(w().findComponents<AchievementToast>(true).size(), 1u);
    EXPECT_EQ(toasts[0]->showing, "500 points");
    engine->runFor(AchievementToast::kShowSeconds + 0.1);
    EXPECT_TRUE(w().findComponents<AchievementToast>().empty());
}

TEST_F(LocalGamesTest, LeaderboardShowsTheBestScoresWithThePlayersBestAndRank) {
    service->showLeaderboardUI();
    EXPECT_FALSE(GamesServiceScreen::isOpen()) << "no screen before the sign-in";
    signIn(*service);
    // A rival put straight into the records, so that the local player is not first.
    service->database().putPlayer("local:other", "Ece");
    service->database().addScore("local:other", "BOARD", 3000, "2026-01-01T00:00:00Z");
    // With the rival there are thirteen scores. Sorted, they begin 3000, 2500, 1800, 1200 and
    // reach 600 at row 9, counted from 0.
    for (int s : {400, 1800, 2500, 100, 250, 600, 700, 800, 900, 1000, 1100, 1200})
        service->reportScore(s, "BOARD", nullptr);
    // Opened without waiting for the writes. The rows below are right only if the screen's reading
    // takes its turn after the reports made before it.
    service->showLeaderboardUI();
    GamesServiceScreen* screen = loaded();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->page, "leaderboard");
    EXPECT_EQ(screen->rowCount, LocalGamesService::kLeaderboardRows);
    EXPECT_EQ(cell(0, 1), "Ece");
    EXPECT_EQ(cell(0, 2), "3000");
    // The first column shows the place counted from 1, so row 1 is place 2.
    EXPECT_EQ(cell(1, 0), "2");
    EXPECT_EQ(cell(1, 2), "2500");
    EXPECT_EQ(cell(9, 2), "600");
    // The rank counts players and not scores: one player has a better best, which makes it 2 of 2
    // although the board holds thirteen scores.
    EXPECT_EQ(subtitle(), "Deniz  ·  best 2500  ·  rank 2 of 2");
}

TEST_F(LocalGamesTest, AchievementsShowAllFiveLockedOrWithTheirDate) {
    signIn(*service);
    service->reportProgress("A250", 100.0, nullptr);
    service->reportProgress("A1000", 100.0, nullptr);
    service->reportProgress("A2000", 40.0, nullptr);  // not complete: still locked
    service->showAchievementsUI();
    GamesServiceScreen* screen = loaded();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->page, "achievements");
    EXPECT_EQ(screen->rowCount, 5);
    const std::vector<std::string> status = {cell(0, 2), cell(1, 2), cell(2, 2), cell(3, 2), cell(4, 2)};
    // The date is that of the test run, so just the start of the year is compared.
    EXPECT_EQ(status[0].rfind("Unlocked 20", 0), 0u) << status[0];
    EXPECT_EQ(status[1], "Locked");
    EXPECT_EQ(status[2].rfind("Unlocked 20", 0), 0u) << status[2];
    EXPECT_EQ(status[3], "Locked");
    EXPECT_EQ(status[4], "Locked");
    EXPECT_EQ(cell(4, 0), "5000 points");
    EXPECT_EQ(cell(4, 1), "Score 5000 in one run");
    EXPECT_EQ(subtitle(), "Deniz  ·  2 of 5 unlocked");
}

TEST_F(LocalGamesTest, TheBackKeyClosesTheScreenAndGoesNoFurther) {
    // The counter is static and could hold presses from an earlier test.
    BackKeyWatcher::seen = 0;
    w().create("watcher")->addComponent<BackKeyWatcher>();
    signIn(*service);
    service->showAchievementsUI();
    ASSERT_NE(loaded(), nullptr);

    Input::keyEvent("escape", true);
    engine->runFrames(1);
    Input::keyEvent("escape", false);
    // Frames after the closing are watched too, because the press must not reach the game late,
    // once the screen is gone.
    engine->runFrames(2);
    EXPECT_FALSE(GamesServiceScreen::isOpen());
    EXPECT_EQ(BackKeyWatcher::seen, 0) << "the key that closed the screen reached the game as well";

    // With no screen open the key is the game's again.
    Input::keyEvent("escape", true);
    engine->runFrames(1);
    // Also proves that the watcher works. Without this, the zero above could come from a watcher
    // that never sees a key.
    EXPECT_EQ(BackKeyWatcher::seen, 1);
}

TEST_F(LocalGamesTest, TheScreenTakesTheTouchesMeantForTheGameBehindIt) {
    UiSystem& ui = engine->install<UiSystem>(SystemOrder::kUi);
    GameObject* gameUi = w().create("GameUi");
    gameUi->addComponent<UiRoot>();
    GameObject* pause = w().create("Button_PAUSE", gameUi);
    pause->transform.setLocalPosition({300.f, 250.f, 0.f});  // under the screen's card, off its rows
    auto* face = pause->addComponent<Sprite>();
    face->setSize({120.f, 120.f});
    face->setColliderEnabled(true);
    // The button's place in window pixels: the centre of a 1280 by 720 window plus the button's
    // offset, scaled from the UI's reference height to 720.
    const Vec2 pixel = Vec2(640.f, 360.f) + Vec2(300.f, 250.f) * (720.f / UiRoot::kReferenceHeight);
    // Shows that the pixel hits the button while no screen is open. Otherwise the check after
    // opening it would prove nothing.
    ASSERT_EQ(ui.objectUnder(pixel), pause);

    signIn(*service);
    service->showLeaderboardUI();
    GameObject* under = ui.objectUnder(pixel);
    ASSERT_NE(under, nullptr);
    EXPECT_NE(under, pause);
    // The touch ends on the screen's own Veil object, which covers the game even where the screen
    // has no rows.
    EXPECT_EQ(under->name, "Veil");
    engine->uninstall<UiSystem>();
}

TEST_F(LocalGamesTest, TheBackButtonClosesTheScreen) {
    signIn(*service);
    service->showLeaderboardUI();
    ASSERT_NE(loaded(), nullptr);
    UiSystem& ui = engine->install<UiSystem>(SystemOrder::kUi);
    engine->runFrames(1);
    // Press and release fall in different frames, as with a real finger, and the screen is
    // expected to be closed after the release.
    ASSERT_TRUE(ui.pressByName("Back", true));
    engine->runFrames(1);
    ASSERT_TRUE(ui.pressByName("Back", false));
    engine->runFrames(1);
    EXPECT_FALSE(GamesServiceScreen::isOpen());
    engine->uninstall<UiSystem>();
}

// Another program holds games.db's write lock: the score posted meanwhile waits on the writer
// thread and is written once the lock goes, and the leaderboard opened meanwhile shows
// "loading" at once and the score when it comes; the main thread never waits for the file.
TEST_F(LocalGamesTest, AScorePostedWhileAnotherProgramLocksTheRecordsIsWrittenLater) {
    signIn(*service);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data.path() / "games.db").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write. The inserted
    // player is rolled back later and leaves nothing behind.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO players (id, name) VALUES ('x', 'Other')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // -1 means no answer yet, 0 refused and 1 written. It is atomic because the answer comes from
    // the writer's thread.
    std::atomic<int> answered{-1};
    service->reportScore(777, "BOARD", [&](bool ok) { answered = ok ? 1 : 0; });
    service->showLeaderboardUI();
    // Asked for directly and not through loaded(), which would wait for the records while the lock
    // keeps them from coming.
    GamesServiceScreen* screen = GamesServiceScreen::current();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->loading);
    GameObject* empty = screen->gameObject().findChild("Empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getComponent<Label>()->text(), Localization::get("label_loading"));
    // Far longer than one try's wait for the lock: the score is still not given up.
    for (int i = 0; i < 40; ++i) {
        engine->frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(answered.load(), -1) << "the score was answered (and dropped) while the file was locked";
    EXPECT_TRUE(GamesServiceScreen::current()->loading);

    // Ends the other program's transaction and with it the lock, so the next try can write the
    // score.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    screen = loaded();
    ASSERT_NE(screen, nullptr);
    // The screen's records come after the score that was posted before them, so the answer must be
    // there once the screen is loaded.
    EXPECT_EQ(answered.load(), 1);
    EXPECT_EQ(cell(0, 2), "777");
    EXPECT_EQ(service->database().bestScore(service->userId(), "BOARD"), 777);
}

// Still held when the game goes: the score waits in the data folder and is written at the next
// start, once the records are free.
TEST_F(LocalGamesTest, AScoreTheRecordsCannotTakeBeforeTheGameGoesIsWrittenAtTheNextStart) {
    signIn(*service);
    const std::string me = service->userId();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data.path() / "games.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO players (id, name) VALUES ('x', 'Other')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    std::atomic<int> answered{-1};
    service->reportScore(777, "BOARD", [&](bool ok) { answered = ok ? 1 : 0; });
    // The destructor cannot wait for the lock to go. It has to answer the open report and put the
    // score into a file of its own before it returns.
    service.reset();  // the game quits while the other program still holds the records
    // False means that the score is not in the records. It is not lost, as the next check shows.
    EXPECT_EQ(answered.load(), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(data.path() / "games_pending.jsonl"));

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    service = make("Deniz");
    // The kept score goes through the writer's thread like any other, so the test waits for it
    // before reading the records.
    service->waitForWrites();
    EXPECT_EQ(service->database().bestScore(me, "BOARD"), 777);
    // A file left behind would be a second copy of a score that is already in the records.
    EXPECT_FALSE(std::filesystem::exists(data.path() / "games_pending.jsonl")) << "written, so no longer kept";
}

}  // namespace
}  // namespace dravio::test
