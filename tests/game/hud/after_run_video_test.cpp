// The after-run videos on the results screen, where the game's time stands nearly still: a video
// closed early is followed by a fresh one within the reload delay in real time, offered again by
// the button that asked for it, and a button whose video paid stays off.
#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "game/save/save_game_manager.hpp"
#include "game/services/my_admob_manager.hpp"
#include "game/services/my_video_ad_manager.hpp"
#include "hud_fixture.hpp"

namespace dravio::test {
namespace {

class AfterRunVideo : public HudTest {
protected:
    // Straight to the results, with time held.
    void toResults() {
        start();
        untilRunning();
        hud->offer.dailyContinuedOnce = true;
        crash();
        realSeconds(1.5);
        ASSERT_TRUE(hud->paused);
        ASSERT_LT(Time::timeScale(), 1e-6f);
    }
    platform::ScriptedAdsService& videos() { return *platform::ScriptedAdsService::current(); }
    bool enabled(const char* button) const { return obj(button)->getComponent<Button>()->isEnabled; }
    // Real seconds from now until a video can be shown again; -1 when none comes within 10 s.
    double untilAVideoIsReady() {
        const double from = Time::realtimeSinceStartup();
        for (int i = 0; i < 600; ++i) {
            if (MyVideoAdManager::IsVideoAvailable()) return Time::realtimeSinceStartup() - from;
            engine->frame();
        }
        return -1;
    }
    // The load answers at once: the relay sees the close a frame later, the load a frame after.
    static constexpr double kLoad = 3 * kFrame;
};

TEST_F(AfterRunVideo, AVideoClosedEarlyIsFollowedByAnotherWithinTheReloadDelayOfRealTime) {
    toResults();
    const int money = SaveGameManager::getTotalMoney();
    hud->results.watchVideoPressed();
    engine->frame();
    ASSERT_TRUE(videos().showing());
    videos().closeAd();  // before its end: no reward
    EXPECT_EQ(text("Label_Vungle_Button"), "WAITING...");
    EXPECT_FALSE(enabled("Vungle_Button_AfterGame"));

    const double waited = untilAVideoIsReady();
    EXPECT_GE(waited, MyAdmobManager::RETRY_SECONDS - kFrame);
    EXPECT_LE(waited, MyAdmobManager::RETRY_SECONDS + kLoad + 1e-9);
    EXPECT_LT(Time::timeScale(), 1e-6f) << "the results still hold the game's time";
    engine->frame();
    EXPECT_TRUE(enabled("Vungle_Button_AfterGame")) << "offered again";
    EXPECT_EQ(text("Label_Vungle_Button"), "WATCH A VIDEO");
    EXPECT_EQ(SaveGameManager::getTotalMoney(), money) << "the early close paid nothing";

    // The +500 takes the fresh one, watched to its end: it pays and its button stays off.
    hud->results.watchVideo500Pressed();
    watchVideo();
    ASSERT_TRUE(active("Panel_Vungle_Reward"));
    EXPECT_EQ(SaveGameManager::getTotalMoney(), money + 500);
    back();  // closes the dialog
    ASSERT_GT(untilAVideoIsReady(), 0.0);
    engine->frame();
    EXPECT_FALSE(enabled("500_Button_AfterGame")) << "a paid button is not offered again";
    EXPECT_TRUE(enabled("Vungle_Button_AfterGame"));
    hud->results.watchVideoPressed();
    watchVideo();
    EXPECT_EQ(SaveGameManager::getTotalMoney(), money + 1000);
    ASSERT_GT(untilAVideoIsReady(), 0.0);
    engine->frame();
    EXPECT_FALSE(enabled("Vungle_Button_AfterGame"));
    EXPECT_EQ(text("Label_Vungle_Button"), "WAITING...");
}

// Pressed while no video had loaded: the button comes back once one has.
TEST_F(AfterRunVideo, AButtonPressedWithNoVideoReadyComesBackWhenOneLoads) {
    toResults();
    videos().autoLoad = false;
    hud->results.watchVideo500Pressed();
    watchVideo();  // the first one, paid
    ASSERT_TRUE(active("Panel_Vungle_Reward"));
    back();
    hud->results.watchVideoPressed();  // nothing loaded yet: nothing shows
    engine->frame();
    EXPECT_FALSE(videos().showing());
    realSeconds(3.0);
    ASSERT_EQ(videos().pendingLoads(), 1u) << "asked for in real time";
    EXPECT_FALSE(enabled("Vungle_Button_AfterGame"));
    videos().answerLoad();
    realSeconds(0.1);
    EXPECT_TRUE(enabled("Vungle_Button_AfterGame"));
    EXPECT_FALSE(enabled("500_Button_AfterGame"));
}

}  // namespace
}  // namespace dravio::test
