// The rewarded-video relay through the scripted service: callbacks come from the service's
// thread, their flags are consumed once a frame on the main thread, rewards pay once, every
// close schedules its own reload 2.5 s later (of game time, or of real time while that stands).
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "ads_fixture.hpp"
#include "engine/automation/paths.hpp"
#include "engine/core/world.hpp"
#include "game/services/ad_organizer.hpp"

namespace dravio::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

bool logged(const testing::LogCapture& logs, const std::string& text) {
    for (auto& l : logs.lines())
        if (l.find(text) != std::string::npos) return true;
    return false;
}

TEST_F(AdsTest, StartUpLoadsOneVideoThroughTheRelay) {
    start("scripted");
    // The service's init answer only set a flag: nothing is requested before the relay runs.
    EXPECT_TRUE(MyAdmobManager::execHandleInitCompleteAction.load());
    EXPECT_EQ(scripted().loadRequests, 0);
    EXPECT_FALSE(MyVideoAdManager::IsVideoAvailable());
    frames(1);
    EXPECT_FALSE(MyAdmobManager::execHandleInitCompleteAction.load());
    EXPECT_EQ(scripted().loadRequests, 1);
    EXPECT_EQ(scripted().lastLoadUnitId, MyAdmobManager::productionRewardedId);
    EXPECT_TRUE(MyVideoAdManager::IsVideoAvailable());
    EXPECT_GT(scripted().callbacksOnWorker(), 1);
    EXPECT_TRUE(logged(logs, "Rewarded ad loaded."));
    // The relay and its timer host outlive scene loads.
    ASSERT_NE(MyAdmobManager::host(), nullptr);
    EXPECT_TRUE(MyAdmobManager::host()->gameObject().persistent());
}

TEST_F(AdsTest, TestAdsUseTheTestUnitAndRegisterTheTestDevice) {
    start("scripted", R"({"enableTestAds": true})");
    frames(1);
    EXPECT_EQ(MyAdmobManager::REWARDED_ID, MyAdmobManager::testRewardedId);
    EXPECT_EQ(scripted().lastLoadUnitId, MyAdmobManager::testRewardedId);
    EXPECT_THAT(scripted().testDeviceIds(), Contains(MyAdmobManager::testDeviceId));
}

// What the reward callback carries decides the pay; the close alone never pays.
struct RewardCase {
    const char* name;
    int rewardCallback;  // 0 none, 1 with a reward, 2 with no reward object
    int completions;
};
void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }
class RewardPays : public AdsTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardPays, OnlyAnEarnedRewardRaisesTheCompletion) {
    const auto& c = GetParam();
    start("scripted");
    frames(1);
    MyVideoAdManager::DisplayVideo();
    frames(1);
    if (c.rewardCallback) scripted().earnReward(c.rewardCallback == 1);
    EXPECT_EQ(MyAdmobManager::execHandleRewardBasedVideoRewarded.load(), c.completions > 0);
    scripted().closeAd();
    frames(2);
    EXPECT_EQ(paid, c.completions);
    EXPECT_EQ(MyVideoAdManager::completedCount, c.completions);
    EXPECT_FALSE(MyAdmobManager::execHandleRewardBasedVideoRewarded.load());
}

INSTANTIATE_TEST_SUITE_P(Callbacks, RewardPays,
                         ::testing::Values(RewardCase{"Rewarded", 1, 1}, RewardCase{"RewardWithoutReward", 2, 0},
                                           RewardCase{"ClosedEarly", 0, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(AdsTest, CallbacksFromTheServiceThreadOnlySetFlagsUntilTheRelayRuns) {
    start("scripted");
    frames(1);
    MyVideoAdManager::DisplayVideo();
    const int before = scripted().callbacksOnWorker();
    scripted().earnReward(true);
    scripted().closeAd();
    EXPECT_EQ(scripted().callbacksOnWorker(), before + 2);
    // Delivered on the other thread: flags set, nobody paid, no timer yet.
    EXPECT_TRUE(MyAdmobManager::execHandleRewardBasedVideoRewarded.load());
    EXPECT_TRUE(MyAdmobManager::execHandleRewardBasedVideoClosed.load());
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(engine->world().routines().count(), 0u);
    frames(1);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(paidOffMain, 0);
    EXPECT_EQ(MyVideoAdManager::completedOffMainThread, 0);
    EXPECT_FALSE(MyAdmobManager::execHandleRewardBasedVideoClosed.load());
    EXPECT_EQ(engine->world().routines().count(), 1u);
    frames(10);
    EXPECT_EQ(paid, 1);  // consumed: raised once only
}

TEST_F(AdsTest, TwoVideosInARowPayTwiceAndEachCloseReloads2Point5SecondsLater) {
    start("scripted");
    frames(1);
    for (int video = 1; video <= 2; ++video) {
        SCOPED_TRACE(video);
        ASSERT_TRUE(MyVideoAdManager::IsVideoAvailable());
        watch(true);
        EXPECT_EQ(paid, video);
        EXPECT_FALSE(MyVideoAdManager::IsVideoAvailable());  // the watched one is used up
        const double closedAt = scripted().lastCloseTime;
        seconds(2.4);
        EXPECT_EQ(scripted().loadRequests, video);
        seconds(0.2);
        EXPECT_EQ(scripted().loadRequests, video + 1);
        // The timer starts on the relay's frame after the close: one frame later at most.
        EXPECT_GE(scripted().lastLoadRequestTime - closedAt, MyAdmobManager::RETRY_SECONDS - 1e-9);
        EXPECT_LE(scripted().lastLoadRequestTime - closedAt, MyAdmobManager::RETRY_SECONDS + 2 * kFrame + 1e-9);
        EXPECT_TRUE(MyVideoAdManager::IsVideoAvailable());
    }
    EXPECT_EQ(MyVideoAdManager::completedCount, 2);
}

TEST_F(AdsTest, EachCloseRunsItsOwnReloadTimer) {
    start("scripted");
    frames(1);
    scripted().autoLoad = false;  // reloads stay unanswered, so neither timer finds a video
    watch(false);
    seconds(1.0);
    MyAdmobManager::execHandleRewardBasedVideoClosed = true;  // a second close, a second later
    frames(1);
    EXPECT_EQ(engine->world().routines().count(), 2u);
    seconds(1.6);
    EXPECT_EQ(scripted().loadRequests, 2);
    seconds(1.0);
    EXPECT_EQ(scripted().loadRequests, 3);
}

// The results screen and the pause hold the game's time nearly still: there the reload comes
// 2.5 s of real time after the close.
TEST_F(AdsTest, WhileTheGamesTimeStandsTheReloadWaitsInRealTime) {
    start("scripted");
    frames(1);
    Time::setTimeScale(0.00000001f);
    watch(true);
    EXPECT_EQ(paid, 1);  // the completion itself does not wait for game time
    seconds(2.4);
    EXPECT_EQ(scripted().loadRequests, 1);
    seconds(0.2);
    EXPECT_EQ(scripted().loadRequests, 2);
    EXPECT_TRUE(MyVideoAdManager::IsVideoAvailable());
    seconds(30);
    EXPECT_EQ(scripted().loadRequests, 2) << "one reload per close";
}

TEST_F(AdsTest, DisplayVideoBeforeTheFirstLoadDoesNothing) {
    start("scripted", R"({})");
    scripted().autoLoad = false;
    frames(1);  // requested, not answered
    ASSERT_EQ(scripted().loadRequests, 1);
    MyVideoAdManager::DisplayVideo();
    frames(2);
    EXPECT_EQ(scripted().shows, 0);
    EXPECT_FALSE(scripted().earnReward(true));  // nothing showing to reward
    frames(2);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(engine->world().routines().count(), 0u);
    // Once it has loaded, the same call shows it.
    scripted().answerLoad();
    MyVideoAdManager::DisplayVideo();
    EXPECT_EQ(scripted().shows, 1);
}

TEST_F(AdsTest, DisplayVideoBeforeTheServiceHasStartedDoesNothing) {
    start("scripted");
    // Start over on a service whose start-up never completes.
    Component* relay = MyAdmobManager::host();
    MyAdmobManager::reset();
    platform::setAdsService(std::make_unique<platform::ScriptedAdsService>());
    scripted().autoInit = false;
    MyAdmobManager::init(relay);
    frames(3);
    MyVideoAdManager::DisplayVideo();
    frames(3);
    EXPECT_EQ(scripted().loadRequests, 0);
    EXPECT_EQ(scripted().shows, 0);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(engine->world().routines().count(), 0u);
}

// How a load ends decides what follows: an ad is kept, an error ends the videos for the run,
// neither is retried after 2.5 s.
struct LoadCase {
    const char* name;
    const char* result;
    const char* logLine;
    int requestsAfter3s;
    bool available;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
class LoadEnds : public AdsTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadEnds, LogsAndRetriesAsTheAnswerSays) {
    const auto& c = GetParam();
    start("scripted");
    scripted().loadResult = c.result;
    scripted().loadError = "No fill.";
    frames(1);
    EXPECT_TRUE(logged(logs, c.logLine)) << c.logLine;
    seconds(3.0);
    EXPECT_EQ(scripted().loadRequests, c.requestsAfter3s);
    EXPECT_EQ(MyVideoAdManager::IsVideoAvailable(), c.available);
}

INSTANTIATE_TEST_SUITE_P(Answers, LoadEnds,
                         ::testing::Values(LoadCase{"Ad", "ad", "Rewarded ad loaded.", 1, true},
                                           LoadCase{"Error", "error", "Rewarded ad failed to load with error: No fill.",
                                                    1, false},
                                           LoadCase{"Neither", "neither", "Rewarded ad failed to load.", 2, false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(AdsTest, FullScreenEventsAreLoggedAsTheyCome) {
    start("scripted");
    frames(1);
    MyVideoAdManager::DisplayVideo();
    scripted().clickAd();
    scripted().payAd("EUR", 1234567890123);
    scripted().closeAd();
    for (const char* line :
         {"Rewarded ad opening.", "Rewarded ad recorded an impression.", "Rewarded ad recorded a click.",
          "Rewarded ad received a paid event. (currency: EUR, value: 1234567890123", "Rewarded ad closed."})
        EXPECT_TRUE(logged(logs, line)) << line;
}

TEST_F(AdsTest, AVideoThatFailsToShowIsReplaced) {
    start("scripted");
    frames(1);
    MyVideoAdManager::DisplayVideo();
    scripted().failToShow("Ad expired.");
    EXPECT_TRUE(logged(logs, "Rewarded ad failed to show with error: Ad expired."));
    frames(1);
    seconds(2.6);
    EXPECT_EQ(scripted().loadRequests, 2);
    EXPECT_TRUE(MyVideoAdManager::IsVideoAvailable());
    EXPECT_EQ(paid, 0);
}

TEST_F(AdsTest, TheRelayRunsOnceAFrameWhateverTheNumberOfOrganizers) {
    start("scripted");
    engine->world().create("SecondOrganizer")->addComponent<AdOrganizer>();
    frames(1);
    MyVideoAdManager::DisplayVideo();
    scripted().closeAd();
    frames(1);
    EXPECT_EQ(scripted().loadRequests, 1);
    EXPECT_EQ(engine->world().routines().count(), 1u);  // one close, one timer
}

TEST_F(AdsTest, TheReloadTimerMovesToTheRelayWhenItsHostIsGone) {
    start("scripted");
    GameObject* startUp = engine->world().create("StartUpController");
    auto* host = startUp->addComponent<AdOrganizer>();
    MyAdmobManager::init(host);  // the start-up scene's controller takes over as host
    EXPECT_EQ(MyAdmobManager::host(), host);
    frames(1);
    engine->world().destroy(startUp);
    frames(1);
    MyVideoAdManager::DisplayVideo();
    scripted().closeAd();
    seconds(2.6);
    EXPECT_EQ(scripted().loadRequests, 2);
}

TEST_F(AdsTest, TheNoneBackendNeverHasAVideo) {
    start("none");
    seconds(5);
    EXPECT_FALSE(MyVideoAdManager::IsVideoAvailable());
    MyVideoAdManager::DisplayVideo();
    frames(2);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(logged(logs, "Rewarded ad failed to load with error:"));
    EXPECT_EQ(engine->world().routines().count(), 0u);
}

TEST_F(AdsTest, AnUnknownBackendNameIsReportedAndTheSettingsOneRuns) {
    start("bogus", R"({"backend": "none"})");
    EXPECT_STREQ(platform::adsService().name(), "none");
    EXPECT_THAT(logs.errors(), Contains(HasSubstr("--ads bogus")));
}

TEST_F(AdsTest, TheInspectorListsTheSlotAndTheLastLines) {
    start("scripted");
    frames(1);
    MyAdmobManager::OpenAdInspector();
    frames(1);
    GameObject* overlay = engine->world().find("AdInspector");
    ASSERT_NE(overlay, nullptr);
    std::string err;
    const auto slot = automation::readPath("AdInspector/AdInspector.slot", err);
    ASSERT_TRUE(slot) << err;
    EXPECT_EQ(*slot, "loaded");
    const auto lines = automation::readPath("AdInspector/AdInspector.lines", err);
    ASSERT_TRUE(lines) << err;
    EXPECT_THAT(lines->get<std::vector<std::string>>(), Contains("Rewarded ad loaded."));
    EXPECT_TRUE(logged(logs, "Open ad Inspector."));
    EXPECT_TRUE(logged(logs, "Ad Inspector opened successfully."));
    // The back key closes it, and only it.
    Input::keyEvent("escape", true);
    frames(1);
    frames(1);
    EXPECT_EQ(engine->world().find("AdInspector"), nullptr);
}

}  // namespace
}  // namespace dravio::test
