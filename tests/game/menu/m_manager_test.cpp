// The main menu on its real scene: what a fresh install shows, buying and picking cars, the
// panels' fades and the back key, free cash, the quit dialog's promotion tiles and the addresses.
#include <gtest/gtest.h>

#include <climits>

#include "../../param_names.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/texture_widget.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/globals.hpp"
#include "game/menu/cash_counter.hpp"
#include "game/menu/garage_showroom.hpp"
#include "game/menu/price_badge.hpp"
#include "game/save/save_game_manager.hpp"
#include "game/save/save_helper.hpp"
#include "game/save/secure_save_game_manager.hpp"
#include "game/services/my_admob_manager.hpp"
#include "game/services/my_video_ad_manager.hpp"
#include "menu_fixture.hpp"

namespace dravio::test {
namespace {

// Drives the menu by calling its button handlers directly, then lets time pass with frames() or
// seconds() and compares scene objects, globals and the store. Whatever the menu reads at its
// start (saved cash, agreement, links, promotions) has to be in place before open(). The tests
// follow currentMenu: 0 is the main screen, 1 quit, 2 options, 3 locations, 4 cars, 5 free cash, 7
// the reward notice, 9 the main popup, and -1 a fade in progress, which is why most state checks
// wait a little over half a second. Cars are indexed from 0 but buttons numbered from 1, so the
// first badge here belongs to index 1.
const char* const kBadges[] = {"buyCar2Button", "buyCar3Button", "buyCar4Button", "buyCar5Button"};

// Asks the save, not the globals, whether a car is owned. Index 1 reads the flag of car 2, and so
// on up to index 4; index 0, the first car, has no flag and counts as owned.
bool storedHasCar(int index) {
    switch (index) {
        case 1: return SecureSaveGameManager::getHasCar2();
        case 2: return SecureSaveGameManager::getHasCar3();
        case 3: return SecureSaveGameManager::getHasCar4();
        case 4: return SecureSaveGameManager::getHasCar5();
        default: return true;
    }
}

// A one-pixel image with an id of its own. The tests compare the image pointer, so the shade only
// tells pictures apart for a reader; it has to fit in 0 to 255 or the cast wraps it.
std::shared_ptr<const UiImage> picture(int shade) {
    auto img = std::make_shared<UiImage>();
    img->width = img->height = 1;
    img->rgba = {static_cast<uint8_t>(shade), 0, 0, 255};
    img->id = UiImage::nextId();
    return img;
}

// ---------------------------------------------------------------- a fresh install

TEST_F(MenuTest, FreshInstallShows500CashTheAgreementAllFourBadgesAndNoPopup) {
    // Even with a promotion ready to show, the first visit shows none: the terms come first.
    promos->isReady = true;
    promos->main = MenuPromo{"https://promo.example/a", picture(10)};
    open();
    EXPECT_EQ(Globals::totalCoins, 500);
    EXPECT_EQ(text("totalCoins"), "500");
    EXPECT_TRUE(shown("agreementPanel"));
    for (const char* b : kBadges) EXPECT_TRUE(find(b)->activeSelf()) << b;
    // Twice the second that the popup may wait for its list, so a late popup would be caught too.
    seconds(2.0);
    EXPECT_FALSE(shown("crossMainDialog"));
    // The entry was not even taken from the source, so it is still there for a later visit.
    EXPECT_EQ(promos->mainTaken, 0);
    // The agreement panel has no state number of its own: the menu counts as being on the main
    // screen behind it.
    EXPECT_EQ(menu()->currentMenu, 0);

    menu()->AgreeStartPressed();
    EXPECT_FALSE(shown("agreementPanel"));
    EXPECT_TRUE(SecureSaveGameManager::getAgreement());
}

// The main popup once the terms are agreed: shown when the source has an entry, whether the list
// was ready at once or only within the two half-second waits; never without an entry.
struct PopupCase {
    const char* name;
    // Whether the source has a promotion for the popup, which is separate from whether it reports
    // itself ready.
    bool entry;
    double readyAfter;  // seconds after the menu's start; < 0 never
    bool shown;
    double shownAfter;  // the popup's fade starts no earlier than this
};
void PrintTo(const PopupCase& c, std::ostream* os) { *os << c.name; }
class MainPopup : public MenuTest, public ::testing::WithParamInterface<PopupCase> {};

// Steps frame by frame and notes when the popup first appears. With readyAfter 0.7 the list misses
// the look at 0.5 seconds, so the popup may not show before 1.0. With -1 the source never reports
// ready, yet its entry is still shown once the second is over.
TEST_P(MainPopup, AppearsOnceTheListIsInOrAfterASecond) {
    const PopupCase& c = GetParam();
    SecureSaveGameManager::saveAgreement(true);
    if (c.entry) promos->main = MenuPromo{"https://promo.example/main", picture(40)};
    // Zero means ready before the menu starts; later times are applied inside the loop, just
    // before the frame that should notice them.
    promos->isReady = c.readyAfter == 0;
    open();
    EXPECT_FALSE(shown("agreementPanel"));
    double t = 0;
    bool seenAt = false;
    while (t < 2.0) {
        if (c.readyAfter > 0 && t >= c.readyAfter) promos->isReady = true;
        frames(1);
        t += kFrame;
        if (shown("crossMainDialog") && !seenAt) {
            seenAt = true;
            // t is a sum of many frame steps, so the small allowance keeps rounding from failing a
            // popup that comes exactly on time.
            EXPECT_GE(t + 1e-9, c.shownAfter) << "the popup came too early";
        }
    }
    EXPECT_EQ(shown("crossMainDialog"), c.shown);
    // Shown or not, the entry is taken at most once, although the loop runs on for the full two
    // seconds.
    EXPECT_EQ(promos->mainTaken, c.shown ? 1 : 0);
    if (c.shown) {
        EXPECT_EQ(menu()->currentMenu, 9);
        EXPECT_EQ(find("crossAdButton")->getComponent<TextureWidget>()->image(), promos->main->texture);
        menu()->promotions.CrossMainPressed();
        EXPECT_EQ(MenuLinks::lastOpened, "https://promo.example/main");
        back();
        // No time passes after the back key: this popup closes at once, unlike the panels that
        // fade out.
        EXPECT_FALSE(shown("crossMainDialog"));
        EXPECT_EQ(menu()->currentMenu, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, MainPopup,
                         ::testing::Values(PopupCase{"ReadyAtOnce", true, 0, true, 0},
                                           PopupCase{"ReadyAfterHalfASecond", true, 0.7, true, 1.0},
                                           PopupCase{"NeverReady", true, -1, true, 1.0},
                                           PopupCase{"NoEntry", false, 0, false, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(MenuTest, PopupWithoutALinkOpensTheFallbackGame) {
    settings(R"({"links": {"otherGamePage1": "https://store.example/other1"}})");
    SecureSaveGameManager::saveAgreement(true);
    promos->isReady = true;
    promos->main = MenuPromo{"", nullptr};
    open();
    // Just past the first half-second wait, which is enough because the source was ready before
    // the menu opened.
    seconds(0.6);
    menu()->promotions.CrossMainPressed();
    EXPECT_EQ(MenuLinks::lastOpened, "https://store.example/other1");
    // The exact count matters: one press must hand over one address, not the promotion's and the
    // fallback's in turn.
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], "https://store.example/other1");
}

// ---------------------------------------------------------------- buying

struct BuyCase {
    int button;  // 2..5
    int cash;
    bool bought;
};
// Prints the cash as well as the car, because each car is tried twice and the cases would
// otherwise read alike.
void PrintTo(const BuyCase& c, std::ostream* os) { *os << "car" << c.button << "_cash" << c.cash; }
class Purchase : public MenuTest, public ::testing::WithParamInterface<BuyCase> {};

// Traced for car 3 with 10000: index 2, price 10000, so 0 is left, the car 3 badge goes and the
// other three stay. With 9999 the cash, the flag and all four badges stay as they were.
TEST_P(Purchase, BuysWithAtLeastThePriceStoresFlagAndBalanceAndHidesOnlyItsBadge) {
    const BuyCase& c = GetParam();
    SecureSaveGameManager::saveTotalCoins(c.cash, true);
    open();
    const int index = c.button - 1;
    const int price = MManager::CARS()[index].price;
    Globals::selectedCar = 0;
    const int before = menu()->currentMenu;
    // The store's disk is a list that grows with each write, so its length tells later whether a
    // refused purchase wrote anything.
    const size_t writes = store->disk.size();
    menu()->shop.carPressed(index);
    // Time for the cash label to finish counting to the new balance, since its text is compared
    // exactly below.
    frames(40);

    const int left = c.bought ? c.cash - price : c.cash;
    EXPECT_EQ(Globals::totalCoins, left);
    EXPECT_EQ(MManager::ownsCar(index), c.bought);
    EXPECT_EQ(text("totalCoins"), std::to_string(left));
    for (int b = 1; b <= 4; ++b)
        EXPECT_EQ(find(kBadges[b - 1])->activeSelf(), !(c.bought && b == index)) << kBadges[b - 1];
    // A purchase does not pick the car.
    EXPECT_EQ(Globals::selectedCar, 0);
    EXPECT_EQ(menu()->currentMenu, before);
    // What the next launch reads.
    fgStorage::Reload();
    EXPECT_EQ(SecureSaveGameManager::getTotalCoins(), left);
    // Read from the save after the reload, where ownsCar above asked the running game; the two
    // must agree.
    EXPECT_EQ(storedHasCar(index), c.bought);
    if (!c.bought) {
        EXPECT_EQ(store->disk.size(), writes) << "a refused purchase writes nothing";
    }
}

// Pairs on either side of a price: the exact amount buys and one less does not. Car 4 is tried one
// above and one below 35000 instead.
INSTANTIATE_TEST_SUITE_P(Prices, Purchase,
                         ::testing::Values(BuyCase{3, 10000, true}, BuyCase{3, 9999, false}, BuyCase{5, 50000, true},
                                           BuyCase{5, 49999, false}, BuyCase{2, 20000, true}, BuyCase{2, 19999, false},
                                           BuyCase{4, 35001, true}, BuyCase{4, 34999, false}),
                         PrintedName());

// A kill between two writes must not leave a car without its payment or a payment without its car.
// 60000 pays for both cars exactly, 50000 and 10000, so the last state holds both flags and no
// cash.
TEST_F(MenuTest, EveryWriteToDiskHoldsTheWholePurchaseOrNoneOfIt) {
    SecureSaveGameManager::saveTotalCoins(60000, true);
    open();
    const size_t before = store->disk.size();
    menu()->shop.car5Pressed();
    menu()->shop.car3Pressed();
    ASSERT_GT(store->disk.size(), before);
    // Read each state of the disk as the next launch would after a kill right then.
    auto live = platform::setStore(std::make_unique<platform::MemoryKeyValueStore>());
    // Starts at the first write made by the purchases. Each recorded state is rebuilt in a store
    // of its own, which the save managers then read in place of the live one.
    for (size_t i = before; i < store->disk.size(); ++i) {
        auto s = std::make_unique<platform::MemoryKeyValueStore>();
        // A value must go back under its own type, so the visitor picks the setter at compile
        // time; with a plain if, the setter calls for the other types would have to compile as
        // well. The key is captured by copy under a new name because C++17 lambdas cannot capture
        // a structured binding.
        for (auto& [k, v] : store->disk[i])
            std::visit(
                [&, key = k](auto&& x) {
                    using T = std::decay_t<decltype(x)>;
                    if constexpr (std::is_same_v<T, std::string>)
                        s->setString(key, x);
                    else if constexpr (std::is_same_v<T, int>)
                        s->setInt(key, x);
                    else
                        s->setFloat(key, x);
                },
                v);
        platform::setStore(std::move(s));
        const int coins = SecureSaveGameManager::getTotalCoins();
        const bool car5 = SecureSaveGameManager::getHasCar5(), car3 = SecureSaveGameManager::getHasCar3();
        // Ties the flags to the cash: a state with car 5 but not car 3 must hold 10000. One with
        // car 5 and still 60000, or without it and only 10000, fails.
        EXPECT_EQ(coins, 60000 - (car5 ? 50000 : 0) - (car3 ? 10000 : 0)) << "write " << i;
    }
    // The live store goes back before the closing checks, which would otherwise read the last
    // rebuilt copy.
    platform::setStore(std::move(live));
    EXPECT_TRUE(SecureSaveGameManager::getHasCar5());
    EXPECT_TRUE(SecureSaveGameManager::getHasCar3());
    EXPECT_EQ(SecureSaveGameManager::getTotalCoins(), 0);
}

// ---------------------------------------------------------------- picking

struct PickCase {
    // The car's button number, followed by the score multiplier and speed that picking it must put
    // into GameStateManager.
    int button;
    int scoreMultiplier;
    float carSpeed;
};
void PrintTo(const PickCase& c, std::ostream* os) { *os << "car" << c.button; }
class Pick : public MenuTest, public ::testing::WithParamInterface<PickCase> {};

// Follows the hand-over from the car panel to the locations: the globals change with the press
// itself, currentMenu stays at -1 while the panels swap, and about half a second later state 3 is
// reached with the locations fully opaque.
TEST_P(Pick, AnOwnedCarWritesTheThreeGlobalsAndHandsOverToTheLocations) {
    const PickCase& c = GetParam();
    // Every car is owned from the start, so the press picks a car and does not try to buy one.
    Globals::hasCar2 = Globals::hasCar3 = Globals::hasCar4 = Globals::hasCar5 = true;
    open();
    menu()->playPressed();
    seconds(0.6);
    ASSERT_EQ(menu()->currentMenu, 4);
    menu()->shop.carPressed(c.button - 1);
    EXPECT_EQ(Globals::selectedCar, c.button - 1);
    EXPECT_EQ(GameStateManager::scoreMultiplier, c.scoreMultiplier);
    EXPECT_FLOAT_EQ(GameStateManager::carSpeed, c.carSpeed);
    EXPECT_EQ(Globals::totalCoins, 500) << "an owned car costs nothing";
    EXPECT_EQ(menu()->currentMenu, -1);
    // The back key during the hand-over does nothing.
    seconds(0.2);
    back();
    EXPECT_EQ(menu()->currentMenu, -1);
    EXPECT_TRUE(shown("carsDialog"));
    seconds(0.3);
    EXPECT_EQ(menu()->currentMenu, 3);
    EXPECT_FALSE(shown("carsDialog"));
    EXPECT_TRUE(shown("levelsDialog"));
    EXPECT_FLOAT_EQ(alpha("levelsDialog"), 1.f);
    // Another half second, so that a dialog opened late by the ignored back key would have had
    // time to show.
    seconds(0.5);
    EXPECT_EQ(menu()->currentMenu, 3);
    EXPECT_FALSE(shown("confirmExitDialog")) << "the back key during the hand-over opened something";
}

// The figures do not rise with the button number: car 3 is below car 2 in both, as it is in price
// (10000 against 20000).
INSTANTIATE_TEST_SUITE_P(Cars, Pick,
                         ::testing::Values(PickCase{1, 10, 95}, PickCase{2, 20, 135}, PickCase{3, 15, 115},
                                           PickCase{4, 25, 150}, PickCase{5, 30, 158}),
                         PrintedName());

TEST_F(MenuTest, AFadeTakesHalfASecondAndStartsFromThePanelsAlpha) {
    open();
    menu()->playPressed();
    seconds(0.45);
    EXPECT_EQ(menu()->currentMenu, -1);
    // The alpha rises evenly over the half second: 0.45 / 0.5 is 0.9. The tolerance covers a frame
    // or so of difference in when the fade starts.
    EXPECT_NEAR(alpha("carsDialog"), 0.9f, 0.04f);
    seconds(0.07);
    EXPECT_EQ(menu()->currentMenu, 4);
    // Closing halfway and opening again goes on from where the alpha is.
    menu()->carClosePressed();
    seconds(0.25);
    const float half = alpha("carsDialog");
    EXPECT_NEAR(half, 0.5f, 0.05f);
    // Reopening from about 0.5 leaves half the way to go, some 0.25 seconds. So it is still fading
    // after 0.2 and done after 0.3; a fade that began again at zero would need the full half
    // second.
    menu()->playPressed();
    seconds(0.2);
    EXPECT_EQ(menu()->currentMenu, -1);
    seconds(0.1);
    EXPECT_EQ(menu()->currentMenu, 4);
}

TEST_F(MenuTest, ALocationStartsTheRunThroughTheLoader) {
    open();
    menu()->level2Pressed();
    // No frame has run since the press, so these checks see the request as the handler left it:
    // target and location recorded, the scene load still pending.
    EXPECT_EQ(GameStateManager::menuToLoad, "game");
    EXPECT_EQ(GameStateManager::selectedLevel, Level::DESERT);
    EXPECT_TRUE(engine->world().hasPendingSceneLoad());
    // Pressed while the first load is still pending: the later choice of location replaces the
    // earlier one.
    menu()->level1Pressed();
    EXPECT_EQ(GameStateManager::selectedLevel, Level::SUBURB);
}

TEST_F(MenuTest, CarSelectNewOpensOnTheCarPanel) {
    open("carselect_new");
    // Nothing is pressed here: this scene opens the car panel by itself, with the usual
    // half-second fade. Closing it leads to the main screen, not to another scene.
    seconds(0.55);
    EXPECT_EQ(menu()->currentMenu, 4);
    EXPECT_TRUE(shown("carsDialog"));
    back();
    seconds(0.55);
    EXPECT_EQ(menu()->currentMenu, 0);
    EXPECT_FALSE(shown("carsDialog"));
}

// ---------------------------------------------------------------- the back key

struct BackCase {
    const char* name;
    // A plain function pointer, so the cases can pass only lambdas without captures; the menu
    // arrives as the argument.
    void (*open)(MManager&);
    int openState;
    int afterBack;
    const char* panel;  // closed by the back key (null: none)
};
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }
class BackKey : public MenuTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKey, CallsTheHandlerOfTheStateInFront) {
    const BackCase& c = GetParam();
    open();
    menu()->AgreeStartPressed();
    c.open(*menu());
    // Longer than a fade. Any sooner, currentMenu would still be -1 and the back key would be
    // ignored.
    seconds(0.55);
    ASSERT_EQ(menu()->currentMenu, c.openState);
    back();
    seconds(0.55);
    EXPECT_EQ(menu()->currentMenu, c.afterBack);
    if (c.panel) {
        EXPECT_FALSE(shown(c.panel));
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, BackKey,
    ::testing::Values(BackCase{"Options", [](MManager& m) { m.optionsPressed(); }, 2, 0, "optionsDialog"},
                      BackCase{"Cars", [](MManager& m) { m.playPressed(); }, 4, 0, "carsDialog"},
                      BackCase{"FreeCash", [](MManager& m) { m.freeCoinsPressed(); }, 5, 0, "freeCoinsDialog"},
                      BackCase{"Quit", [](MManager& m) { m.promotions.exitPressed(); }, 1, 0, "confirmExitDialog"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(MenuTest, BackOnTheMainScreenOpensTheQuitDialogAndYesQuits) {
    open();
    back();
    seconds(0.55);
    EXPECT_EQ(menu()->currentMenu, 1);
    EXPECT_TRUE(shown("confirmExitDialog"));
    // The first back key only asks; the program ends on the answer, not on the key.
    EXPECT_FALSE(engine->quitRequested());
    menu()->promotions.exitYesPressed();
    EXPECT_TRUE(engine->quitRequested());
}

// ---------------------------------------------------------------- free cash

TEST_F(MenuTest, AWatchedVideoPaysExactly500AndShowsTheNotice02SecondsLater) {
    open();
    menu()->freeCoinsPressed();
    seconds(0.55);
    frames(2);  // the first video has loaded
    watchVideo();
    // The reward is not paid when the video closes: cash is still the starting 500, and the
    // payment has arrived by the time the notice is up.
    EXPECT_EQ(Globals::totalCoins, 500);
    seconds(0.15);
    EXPECT_FALSE(shown("congratsRewardDialog"));
    seconds(0.1);
    EXPECT_TRUE(shown("congratsRewardDialog"));
    EXPECT_EQ(text("congrats_text"), "CONGRATS!    YOU  HAVE  WON  500");
    EXPECT_EQ(menu()->currentMenu, 7);
    // 500 at the start and 500 for the video. The save must already agree while the label is still
    // counting.
    EXPECT_EQ(Globals::totalCoins, 1000);
    EXPECT_EQ(SecureSaveGameManager::getTotalCoins(), 1000);
    // The label counts up to the new balance.
    EXPECT_NE(text("totalCoins"), "1000");
    seconds(1.0);
    EXPECT_EQ(text("totalCoins"), "1000");
    // The back key on the notice goes to the free-cash panel's state, even with that panel closed.
    menu()->freeCoinsClosePressed();
    seconds(0.55);
    // Set by hand so that the back key reaches the notice's handler, whatever state closing the
    // panel left behind.
    menu()->currentMenu = 7;
    back();
    EXPECT_EQ(menu()->currentMenu, 5);
    EXPECT_FALSE(shown("congratsRewardDialog"));
}

// A video closed before its end is followed by another within the reload delay, however the
// game's time runs.
class MenuVideoAgain : public MenuTest, public ::testing::WithParamInterface<float> {};

TEST_P(MenuVideoAgain, ASecondVideoIsOfferedWithinTheReloadDelayOfRealTime) {
    open();
    menu()->freeCoinsPressed();
    seconds(0.55);
    frames(2);
    // Changed only after the panel has opened, so the slowed clock bears on the video's reload and
    // not on getting here.
    Time::setTimeScale(GetParam());
    menu()->freeCash.watchVideoPressed();
    frames(1);
    ASSERT_TRUE(videos().showing());
    // Closed without a reward having been earned, so this first video must pay nothing.
    videos().closeAd();
    // Measured on the real clock, which goes on whatever the time scale; the loop below gives up
    // after ten seconds so that a video that never comes fails the test instead of hanging it.
    const double closedAt = Time::realtimeSinceStartup();
    frames(1);
    while (!MyVideoAdManager::IsVideoAvailable() && Time::realtimeSinceStartup() - closedAt < 10) frames(1);
    const double waited = Time::realtimeSinceStartup() - closedAt;
    // Retry timer and clock are read on frame boundaries, so the wait may seem a frame short; at
    // the other end a few frames are allowed for the new video to load.
    EXPECT_GE(waited, MyAdmobManager::RETRY_SECONDS - kFrame);
    EXPECT_LE(waited, MyAdmobManager::RETRY_SECONDS + 3 * kFrame + 1e-9) << "the delay plus the load";
    menu()->freeCash.watchVideoPressed();
    frames(1);
    EXPECT_TRUE(videos().showing()) << "the second video plays";
    EXPECT_FALSE(shown("noVidDialog"));
    videos().earnReward(true);
    videos().closeAd();
    // Back to normal speed before waiting for the payment. The scale is also shared by the whole
    // process and must not stay slowed for later tests.
    Time::setTimeScale(1.f);
    seconds(0.3);
    // One reward on top of the starting 500: the second video paid and the first did not.
    EXPECT_EQ(Globals::totalCoins, 1000);
}
// At the tiny scale ten real seconds are only 0.0000001 seconds of game time, so a retry delay
// counted in game time would never end within the loop's limit.
INSTANTIATE_TEST_SUITE_P(TimeScales, MenuVideoAgain, ::testing::Values(1.f, 0.00000001f));

TEST_F(MenuTest, AVideoCompletedAfterTheMenuWasDisabledPaysNothingHere) {
    open();
    frames(2);
    menu()->setEnabled(false);
    watchVideo();
    // Well past the 0.2 seconds after which an enabled menu would have paid and shown its notice.
    seconds(0.5);
    EXPECT_EQ(Globals::totalCoins, 500);
    EXPECT_FALSE(shown("congratsRewardDialog"));
}

TEST_F(MenuTest, NoVideoShowsTheNoticeAndChangesNothingElse) {
    open();
    frames(2);
    // The loaded video is dismissed without a reward and no other comes.
    videos().loadResult = "error";
    // The video that loaded at the start has to be used up first; only then can the failing load
    // leave the menu with none to show.
    menu()->freeCash.watchVideoPressed();
    frames(1);
    videos().closeAd();
    frames(2);
    ASSERT_FALSE(MyVideoAdManager::IsVideoAvailable());
    menu()->freeCoinsPressed();
    seconds(0.55);
    menu()->freeCash.watchVideoPressed();
    EXPECT_TRUE(shown("noVidDialog"));
    // The notice lies over the free-cash panel without a state of its own, so dismissing it leaves
    // the player where they were.
    EXPECT_EQ(menu()->currentMenu, 5);
    menu()->freeCash.noVidOkPressed();
    EXPECT_FALSE(shown("noVidDialog"));
    EXPECT_EQ(menu()->currentMenu, 5);
    EXPECT_EQ(Globals::totalCoins, 500);
}

TEST_F(MenuTest, RatingPays2500OncePerVisit) {
    settings(R"({"links": {"appPage": "https://store.example/dravio"}})");
    open();
    menu()->freeCash.rateMePressed();
    EXPECT_EQ(Globals::totalCoins, 3000);
    EXPECT_EQ(SecureSaveGameManager::getTotalCoins(), 3000);
    EXPECT_EQ(MenuLinks::lastOpened, "https://store.example/dravio");
    seconds(0.75);
    // Rating holds its notice back longer than a video does: it is not there after 0.75 seconds
    // but is by 0.85. The cash itself is added at the press.
    EXPECT_FALSE(shown("congratsRewardDialog"));
    seconds(0.1);
    EXPECT_EQ(text("congrats_text"), "CONGRATS!    YOU  HAVE  WON  2500");
    menu()->freeCash.rateMePressed();
    seconds(1.0);
    EXPECT_EQ(Globals::totalCoins, 3000);
    EXPECT_FALSE(find("rateMeButton")->getComponent<Button>()->isEnabled);
    // The next visit pays again; the stored rated flag does not stop it.
    open();
    // Opening the menu again makes the button usable once more, and the cash goes from 3000 to
    // 5500.
    EXPECT_TRUE(find("rateMeButton")->getComponent<Button>()->isEnabled);
    menu()->freeCash.rateMePressed();
    EXPECT_EQ(Globals::totalCoins, 5500);
}

// A saved balance outside the cash range (edited, or written by a broken build) is brought into
// it when loaded, and the rewards on top of it stop at the top instead of wrapping to a debt.
struct StoredCashCase {
    int stored;
    // The balance once the menu has opened, and below it the balance after a rating worth 2500.
    int loaded;
    int afterRating;
};
// Used for messages only: the text has a space and may have a minus sign, which gtest does not
// accept in test names, so this suite keeps gtest's own numbering.
void PrintTo(const StoredCashCase& c, std::ostream* os) { *os << "stored " << c.stored; }
class StoredCash : public MenuTest, public ::testing::WithParamInterface<StoredCashCase> {};

TEST_P(StoredCash, LoadsInRangeAndTheRewardSaturates) {
    SecureSaveGameManager::saveTotalCoins(GetParam().stored, true);
    open();
    EXPECT_EQ(Globals::totalCoins, GetParam().loaded);
    menu()->freeCash.rateMePressed();
    EXPECT_EQ(Globals::totalCoins, GetParam().afterRating);
    EXPECT_EQ(SecureSaveGameManager::getTotalCoins(), GetParam().afterRating);
}
// INT_MAX - 1000 has room for 1000 of the 2500, so the reward stops at INT_MAX. A stored -1
// becomes 0 before the reward is added and ends at 2500, not 2499.
INSTANTIATE_TEST_SUITE_P(Balances, StoredCash,
                         ::testing::Values(StoredCashCase{INT_MAX, INT_MAX, INT_MAX},
                                           StoredCashCase{INT_MAX - 1000, INT_MAX - 1000, INT_MAX},
                                           StoredCashCase{-1, 0, 2500}, StoredCashCase{INT_MIN, 0, 2500}));

// ---------------------------------------------------------------- options

TEST_F(MenuTest, SlidersSetTheVolumesAndClosingTheOptionsStoresThem) {
    // Set before the menu opens and different from each other, so that sliders with a default
    // position or swapped with one another are noticed.
    SoundManager::soundVolume = 0.6f;
    SoundManager::musicVolume = 0.3f;
    open();
    auto* sound = find("Slider_Sound")->getComponent<Slider>();
    auto* music = find("Slider_Music")->getComponent<Slider>();
    EXPECT_FLOAT_EQ(sound->value(), SoundManager::soundVolume);
    EXPECT_FLOAT_EQ(music->value(), SoundManager::musicVolume);
    menu()->optionsPressed();
    seconds(1.0);  // the sliders settle for a second
    sound->setValue(0.25f);
    music->setValue(0.8f);
    // No frame runs between moving a slider and this check: the volume follows at once, while the
    // save is written on closing.
    EXPECT_FLOAT_EQ(SoundManager::soundVolume, 0.25f);
    EXPECT_FLOAT_EQ(SoundManager::musicVolume, 0.8f);
    menu()->optionsBackPressed();
    EXPECT_FLOAT_EQ(SaveGameManager::getSoundVolume(), 0.25f);
    EXPECT_FLOAT_EQ(SaveGameManager::getMusicVolume(), 0.8f);
}

TEST_F(MenuTest, SigningOutStopsTheNextLaunchFromSigningIn) {
    open();
    EXPECT_TRUE(SecureSaveGameManager::getWillAuthGoogle());
    menu()->googleSignOutPressed();
    EXPECT_FALSE(SecureSaveGameManager::getWillAuthGoogle());
}

// ---------------------------------------------------------------- quit dialog and addresses

struct TileCase {
    const char* name;
    // How many promotions the quit dialog's source offers, from none to one for each tile.
    int entries;
};
void PrintTo(const TileCase& c, std::ostream* os) { *os << c.name; }
class ExitTiles : public MenuTest, public ::testing::WithParamInterface<TileCase> {};

// With one entry the first tile shows and opens that promotion, while the second has no image set
// and opens its own fallback, otherGamePage3. The first tile's fallback is otherGamePage2, so
// mixing up the tiles shows in either half.
TEST_P(ExitTiles, EntriesFillTheTilesInOrderTheRestKeepSceneImageAndFallback) {
    const TileCase& c = GetParam();
    settings(
        R"({"links": {"otherGamePage2": "https://store.example/two", "otherGamePage3": "https://store.example/three"}})");
    for (int i = 0; i < c.entries; ++i)
        promos->exits.push_back(MenuPromo{"https://promo.example/exit" + std::to_string(i + 1), picture(100 + i)});
    open();
    // Read before the dialog opens, to show at the end that a promotion's image is laid over the
    // scene's texture name without replacing it.
    const std::string sceneImage1 = find("exitAd1")->getComponent<TextureWidget>()->texture;
    menu()->promotions.exitPressed();
    const char* tiles[] = {"exitAd1", "exitAd2"};
    const std::string fallbacks[] = {"https://store.example/two", "https://store.example/three"};
    for (int t = 0; t < 2; ++t) {
        auto* w = find(tiles[t])->getComponent<TextureWidget>();
        if (t < c.entries)
            EXPECT_EQ(w->image(), promos->exits[t].texture) << tiles[t];
        else
            EXPECT_EQ(w->image(), nullptr) << tiles[t] << " keeps its scene image";
        t == 0 ? menu()->promotions.exitCross1Pressed() : menu()->promotions.exitCross2Pressed();
        EXPECT_EQ(MenuLinks::lastOpened, t < c.entries ? promos->exits[t].link : fallbacks[t]) << tiles[t];
    }
    EXPECT_EQ(find("exitAd1")->getComponent<TextureWidget>()->texture, sceneImage1);
    seconds(0.55);
    // The tiles were pressed while the dialog was still fading in; that must neither stop the fade
    // nor close the dialog.
    EXPECT_EQ(menu()->currentMenu, 1);
}

INSTANTIATE_TEST_SUITE_P(Lists, ExitTiles,
                         ::testing::Values(TileCase{"Empty", 0}, TileCase{"OneEntry", 1}, TileCase{"TwoEntries", 2}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(MenuTest, AButtonWithoutAnAddressIsHiddenButRatingStillPays) {
    settings(R"({"links": {"termsOfService": "", "moreAppsPage": "file:///etc/passwd", "appPage": "",
                           "privacyPolicy": "https://dravio.example/p"}})");
    open();
    EXPECT_FALSE(shown("termsButton"));
    EXPECT_TRUE(shown("privacyButton"));
    EXPECT_FALSE(find("moreAppsButton")->activeSelf()) << "only http and https addresses are opened";
    // Unlike the other link buttons this one stays without an address, because pressing it still
    // pays.
    EXPECT_TRUE(find("rateMeButton")->activeSelf());
    menu()->links.privacyPolicyPressed();
    EXPECT_EQ(MenuLinks::lastOpened, "https://dravio.example/p");
    // Clears the count of opened addresses so that the check below concerns the rating alone. The
    // launched list is not cleared and still holds the privacy page.
    MenuLinks::reset();
    menu()->freeCash.rateMePressed();
    EXPECT_EQ(Globals::totalCoins, 3000);
    EXPECT_EQ(MenuLinks::openedCount, 0);
    EXPECT_EQ(launched.size(), 1u) << "only the privacy page was opened";
}

// Cash and cars changed behind the menu's back (a script's "set", progress merged in from the
// games service) show within a frame: the badge of a car now owned goes, and the balance rolls
// to the new figure.
TEST_F(MenuTest, ABalanceOrACarChangedElsewhereShowsAtOnce) {
    open();
    menu()->AgreeStartPressed();
    ASSERT_TRUE(find("buyCar4Button")->activeSelf());
    Globals::totalCoins = 12345;
    Globals::hasCar4 = true;
    // The globals were written directly, with no call into the menu, so it has to notice the
    // change by itself during this one frame.
    frames(1);
    EXPECT_FALSE(find("buyCar4Button")->activeSelf());
    EXPECT_TRUE(find("buyCar3Button")->activeSelf()) << "the other locked cars keep theirs";
    // The target is the figure the counter is heading for and is right at once; the text catches
    // up only after the roll.
    EXPECT_EQ(find("totalCoins")->getComponent<CashCounter>()->target(), 12345);
    seconds(1.0);  // the counter's roll
    EXPECT_EQ(text("totalCoins"), "12345");
}

// ---------------------------------------------------------------- the garage's look

TEST_F(MenuTest, PricesReadGreenWhenTheCashCoversThemAndFollowTheBalance) {
    // Exactly the price of car 2, so this also checks that a price equal to the balance counts as
    // affordable. Car 3 costs 10000 and is within reach; cars 4 and 5 are not.
    SecureSaveGameManager::saveTotalCoins(20000, true);
    open();
    menu()->playPressed();
    frames(2);
    // The badge list begins with car 2, hence the offset of two from the button number.
    auto affordable = [&](int button) { return find(kBadges[button - 2])->getComponent<PriceBadge>()->affordable(); };
    auto colour = [&](int button) {
        return find(("buyCar" + std::to_string(button) + "_price").c_str())->getComponent<Label>()->color;
    };
    EXPECT_TRUE(affordable(2));
    EXPECT_TRUE(affordable(3));
    EXPECT_FALSE(affordable(4));
    EXPECT_FALSE(affordable(5));
    // Both colours are read from car 2's badge and then expected on the labels of cars 3 and 4, so
    // the badges must be set up alike.
    const Vec4 green = find("buyCar2Button")->getComponent<PriceBadge>()->affordableColor;
    const Vec4 red = find("buyCar2Button")->getComponent<PriceBadge>()->tooDearColor;
    EXPECT_EQ(colour(3), green);
    EXPECT_EQ(colour(4), red);
    menu()->shop.car3Pressed();  // 10000 left: car 2 is now out of reach
    frames(1);
    EXPECT_EQ(colour(2), red);
    // Only the colour follows the balance; the price text stays the same.
    EXPECT_EQ(text("buyCar2_price"), "20000");
}

}  // namespace
}  // namespace dravio::test

namespace dravio::test {
namespace {

// The turntable shows the car under the pointer while the car panel is open, else the one picked.
TEST_F(MenuTest, TheShowroomShowsTheHoveredCarThenThePickedOne) {
    // Index 2 is the car on button 3. It differs from the default and from the car hovered later,
    // so each check can tell where the shown car came from.
    Globals::selectedCar = 2;
    open();
    auto* showroom = find("showroom")->getComponent<GarageShowroom>();
    frames(1);
    EXPECT_EQ(showroom->shownCar(), 2);
    EXPECT_EQ(text("car_info_name"), "SPARROW");
    menu()->AgreeStartPressed();
    menu()->playPressed();
    seconds(0.6);
    const Vec4 r = find("car5Button")->getComponent<Widget>()->screenRect();
    // The rectangle holds two opposite corners, x and y for one and z and w for the other, so
    // their averages give the middle of the button.
    const Vec2 over{(r.x + r.z) / 2, (r.y + r.w) / 2};
    Input::pointerEvent(over, true);
    frames(1);
    // Button 5 is index 4. Hovering changes only what the showroom displays; the picked car is
    // shown again once the pointer leaves.
    EXPECT_EQ(showroom->hoveredCar(), 4);
    EXPECT_EQ(showroom->shownCar(), 4);
    EXPECT_EQ(text("car_info_name"), "MERIDIAN");
    EXPECT_EQ(text("car_info_speed"), "TOP SPEED 278");
    EXPECT_EQ(text("car_info_mult"), "\u00d730 POINTS PER PASS");
    EXPECT_EQ(text("car_info_status"), "UNLOCK FOR 50000");
    // Only the shown car's model is active, and it turns.
    int active = 0;
    // Counts the active models among the showroom's children; more than one would mean that cars
    // overlap on the turntable.
    for (Transform* c : find("showroom")->transform.children()) active += c->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(active, 1);
    // Compared only for being different after ten frames, so the test does not depend on the
    // turning speed.
    const Quat before = find("showroom")->transform.localRotation();
    frames(10);
    EXPECT_NE(find("showroom")->transform.localRotation(), before);
    // Away from the buttons: back to the picked car.
    Input::pointerEvent(Vec2(2.f, 2.f), true);
    frames(1);
    EXPECT_EQ(showroom->shownCar(), 2);
    // Put back over car 5 on purpose: once the panel has closed, a pointer resting where the
    // button was must no longer choose the car.
    Input::pointerEvent(over, true);
    menu()->carClosePressed();
    seconds(0.6);
    EXPECT_EQ(showroom->shownCar(), 2) << "the pointer counts only while the car panel is open";
}

}  // namespace
}  // namespace dravio::test
