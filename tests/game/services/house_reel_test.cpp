// The house reel through the whole game side: the load answers from the service's thread after
// a moment, the reel covers the screen, fades the game's sounds behind it, counts down in real
// time (also while the game is paused), pays once it has run out and reloads after its close.
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "ads_fixture.hpp"
#include "engine/automation/paths.hpp"
#include "engine/automation/script_runner.hpp"
#include "engine/core/world.hpp"
#include "platform/ads/house_reel.hpp"

namespace dravio::test {
namespace {

// Records whether the game beneath the reel saw the back key.
class BackKeyProbe : public Component {
    DRAVIO_COMPONENT(BackKeyProbe)
public:
    void onUpdate() override {
        if (Input::backKeyDown()) ++seen;
    }
    int seen = 0;
};

class HouseReelTest : public AdsTest {
protected:
    void startHouse() {
        start("house", R"({"reelSeconds": 2, "houseLoadSeconds": 0.05})", true);
        probe = engine->world().create("Game")->addComponent<BackKeyProbe>();
        ASSERT_TRUE(framesUntil([] { return MyVideoAdManager::IsVideoAvailable(); }));
    }
    GameObject* reel() { return engine->world().find(platform::HouseReel::kObjectName); }
    BackKeyProbe* probe = nullptr;
};

TEST_F(HouseReelTest, WatchedToTheEndPaysOnceAndReloadsAfterTheClose) {
    startHouse();
    EXPECT_EQ(platform::adsService().slotState(), platform::AdSlotState::Loaded);
    MyVideoAdManager::DisplayVideo();
    ASSERT_NE(reel(), nullptr);
    EXPECT_TRUE(reel()->persistent());
    EXPECT_FALSE(MyVideoAdManager::IsVideoAvailable());  // showing: not offered again
    seconds(1.0);
    // The sounds have faded behind it; the close button waits for the countdown.
    EXPECT_FLOAT_EQ(audio->masterVolume(), 0.f);
    EXPECT_FALSE(engine->world().find("HouseReel_Close")->activeSelf());
    std::string err;
    invokeAction("HouseReel.closePressed", err);
    frames(1);
    ASSERT_NE(reel(), nullptr);  // not closable before the end
    seconds(1.1);
    EXPECT_TRUE(engine->world().find("HouseReel_Close")->activeSelf());
    EXPECT_EQ(paid, 0);  // earned, but paid only when it closes
    ASSERT_TRUE(invokeAction("HouseReel.closePressed", err)) << err;
    frames(2);
    EXPECT_EQ(reel(), nullptr);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(paidOffMain, 0);
    seconds(1.0);
    EXPECT_FLOAT_EQ(audio->masterVolume(), 1.f);  // the game's sounds are back
    // The next reel is asked for 2.5 s after the close and arrives from the service's thread.
    EXPECT_FALSE(MyVideoAdManager::IsVideoAvailable());
    seconds(1.6);
    EXPECT_TRUE(framesUntil([] { return MyVideoAdManager::IsVideoAvailable(); }));
    EXPECT_EQ(paid, 1);
}

TEST_F(HouseReelTest, TheBackKeyBeforeTheEndClosesWithoutRewardAndOnlyTheReelSeesIt) {
    startHouse();
    MyVideoAdManager::DisplayVideo();
    seconds(0.5);
    Input::keyEvent("escape", true);
    frames(1);
    Input::keyEvent("escape", false);
    frames(2);
    EXPECT_EQ(reel(), nullptr);
    EXPECT_EQ(probe->seen, 0);
    seconds(3);
    EXPECT_EQ(paid, 0);
    // Without the reel the back key reaches the game again.
    Input::keyEvent("escape", true);
    frames(1);
    EXPECT_EQ(probe->seen, 1);
}

TEST_F(HouseReelTest, TheCountdownRunsInRealTimeWhileTheGameIsPaused) {
    startHouse();
    Time::setTimeScale(0.00000001f);
    MyVideoAdManager::DisplayVideo();
    std::string err;
    const auto remaining = [&] { return automation::readPath("HouseAdReel/HouseReel.remaining", err)->get<int>(); };
    frames(1);
    EXPECT_EQ(remaining(), 2);
    seconds(1.2);
    EXPECT_EQ(remaining(), 1);
    seconds(1.0);
    EXPECT_EQ(remaining(), 0);
    EXPECT_TRUE(engine->world().find("HouseReel_Close")->activeSelf());
    Input::keyEvent("escape", true);  // after the end the back key closes with the reward
    frames(2);
    EXPECT_EQ(paid, 1);
}

TEST_F(HouseReelTest, AReelIsShownOnce) {
    startHouse();
    auto ad = MyAdmobManager::rewardedAd();
    MyVideoAdManager::DisplayVideo();
    MyVideoAdManager::DisplayVideo();            // not available any more: ignored
    ad->show([](const platform::AdReward*) {});  // straight to the service: refused
    frames(1);
    int reels = 0;
    for (auto& o : engine->world().objects())
        if (!o->destroyed() && o->getComponent<platform::HouseReel>()) ++reels;
    EXPECT_EQ(reels, 1);
}

}  // namespace
}  // namespace dravio::test
