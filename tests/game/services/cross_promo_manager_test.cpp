/*
 * Drives the cross-promotion manager against a served list and a fake clock, and checks which
 * promotion a menu visit gets, what a display writes to the store and what reaches analytics and
 * the link opener. The fixture serves the list before it boots the engine, lets the manager's
 * first frame start the client, then runs until the client is ready. After that a test moves time
 * by setting `minutes`, which the clock reads at each call. Display limits and delays follow that
 * clock, while the start event follows the engine's game time, so the two are advanced separately.
 */
#include "game/services/cross_promo_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/time.hpp"
#include "game/menu/menu_promotions.hpp"
#include "promo_fixture.hpp"

namespace dravio::test {
namespace {

// Test times are whole minutes, scaled by the manager's own constant so that both sides agree on
// the unit.
constexpr int64_t kMinute = CrossPromoManager::kTicksPerMinute;
// 2026-06-01 in ticks, as the clock reads it.
constexpr int64_t kStart = 639'160'000'000'000'000LL;

class CrossPromoTest : public PromoTest {
protected:
    // The manager as the start-up scene makes it, over the list `entries`, run until ready.
    CrossPromoManager* start(const nlohmann::json& entries) {
        serveList(entries);
        // The lambda reads `minutes` at each call, so assigning that field is enough to move the
        // manager's time; no frame has to run in between.
        CrossPromoManager::clock = [this] { return kStart + minutes * kMinute; };
        bootEngineOnly();
        manager = CrossPromoManager::Instance();
        engine->frame();  // its first frame starts the client
        handler = OvalisHandler::Instance();
        EXPECT_TRUE(runUntilReady());
        for (int i = 0; i < 3; ++i) engine->frame();  // a physics step sees it ready
        return manager;
    }
    // One menu visit: the popup's promotion, counted when there is one.
    std::string visit() {
        // Getting the object only chooses a promotion; it is GetTextureAndIncreaseDisplayCount
        // that uses up a display. Without the second call the limits in these tests would never be
        // reached. An empty string means nothing was eligible.
        auto o = manager->GetMainCrossObject();
        if (!o) return "";
        o->GetTextureAndIncreaseDisplayCount();
        return o->adId;
    }
    // Gives one string for each event of that name, in recorded order, with its parameters joined
    // as "key=value;" in the order the event holds them, such as
    // "game=com.dravio.highway;adId=fresh;".
    std::vector<std::string> events(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& e : analytics->events())
            if (e.name == name) {
                std::string p;
                for (const auto& [k, v] : e.params) p += k + "=" + v + ";";
                out.push_back(p);
            }
        return out;
    }

    CrossPromoManager* manager = nullptr;
    // Minutes since kStart on the manager's clock; game time does not change it.
    int64_t minutes = 0;
};

// An entry with its display rules set: at most `count` displays, `delay` minutes between two of
// them, and `repeat` to let the count start again after a day. It takes the fixture because
// entry() belongs to it.
nlohmann::json rationed(CrossPromoTest& t, const std::string& id, int count, int delay, bool repeat) {
    auto e = t.entry(id);
    e["adDisplayCount"] = count;
    e["adDelay"] = delay;
    e["adRepeatEachDay"] = repeat;
    return e;
}

struct Visit {
    int64_t minute;
    bool shown;
};

TEST_F(CrossPromoTest, TwoDisplaysAnHourApartThenHeldUntilADayAfterTheFirst) {
    start(nlohmann::json::array({rationed(*this, "daily", 2, 60, true)}));
    // Displays at 0 and 60 use up the count of 2, so 61 and 200 are refused. The day runs from the
    // first display and must be exceeded: 1440 is still refused, 1441 opens a new one. The delay
    // only has to be reached: 1441 + 60 = 1501 passes. The second day began at 1441, so 2880 is
    // too early and 2882 passes.
    const Visit visits[] = {{0, true},     {30, false},   {59, false},  {60, true},    {61, false},
                            {200, false},  {1440, false}, {1441, true}, {1442, false}, {1501, true},
                            {1502, false}, {2880, false}, {2882, true}};
    for (const Visit& v : visits) {
        minutes = v.minute;
        EXPECT_EQ(visit(), v.shown ? "daily" : "") << "at minute " << v.minute;
    }
}

TEST_F(CrossPromoTest, WithoutRepeatTheCountIsALifetimeLimit) {
    start(nlohmann::json::array({rationed(*this, "once", 1, 0, false)}));
    EXPECT_EQ(visit(), "once");
    // Ten days on, when an entry with repeat would long have been shown again.
    minutes = 10 * 1440;
    EXPECT_EQ(visit(), "");
}

TEST_F(CrossPromoTest, AMainEntryWithNoDisplaysIsNeverShownWhileAnExitEntryStillBecomesATile) {
    auto exitEntry = rationed(*this, "tile", 0, 0, false);
    exitEntry["location"] = "exit";
    // Both entries have a count of 0. For the main one that means it is never shown; the exit one
    // is listed as a tile regardless, since the count does not apply there.
    start(nlohmann::json::array({rationed(*this, "never", 0, 0, true), exitEntry}));
    EXPECT_EQ(visit(), "");
    const auto tiles = manager->GetExitCrossObjects();
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].name, "Game tile");
    EXPECT_EQ(tiles[0].link, "https://promo.example/tile");
    EXPECT_NE(tiles[0].texture, nullptr);
    EXPECT_TRUE(tiles[0].adId.empty()) << "tiles count nothing";
    EXPECT_TRUE(events("display_cross").empty());
}

TEST_F(CrossPromoTest, TheLaterOfTwoEligibleEntriesIsShownUntilItsLimitThenTheEarlier) {
    // List order decides between eligible entries, the last one winning. "later" has two displays
    // and no delay, so visits give later, later, earlier, then nothing.
    start(nlohmann::json::array({rationed(*this, "earlier", 1, 0, false), rationed(*this, "later", 2, 0, false)}));
    EXPECT_EQ(visit(), "later");
    EXPECT_EQ(manager->mainCrossAdId, "later");
    EXPECT_EQ(manager->GetMainCrossLink(), "https://promo.example/later");
    EXPECT_EQ(visit(), "later");
    EXPECT_EQ(visit(), "earlier");
    EXPECT_EQ(visit(), "");
    EXPECT_TRUE(manager->mainCrossLink.empty()) << "nothing found clears the last one";
}

TEST_F(CrossPromoTest, TheFirstCheckOfANeverShownEntryPassesAtOnceAndADisplayWritesTheCounters) {
    start(nlohmann::json::array({rationed(*this, "fresh", 3, 45, true)}));
    auto& s = platform::store();
    // Before the first display the store has no time for this id, and the check must take that as
    // permission to show.
    EXPECT_FALSE(s.hasKey("timeForNextCrossfresh"));
    EXPECT_TRUE(manager->CanShowMainCross("fresh", 3, true));
    // The display happens at minute 5 with a delay of 45, so the day starts at 5 and the next
    // display is due at 50. The store keys are a fixed prefix followed by the entry's id.
    minutes = 5;
    EXPECT_EQ(visit(), "fresh");
    EXPECT_EQ(s.getInt("displayCountfresh"), 1);
    EXPECT_EQ(s.getString("startOfaNewDayfresh"), CrossPromoManager::StoreTime(kStart + 5 * kMinute));
    EXPECT_EQ(s.getString("timeForNextCrossfresh"), CrossPromoManager::StoreTime(kStart + 50 * kMinute));
    EXPECT_EQ(events("display_cross"), (std::vector<std::string>{"game=com.dravio.highway;adId=fresh;"}));
}

TEST(CrossPromoStoredTime, IsTheLocalFormWithBit63SetAndTheUtcTicksBelow) {
    // The tick count is below 2^62, so setting bit 63 leaves its own bits untouched and it can be
    // read back exactly.
    const int64_t t = 638'000'000'123'456'789LL;
    const std::string text = CrossPromoManager::StoreTime(t);
    // Bit 63 set: the signed decimal is negative; the low 62 bits are the ticks.
    EXPECT_EQ(text, std::to_string(static_cast<int64_t>(static_cast<uint64_t>(t) | (uint64_t(1) << 63))));
    EXPECT_EQ(text.front(), '-');
    EXPECT_EQ(CrossPromoManager::ReadTime(text), t);
    // A time written without the local bit reads the same ticks.
    EXPECT_EQ(CrossPromoManager::ReadTime(std::to_string(t)), t);
    // Empty text, a word, digits with a trailing letter and a number too large for 64 bits each
    // give no time at all, rather than a partly read one.
    for (const char* bad : {"", "tomorrow", "12x", "99999999999999999999999"})
        EXPECT_FALSE(CrossPromoManager::ReadTime(bad)) << bad;
}

TEST_F(CrossPromoTest, ReadinessClicksAndTheStartEventReachAnalyticsAndTheOpener) {
    // The client is ready before the manager starts, so that its 3 s are game time alone.
    serveList(nlohmann::json::array({rationed(*this, "clicky", 5, 0, false)}));
    CrossPromoManager::clock = [this] { return kStart + minutes * kMinute; };
    bootEngineOnly();
    handler = OvalisHandler::Instance();
    handler->Initialize();
    ASSERT_TRUE(runUntilReady());
    manager = CrossPromoManager::Instance();
    engine->frame();  // the manager starts; its 3 s count from here
    const double started = Time::time();
    // Starting, the manager gives the client its own settings, and the client reads its kept
    // list again on its own thread: ready again some frames later, however busy the machine.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The loop ends on readiness or after 10 s of wall time, so a client that never answers fails
    // the test instead of hanging it. The short sleep gives the client's thread time to work
    // between frames.
    while (!CrossPromoManager::OvalisInitialized && std::chrono::steady_clock::now() < end) {
        engine->frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(CrossPromoManager::OvalisInitialized);
    // Game time already spent while waiting. It is taken off the 2.9 s below: with 0.5 s used, 2.4
    // s more are run, which stops just short of the 3 s mark, and the last 0.2 s cross it.
    const double waited = Time::time() - started;
    ASSERT_LT(waited, 2.5) << "ready again well within the 3 s";
    engine->runFor(2.9 - waited);
    EXPECT_TRUE(events("Ovalis_init").empty()) << "recorded 3 s after start, not before";
    engine->runFor(0.2);
    EXPECT_EQ(events("Ovalis_init"), (std::vector<std::string>{"game=com.dravio.highway;"}));
    // The visit has to come before the click, because choosing the promotion is what sets the link
    // and id that MainCrossClicked uses.
    ASSERT_EQ(visit(), "clicky");
    manager->MainCrossClicked();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://promo.example/clicky"}));
    EXPECT_EQ(events("cross_clicked"), (std::vector<std::string>{"adId=clicky;"}));
    CrossPromoManager::OpenFallbackGame(2);
    EXPECT_EQ(opened.back(), CrossPromoManager::FallbackStorePage(2));
    EXPECT_EQ(OvalisHandler::LogDebug, false) << "the manager silences the client's progress lines";
}

TEST_F(CrossPromoTest, AnEntryWithoutAPictureTakesTheShippedOneOfItsId) {
    auto e = rationed(*this, "marti_kacisi", 1, 0, false);
    start(nlohmann::json::array({e}));  // the manager's shipped ids are listed without a download
    // No request for the picture reached the server, so the texture checked below comes from the
    // shipped files.
    EXPECT_EQ(server.hits("/doc/marti_kacisi.png"), 0);
    auto o = manager->GetMainCrossObject();
    ASSERT_TRUE(o);
    ASSERT_NE(o->texture, nullptr);
    EXPECT_EQ(o->texture->width, 512);
}

TEST_F(CrossPromoTest, TheMenuGetsItsPopupAndTilesFromTheManagerAndThePopupIsCounted) {
    auto tile = rationed(*this, "tile", 0, 0, false);
    tile["location"] = "exit";
    start(nlohmann::json::array({rationed(*this, "pop", 1, 0, false), tile}));
    MenuPromotions& menu = MenuPromotions::current();
    ASSERT_TRUE(menu.ready());
    const auto tiles = menu.exitTiles();
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].link, "https://promo.example/tile");
    EXPECT_NE(tiles[0].texture, nullptr);
    // Taking the popup also counts its display, so with a limit of 1 the second call below finds
    // nothing.
    auto popup = menu.takeMainPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->link, "https://promo.example/pop");
    EXPECT_EQ(menu.mainLink(), "https://promo.example/pop");
    EXPECT_EQ(platform::store().getInt("displayCountpop"), 1);
    EXPECT_FALSE(menu.takeMainPopup()) << "its one display is used";
}

TEST_F(CrossPromoTest, NeverReadyMeansNoPopupNoTilesAndNoEvents) {
    // No remote configuration at all.
    CrossPromoManager::clock = [this] { return kStart + minutes * kMinute; };
    bootEngineOnly();
    manager = CrossPromoManager::Instance();
    // Longer than the 3 s after which a ready manager records its start event, so the empty event
    // list shows that the event depends on readiness and not on time alone.
    engine->runFor(4);
    EXPECT_FALSE(CrossPromoManager::OvalisInitialized);
    EXPECT_FALSE(manager->GetMainCrossObject());
    EXPECT_TRUE(manager->GetExitCrossObjects().empty());
    manager->MainCrossClicked();
    EXPECT_TRUE(analytics->events().empty());
    EXPECT_TRUE(opened.empty()) << "an empty link opens nothing";
}

}  // namespace
}  // namespace dravio::test
