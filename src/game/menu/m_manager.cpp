/*
 * Runs the main menu: it holds the table of cars, opens and closes panels and passes button
 * presses on to its parts. onStart loads the balance, readies the parts that use it and decides
 * what stands in front; onUpdate then advances the fades, lets the shop catch up and reads the
 * back key. currentMenu ties these together, since backPressed uses it to choose which panel to
 * close. FreeCash writes it directly for its notice, while the panel methods here pass a code
 * along with each fade.
 */
#include "game/menu/m_manager.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/texture_widget.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/globals.hpp"
#include "game/save/save_game_manager.hpp"
#include "game/save/secure_save_game_manager.hpp"
#include "game/services/my_admob_manager.hpp"
#include "game/services/my_game_center_manager_global.hpp"
#include "game/services/my_video_ad_manager.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(MManager);

// Rows hold score multiplier, speed rating and price, with index 0 for car 1. Their order must
// stay in step with ownershipFlag and with the name keys in GarageShowroom. The array is a
// function static, built on the first call and kept, so callers may hold references to its
// entries.
const std::array<MManager::CarEntry, 5>& MManager::CARS() {
    // Car 3 is cheaper, slower and scores less than car 2: the buttons are not in price order.
    static const std::array<CarEntry, 5> cars{{
        {10, 95.f, 0},
        {20, 135.f, 20000},
        {15, 115.f, 10000},
        {25, 150.f, 35000},
        {30, 158.f, 50000},
    }};
    return cars;
}

namespace {

// Builds a JSON list with one picked value per car; picking the price gives 0, 20000, 10000,
// 35000, 50000.
Json listOf(auto pick) {
    Json a = Json::array();
    for (const auto& c : MManager::CARS()) a.push_back(pick(c));
    return a;
}

}  // namespace

// Each getter reads the table or the constant when it is asked, so a changed price or reward shows
// up here without a second copy to maintain.
DRAVIO_STATIC_FIELDS(MManager) {
    v.property("carPrices", PropertyField(
                                "list", [] { return listOf([](auto& c) { return c.price; }); }, nullptr))
        .unit("cash")
        .about("price of cars 1 to 5; car 1 is free");
    v.property("carScoreMultipliers",
               PropertyField(
                   "list", [] { return listOf([](auto& c) { return c.scoreMultiplier; }); }, nullptr))
        .unit("points")
        .about("points per close pass of cars 1 to 5");
    v.property("carSpeeds", PropertyField(
                                "list", [] { return listOf([](auto& c) { return c.carSpeed; }); }, nullptr))
        .unit("speed rating")
        .about("speed rating of cars 1 to 5");
    v.property("videoReward", PropertyField(
                                  "int", [] { return Json(MManager::VIDEO_REWARD); }, nullptr))
        .unit("cash")
        .about("paid for a watched video");
    v.property("rateReward", PropertyField(
                                 "int", [] { return Json(MManager::RATE_REWARD); }, nullptr))
        .unit("cash")
        .about("paid for rating the game, once per visit");
    v.property("congratsText", PropertyField(
                                   "string", [] { return Json(MManager::CONGRATS_TEXT); }, nullptr))
        .about("the reward notice's text before the amount");
}

// Maps a table index to the global flag that records the purchase. Index 0 has no flag because car
// 1 is always owned, so it gives nullptr just as an index outside the table does, and callers must
// test the result. The pointer leads to the global itself: writing through it changes ownership
// for the whole game.
bool* MManager::ownershipFlag(int index) {
    switch (index) {
        case 1: return &Globals::hasCar2;
        case 2: return &Globals::hasCar3;
        case 3: return &Globals::hasCar4;
        case 4: return &Globals::hasCar5;
        default: return nullptr;
    }
}

// Car 1 is settled before the flag lookup, which would otherwise report it as not owned. An index
// outside the table, such as 5, gives false.
bool MManager::ownsCar(int index) {
    if (index == 0) return true;
    const bool* flag = ownershipFlag(index);
    return flag && *flag;
}

// Members of shop, freeCash, promotions and links are bound here beside the menu's own. CarShop,
// FreeCash and LinkButtons are plain classes with no fields method, so a new reference in one of
// them needs a line here. All share one flat set of names, which must therefore stay distinct
// across the parts.
void MManager::fields(FieldVisitor& v) {
    v("totalCoinsLabelMenu", shop.totalCoinsLabelMenu).about("label showing the cash balance");
    v("carsDialog", carsDialog).about("car panel (five car buttons)");
    v("levelsDialog", levelsDialog).about("location panel (two location buttons)");
    v("freeCoinsDialog", freeCoinsDialog).about("free-cash panel: video and rate buttons");
    v("optionsDialog", optionsDialog).about("options: volumes, games-service sign-in and sign-out");
    v("confirmExitDialog", promotions.confirmExitDialog).about("quit dialog with yes, no and two promotion tiles");
    v("crossMainDialog", promotions.crossMainDialog).about("the main promotion popup");
    v("agreementPanel", agreementPanel).about("first-run panel: terms, privacy policy, agree");
    v("noVidDialog", freeCash.noVidDialog).about("notice that no video is available");
    v("congratsRewardDialog", freeCash.congratsRewardDialog).about("reward notice");
    v("label_congrats_text", freeCash.label_congrats_text).about("the reward notice's text");
    v("buyCar2Button", shop.buyCar2Button).about("price badge of car 2, shown while it is locked");
    v("buyCar3Button", shop.buyCar3Button).about("price badge of car 3, shown while it is locked");
    v("buyCar4Button", shop.buyCar4Button).about("price badge of car 4, shown while it is locked");
    v("buyCar5Button", shop.buyCar5Button).about("price badge of car 5, shown while it is locked");
    v("rateMeButton", freeCash.rateMeButton).about("the rate button; disabled after rating until the next visit");
    v("soundSlider", soundSlider).about("effects volume, 0..1");
    v("musicSlider", musicSlider).about("music volume, 0..1");
    v("crossAd", promotions.crossAd).about("picture of the main promotion popup");
    v("exitAd1", promotions.exitAd1).about("picture of the quit dialog's first tile");
    v("exitAd2", promotions.exitAd2).about("picture of the quit dialog's second tile");
    v("soundManager", soundManager).about("the SoundManager of the object \"SoundManager\"");
    // These codes are the cases in backPressed, and a new panel needs an entry in both places. Of
    // the range allowed here, -1, 6 and 8 have no case there, so the back key does nothing.
    v("currentMenu", currentMenu)
        .range(-1, 9)
        .about(
            "panel that has the back key: -1 fading, 0 main, 1 quit, 2 options, 3 locations, 4 cars, "
            "5 free cash, 7 reward notice, 9 promotion popup");
    v("termsButton", links.termsButton).about("opens the terms of service; hidden without an address");
    v("privacyButton", links.privacyButton).about("opens the privacy policy; hidden without an address");
    v("moreAppsButton", links.moreAppsButton).about("opens the maker's developer page; hidden without an address");
    v("exitTile1", promotions.exitTile1).about("the quit dialog's first promotion tile");
    v("exitTile2", promotions.exitTile2).about("the quit dialog's second promotion tile");
    v("mainScreen", mainScreen).about("the main screen's buttons; they fade out under the car and location panels");
    v("openOnCarPanel", openOnCarPanel).about("the menu opens with the car panel in front (\"carselect_new\")");
}

// Ties action names to methods of the menu and its parts. The names are plain text, so renaming a
// method does not rename its action, and anything that refers to the action by name depends on the
// text staying the same. Each lambda captures this and looks up its target only when it runs.
void MManager::actions(ActionBinder& a) {
    a("playPressed", [this] { playPressed(); });
    a("carClosePressed", [this] { carClosePressed(); });
    a("car1Pressed", [this] { shop.car1Pressed(); });
    a("car2Pressed", [this] { shop.car2Pressed(); });
    a("car3Pressed", [this] { shop.car3Pressed(); });
    a("car4Pressed", [this] { shop.car4Pressed(); });
    a("car5Pressed", [this] { shop.car5Pressed(); });
    a("levelClosePressed", [this] { levelClosePressed(); });
    a("level1Pressed", [this] { level1Pressed(); });
    a("level2Pressed", [this] { level2Pressed(); });
    a("freeCoinsPressed", [this] { freeCoinsPressed(); });
    a("freeCoinsClosePressed", [this] { freeCoinsClosePressed(); });
    a("watchVideoPressed", [this] { freeCash.watchVideoPressed(); });
    a("rateMePressed", [this] { freeCash.rateMePressed(); });
    a("noVidOkPressed", [this] { freeCash.noVidOkPressed(); });
    a("congratsRewardOkPressed", [this] { freeCash.congratsRewardOkPressed(); });
    a("optionsPressed", [this] { optionsPressed(); });
    a("optionsBackPressed", [this] { optionsBackPressed(); });
    a("soundSliderChanged", [this] { soundSliderChanged(); });
    a("musicSliderChanged", [this] { musicSliderChanged(); });
    a("googleSignInPressed", [this] { googleSignInPressed(); });
    a("googleSignOutPressed", [this] { googleSignOutPressed(); });
    a("scoresPressed", [this] { scoresPressed(); });
    a("trophiesPressed", [this] { trophiesPressed(); });
    a("moreAppsPressed", [this] { links.moreAppsPressed(); });
    a("termsOfServicePressed", [this] { links.termsOfServicePressed(); });
    a("privacyPolicyPressed", [this] { links.privacyPolicyPressed(); });
    a("AgreeStartPressed", [this] { AgreeStartPressed(); });
    a("exitPressed", [this] { promotions.exitPressed(); });
    a("exitNoPressed", [this] { promotions.exitNoPressed(); });
    a("exitYesPressed", [this] { promotions.exitYesPressed(); });
    a("exitCross1Pressed", [this] { promotions.exitCross1Pressed(); });
    a("exitCross2Pressed", [this] { promotions.exitCross2Pressed(); });
    a("CrossMainPressed", [this] { promotions.CrossMainPressed(); });
    a("CloseCrossMainPressed", [this] { promotions.CloseCrossMainPressed(); });
    a("OpenAdInspector", [this] { OpenAdInspector(); });
    a("backPressed", [this] { backPressed(); });
}

// ---------------------------------------------------------------- life

void MManager::onEnable() {
    // Guards against a second subscription, which would start the reward routine twice for one
    // video.
    if (subscribed_) return;
    videoToken_ = MyVideoAdManager::videoCompleted.subscribe([this] { DidCompleteRewardedVideoEvent(); });
    subscribed_ = true;
}

void MManager::onDisable() {
    if (!subscribed_) return;
    // The callback captures this, so a subscription left behind could outlive the menu and call
    // through a dangling pointer.
    MyVideoAdManager::videoCompleted.unsubscribe(videoToken_);
    subscribed_ = false;
}

void MManager::onStart() {
    // The saved balance must be in Globals before the shop is called below, or the label and
    // badges would be written from an old value.
    Globals::totalCoins = SecureSaveGameManager::getTotalCoins();
    // Without such an object the reference keeps what it held, which may be nothing; the slider
    // handlers test it for that reason.
    if (GameObject* sm = world().find("SoundManager")) soundManager.reset(sm->getComponent<SoundManager>());
    links.load();
    shop.showBalance();
    shop.refresh();
    freeCash.offerRating();

    // The promotion sequence starts here only when an agreement is already saved.
    // AgreeStartPressed saves one but does not start the sequence, so after a first run it is left
    // for the next start of the menu.
    if (SecureSaveGameManager::getAgreement()) {
        startRoutine(promotions.crossMainSequence());
    } else if (GameObject* p = agreementPanel.get()) {
        p->setActive(true);
    }
    // The sliders take the volumes now in force, so the options panel opens with its handles in
    // the right place.
    if (Slider* s = soundSlider.get()) s->setValue(SoundManager::soundVolume);
    if (Slider* s = musicSlider.get()) s->setValue(SoundManager::musicVolume);
    // Comes last, when the balance and price badges of the car panel are ready, and takes the same
    // path as a press on play.
    if (openOnCarPanel) playPressed();
}

void MManager::onUpdate() {
    // The fades go first and the back key last, so the key acts on the menu as this frame's fades
    // left it.
    fades.advance();
    shop.refreshIfChanged();
    if (Input::backKeyDown()) backPressed();
}

// Sends the back key to the same method that the front panel's own button calls, so both ways out
// have the same effects, such as saving the volumes. On the main screen it asks to quit, and with
// the quit dialog open it counts as no, so a second press is not taken as a confirmation.
void MManager::backPressed() {
    switch (currentMenu) {
        case 0: promotions.exitPressed(); break;
        case 1: promotions.exitNoPressed(); break;
        case 2: optionsBackPressed(); break;
        case 3: levelClosePressed(); break;
        case 4: carClosePressed(); break;
        case 5: freeCoinsClosePressed(); break;
        case 7: freeCash.congratsRewardOkPressed(); break;
        case 9: promotions.CloseCrossMainPressed(); break;
        default: break;  // fading, or a state without a back action
    }
}

// Pays nothing itself: FreeCash starts a routine on this menu that waits, shows the notice and
// adds the cash.
void MManager::DidCompleteRewardedVideoEvent() { freeCash.videoCompleted(); }

// ---------------------------------------------------------------- panels

void MManager::playPressed() { fades.fadeIn(carsDialog.get(), 4); }
// Opening a panel passes that panel's code and closing passes 0, the main screen. The codes must
// match the cases in backPressed: 4 for the cars, 5 for free cash, 2 for options. With a mismatch
// the back key would close the wrong panel.
void MManager::carClosePressed() { fades.fadeOut(carsDialog.get(), 0); }
// Leads to the main screen, not back to the car panel from which a car was picked.
void MManager::levelClosePressed() { fades.fadeOut(levelsDialog.get(), 0); }
void MManager::freeCoinsPressed() { fades.fadeIn(freeCoinsDialog.get(), 5); }
void MManager::freeCoinsClosePressed() { fades.fadeOut(freeCoinsDialog.get(), 0); }
void MManager::optionsPressed() { fades.fadeIn(optionsDialog.get(), 2); }

// The volumes are stored here, on leaving, and not at each movement of a slider. The values come
// from SoundManager, so what is saved is what is in force even if a slider is unset.
void MManager::optionsBackPressed() {
    fades.fadeOut(optionsDialog.get(), 0);
    SaveGameManager::saveSoundVolume(SoundManager::soundVolume);
    SaveGameManager::saveMusicVolume(SoundManager::musicVolume);
}

// Applies the new volume at once but does not store it; that waits for optionsBackPressed. Without
// a SoundManager or a slider nothing happens.
void MManager::soundSliderChanged() {
    if (SoundManager* sm = soundManager.get(); sm && soundSlider) sm->setSoundVolume(soundSlider->value());
}

void MManager::musicSliderChanged() {
    if (SoundManager* sm = soundManager.get(); sm && musicSlider) sm->setMusicVolume(musicSlider->value());
}

// The level and the next scene go into statics before the load, because they have to outlast this
// menu. The scene loaded here is "menu_loader"; "game" is only named in menuToLoad.
void MManager::level1Pressed() {
    GameStateManager::menuToLoad = "game";
    GameStateManager::selectedLevel = Level::SUBURB;
    world().loadScene("menu_loader");
}

void MManager::level2Pressed() {
    GameStateManager::menuToLoad = "game";
    GameStateManager::selectedLevel = Level::DESERT;
    world().loadScene("menu_loader");
}

// The saved agreement is what onStart tests, so the panel stays away from the next start of the
// menu on.
void MManager::AgreeStartPressed() {
    SecureSaveGameManager::saveAgreement(true);
    if (GameObject* p = agreementPanel.get()) p->setActive(false);
}

// ---------------------------------------------------------------- games service

void MManager::googleSignInPressed() { MyGameCenterManagerGlobal::Authenticate(); }

// Signing out acts on the current session; the saved false records the choice beyond it.
void MManager::googleSignOutPressed() {
    MyGameCenterManagerGlobal::SignOut();
    SecureSaveGameManager::saveWillAuthGoogle(false);
}

// When signed out, a press only starts the sign-in. The leaderboard does not follow by itself from
// here, so the player presses again once signed in.
void MManager::scoresPressed() {
    if (MyGameCenterManagerGlobal::IsSignedIn())
        MyGameCenterManagerGlobal::showLeaderBoard();
    else
        MyGameCenterManagerGlobal::Authenticate();
}

// Follows the same rule as scoresPressed: sign in first, then press again for the achievements.
void MManager::trophiesPressed() {
    if (MyGameCenterManagerGlobal::IsSignedIn())
        MyGameCenterManagerGlobal::showAchievements();
    else
        MyGameCenterManagerGlobal::Authenticate();
}

void MManager::OpenAdInspector() { MyAdmobManager::OpenAdInspector(); }

}  // namespace dravio
