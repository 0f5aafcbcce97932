#include "game/menu/m_manager.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/texture_widget.hpp"
#include "engine/ui/widget.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/globals.hpp"
#include "game/menu/cash_counter.hpp"
#include "game/menu/menu_links.hpp"
#include "game/save/save_game_manager.hpp"
#include "game/save/save_helper.hpp"
#include "game/save/secure_save_game_manager.hpp"
#include "game/services/general_utils.hpp"
#include "game/services/my_admob_manager.hpp"
#include "game/services/my_game_center_manager_global.hpp"
#include "game/services/my_video_ad_manager.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(MManager);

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

bool* ownershipFlag(int index) {
    switch (index) {
        case 1: return &Globals::hasCar2;
        case 2: return &Globals::hasCar3;
        case 3: return &Globals::hasCar4;
        case 4: return &Globals::hasCar5;
        default: return nullptr;
    }
}

// Stores the ownership flag of car `index` in memory; the caller writes the store to disk.
void storeOwnership(int index) {
    switch (index) {
        case 1: SecureSaveGameManager::saveHasCar2(true, false); break;
        case 2: SecureSaveGameManager::saveHasCar3(true, false); break;
        case 3: SecureSaveGameManager::saveHasCar4(true, false); break;
        case 4: SecureSaveGameManager::saveHasCar5(true, false); break;
        default: break;
    }
}

Json listOf(auto pick) {
    Json a = Json::array();
    for (const auto& c : MManager::CARS()) a.push_back(pick(c));
    return a;
}

}  // namespace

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

bool MManager::ownsCar(int index) {
    if (index == 0) return true;
    const bool* flag = ownershipFlag(index);
    return flag && *flag;
}

void MManager::fields(FieldVisitor& v) {
    v("totalCoinsLabelMenu", totalCoinsLabelMenu).about("label showing the cash balance");
    v("carsDialog", carsDialog).about("car panel (five car buttons)");
    v("levelsDialog", levelsDialog).about("location panel (two location buttons)");
    v("freeCoinsDialog", freeCoinsDialog).about("free-cash panel: video and rate buttons");
    v("optionsDialog", optionsDialog).about("options: volumes, games-service sign-in and sign-out");
    v("confirmExitDialog", confirmExitDialog).about("quit dialog with yes, no and two promotion tiles");
    v("crossMainDialog", crossMainDialog).about("the main promotion popup");
    v("agreementPanel", agreementPanel).about("first-run panel: terms, privacy policy, agree");
    v("noVidDialog", noVidDialog).about("notice that no video is available");
    v("congratsRewardDialog", congratsRewardDialog).about("reward notice");
    v("label_congrats_text", label_congrats_text).about("the reward notice's text");
    v("buyCar2Button", buyCar2Button).about("price badge of car 2, shown while it is locked");
    v("buyCar3Button", buyCar3Button).about("price badge of car 3, shown while it is locked");
    v("buyCar4Button", buyCar4Button).about("price badge of car 4, shown while it is locked");
    v("buyCar5Button", buyCar5Button).about("price badge of car 5, shown while it is locked");
    v("rateMeButton", rateMeButton).about("the rate button; disabled after rating until the next visit");
    v("soundSlider", soundSlider).about("effects volume, 0..1");
    v("musicSlider", musicSlider).about("music volume, 0..1");
    v("crossAd", crossAd).about("picture of the main promotion popup");
    v("exitAd1", exitAd1).about("picture of the quit dialog's first tile");
    v("exitAd2", exitAd2).about("picture of the quit dialog's second tile");
    v("soundManager", soundManager).about("the SoundManager of the object \"SoundManager\"");
    v("currentMenu", currentMenu)
        .range(-1, 9)
        .about(
            "panel that has the back key: -1 fading, 0 main, 1 quit, 2 options, 3 locations, 4 cars, "
            "5 free cash, 7 reward notice, 9 promotion popup");
    v("termsButton", termsButton).about("opens the terms of service; hidden without an address");
    v("privacyButton", privacyButton).about("opens the privacy policy; hidden without an address");
    v("moreAppsButton", moreAppsButton).about("opens the maker's developer page; hidden without an address");
    v("exitTile1", exitTile1).about("the quit dialog's first promotion tile");
    v("exitTile2", exitTile2).about("the quit dialog's second promotion tile");
    v("mainScreen", mainScreen).about("the main screen's buttons; they fade out under the car and location panels");
    v("openOnCarPanel", openOnCarPanel).about("the menu opens with the car panel in front (\"carselect_new\")");
}

void MManager::actions(ActionBinder& a) {
    a("playPressed", [this] { playPressed(); });
    a("carClosePressed", [this] { carClosePressed(); });
    a("car1Pressed", [this] { car1Pressed(); });
    a("car2Pressed", [this] { car2Pressed(); });
    a("car3Pressed", [this] { car3Pressed(); });
    a("car4Pressed", [this] { car4Pressed(); });
    a("car5Pressed", [this] { car5Pressed(); });
    a("levelClosePressed", [this] { levelClosePressed(); });
    a("level1Pressed", [this] { level1Pressed(); });
    a("level2Pressed", [this] { level2Pressed(); });
    a("freeCoinsPressed", [this] { freeCoinsPressed(); });
    a("freeCoinsClosePressed", [this] { freeCoinsClosePressed(); });
    a("watchVideoPressed", [this] { watchVideoPressed(); });
    a("rateMePressed", [this] { rateMePressed(); });
    a("noVidOkPressed", [this] { noVidOkPressed(); });
    a("congratsRewardOkPressed", [this] { congratsRewardOkPressed(); });
    a("optionsPressed", [this] { optionsPressed(); });
    a("optionsBackPressed", [this] { optionsBackPressed(); });
    a("soundSliderChanged", [this] { soundSliderChanged(); });
    a("musicSliderChanged", [this] { musicSliderChanged(); });
    a("googleSignInPressed", [this] { googleSignInPressed(); });
    a("googleSignOutPressed", [this] { googleSignOutPressed(); });
    a("scoresPressed", [this] { scoresPressed(); });
    a("trophiesPressed", [this] { trophiesPressed(); });
    a("moreAppsPressed", [this] { moreAppsPressed(); });
    a("termsOfServicePressed", [this] { termsOfServicePressed(); });
    a("privacyPolicyPressed", [this] { privacyPolicyPressed(); });
    a("AgreeStartPressed", [this] { AgreeStartPressed(); });
    a("exitPressed", [this] { exitPressed(); });
    a("exitNoPressed", [this] { exitNoPressed(); });
    a("exitYesPressed", [this] { exitYesPressed(); });
    a("exitCross1Pressed", [this] { exitCross1Pressed(); });
    a("exitCross2Pressed", [this] { exitCross2Pressed(); });
    a("CrossMainPressed", [this] { CrossMainPressed(); });
    a("CloseCrossMainPressed", [this] { CloseCrossMainPressed(); });
    a("OpenAdInspector", [this] { OpenAdInspector(); });
    a("backPressed", [this] { backPressed(); });
}

// ---------------------------------------------------------------- life

void MManager::onEnable() {
    if (subscribed_) return;
    videoToken_ = MyVideoAdManager::videoCompleted.subscribe([this] { DidCompleteRewardedVideoEvent(); });
    subscribed_ = true;
}

void MManager::onDisable() {
    if (!subscribed_) return;
    MyVideoAdManager::videoCompleted.unsubscribe(videoToken_);
    subscribed_ = false;
}

void MManager::onStart() {
    Globals::totalCoins = SecureSaveGameManager::getTotalCoins();
    if (GameObject* sm = world().find("SoundManager")) soundManager.reset(sm->getComponent<SoundManager>());
    if (Engine::exists() && !Engine::get().dataDir().empty())
        addresses_ = platform::LinkAddresses::load(Engine::get().dataDir());
    applyAddresses();
    if (auto* c = totalCoinsLabelMenu ? totalCoinsLabelMenu->gameObject().getComponent<CashCounter>() : nullptr)
        c->setTarget(Globals::totalCoins, false);
    refresh();
    if (Button* rate = rateMeButton.get()) rate->setIsEnabled(true);

    if (SecureSaveGameManager::getAgreement()) {
        startRoutine(crossMainSequence());
    } else if (GameObject* p = agreementPanel.get()) {
        p->setActive(true);
    }
    if (Slider* s = soundSlider.get()) s->setValue(SoundManager::soundVolume);
    if (Slider* s = musicSlider.get()) s->setValue(SoundManager::musicVolume);
    if (openOnCarPanel) playPressed();
}

void MManager::onUpdate() {
    // The fades advance once a frame with the scaled frame time.
    const float step = FADE_SPEED * Time::deltaTime();
    for (size_t i = 0; i < fades_.size();) {
        Fade& f = fades_[i];
        GameObject* go = f.panel.get();
        Widget* w = go ? go->getComponent<Widget>() : nullptr;
        bool done = !w;
        if (w && f.in) {
            if (w->alpha < 1.f) w->alpha = std::min(1.f, w->alpha + step);
            done = w->alpha >= 1.f;
        } else if (w) {
            if (w->alpha > 0.f) w->alpha = std::max(0.f, w->alpha - step);
            done = w->alpha <= 0.f;
            if (done) go->setActive(false);
        }
        if (done) {
            currentMenu = f.target;
            fades_.erase(fades_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    coverMainScreen();
    // Cash or cars changed by someone else (a script, a reward arriving late) show at once.
    const int ownership = (Globals::hasCar2 ? 1 : 0) | (Globals::hasCar3 ? 2 : 0) | (Globals::hasCar4 ? 4 : 0) |
                          (Globals::hasCar5 ? 8 : 0);
    if (shownCoins_ != Globals::totalCoins || shownOwnership_ != ownership) refresh();
    if (Input::backKeyDown()) backPressed();
}

void MManager::coverMainScreen() {
    GameObject* main = mainScreen.get();
    Widget* w = main ? main->getComponent<Widget>() : nullptr;
    if (!w) return;
    float cover = 0.f;
    for (GameObject* p : {carsDialog.get(), levelsDialog.get()})
        if (Widget* pw = p && p->activeSelf() ? p->getComponent<Widget>() : nullptr) cover = std::max(cover, pw->alpha);
    w->alpha = 1.f - cover;
    const bool shown = cover < 0.999f;
    if (main->activeSelf() != shown) main->setActive(shown);
}

void MManager::backPressed() {
    switch (currentMenu) {
        case 0: exitPressed(); break;
        case 1: exitNoPressed(); break;
        case 2: optionsBackPressed(); break;
        case 3: levelClosePressed(); break;
        case 4: carClosePressed(); break;
        case 5: freeCoinsClosePressed(); break;
        case 7: congratsRewardOkPressed(); break;
        case 9: CloseCrossMainPressed(); break;
        default: break;  // fading, or a state without a back action
    }
}

// ---------------------------------------------------------------- fades

void MManager::fadeIn(GameObject* panel, int targetState) {
    currentMenu = -1;
    if (!panel) {
        log::warn("MManager: a panel to open is missing from the scene");
        currentMenu = targetState;
        return;
    }
    std::erase_if(fades_, [&](const Fade& f) { return f.panel.get() == panel; });
    panel->setActive(true);
    fades_.push_back({ObjRef(panel), true, targetState});
}

void MManager::fadeOut(GameObject* panel, int targetState) {
    currentMenu = -1;
    if (!panel) {
        currentMenu = targetState;
        return;
    }
    std::erase_if(fades_, [&](const Fade& f) { return f.panel.get() == panel; });
    fades_.push_back({ObjRef(panel), false, targetState});
}

// ---------------------------------------------------------------- panels

void MManager::playPressed() { fadeIn(carsDialog.get(), 4); }
void MManager::carClosePressed() { fadeOut(carsDialog.get(), 0); }
void MManager::levelClosePressed() { fadeOut(levelsDialog.get(), 0); }
void MManager::freeCoinsPressed() { fadeIn(freeCoinsDialog.get(), 5); }
void MManager::freeCoinsClosePressed() { fadeOut(freeCoinsDialog.get(), 0); }
void MManager::optionsPressed() { fadeIn(optionsDialog.get(), 2); }

void MManager::optionsBackPressed() {
    fadeOut(optionsDialog.get(), 0);
    SaveGameManager::saveSoundVolume(SoundManager::soundVolume);
    SaveGameManager::saveMusicVolume(SoundManager::musicVolume);
}

void MManager::soundSliderChanged() {
    if (SoundManager* sm = soundManager.get(); sm && soundSlider) sm->setSoundVolume(soundSlider->value());
}

void MManager::musicSliderChanged() {
    if (SoundManager* sm = soundManager.get(); sm && musicSlider) sm->setMusicVolume(musicSlider->value());
}

// ---------------------------------------------------------------- cars and locations

ObjRef* MManager::badge(int index) {
    switch (index) {
        case 1: return &buyCar2Button;
        case 2: return &buyCar3Button;
        case 3: return &buyCar4Button;
        case 4: return &buyCar5Button;
        default: return nullptr;
    }
}

void MManager::carPressed(int index) {
    if (index < 0 || index >= static_cast<int>(CARS().size())) return;
    if (ownsCar(index))
        pickCar(index);
    else
        buyCar(index);
}

void MManager::pickCar(int index) {
    const CarEntry& c = CARS()[static_cast<size_t>(index)];
    GameStateManager::scoreMultiplier = c.scoreMultiplier;
    GameStateManager::carSpeed = c.carSpeed;
    Globals::selectedCar = index;
    fadeIn(levelsDialog.get(), 3);
    fadeOut(carsDialog.get(), 3);
}

void MManager::buyCar(int index) {
    const int price = CARS()[static_cast<size_t>(index)].price;
    if (Globals::totalCoins < price) return;  // too little cash: nothing bought, nothing taken
    *ownershipFlag(index) = true;
    if (ObjRef* b = badge(index); b && b->get()) (*b)->setActive(false);
    Globals::addCoins(-price);
    // The flag and the new balance reach the disk in one write: a game killed during a purchase
    // keeps either the whole purchase or none of it, never the car without its price paid.
    storeOwnership(index);
    SecureSaveGameManager::saveTotalCoins(Globals::totalCoins, false);
    SaveHelper::WriteToDisc();
    refresh();
}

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

void MManager::refresh() {
    shownCoins_ = Globals::totalCoins;
    shownOwnership_ = (Globals::hasCar2 ? 1 : 0) | (Globals::hasCar3 ? 2 : 0) | (Globals::hasCar4 ? 4 : 0) |
                      (Globals::hasCar5 ? 8 : 0);
    if (Label* l = totalCoinsLabelMenu.get()) {
        if (auto* c = l->gameObject().getComponent<CashCounter>())
            c->setTarget(Globals::totalCoins);
        else
            l->setText(std::to_string(Globals::totalCoins));
    }
    for (int i = 1; i <= 4; ++i)
        if (GameObject* b = badge(i)->get()) b->setActive(!ownsCar(i));
}

// ---------------------------------------------------------------- free cash

void MManager::watchVideoPressed() {
    if (!MyVideoAdManager::IsVideoAvailable()) {
        if (GameObject* n = noVidDialog.get()) n->setActive(true);
        return;
    }
    MyVideoAdManager::DisplayVideo();
}

void MManager::DidCompleteRewardedVideoEvent() { startRoutine(videoReward()); }

Routine MManager::videoReward() {
    co_await WaitSeconds(VIDEO_NOTICE_DELAY);
    showRewardNotice(VIDEO_REWARD);
    addCash(VIDEO_REWARD);
}

void MManager::rateMePressed() {
    // A press while the button is disabled (a script, a second finger) pays nothing more.
    if (Button* b = rateMeButton.get(); b && !b->isEnabled) return;
    startRoutine(rateReward());
}

Routine MManager::rateReward() {
    if (Button* b = rateMeButton.get()) b->setIsEnabled(false);
    addCash(RATE_REWARD);
    SecureSaveGameManager::saveRatedApp(true);
    // With no store page set this opens nothing: the reward is paid all the same.
    MenuLinks::open(GeneralUtils::appPage, "this game's store page");
    co_await WaitSeconds(RATE_NOTICE_DELAY);
    showRewardNotice(RATE_REWARD);
}

void MManager::addCash(int amount) {
    Globals::addCoins(amount);
    SecureSaveGameManager::saveTotalCoins(Globals::totalCoins, true);
    refresh();
}

void MManager::showRewardNotice(int amount) {
    if (Label* l = label_congrats_text.get()) l->setText(std::string(CONGRATS_TEXT) + std::to_string(amount));
    if (GameObject* d = congratsRewardDialog.get()) d->setActive(true);
    currentMenu = 7;
}

void MManager::noVidOkPressed() {
    if (GameObject* n = noVidDialog.get()) n->setActive(false);
}

void MManager::congratsRewardOkPressed() {
    if (GameObject* d = congratsRewardDialog.get()) d->setActive(false);
    currentMenu = 5;
}

// ---------------------------------------------------------------- games service and pages

void MManager::googleSignInPressed() { MyGameCenterManagerGlobal::Authenticate(); }

void MManager::googleSignOutPressed() {
    MyGameCenterManagerGlobal::SignOut();
    SecureSaveGameManager::saveWillAuthGoogle(false);
}

void MManager::scoresPressed() {
    if (MyGameCenterManagerGlobal::IsSignedIn())
        MyGameCenterManagerGlobal::showLeaderBoard();
    else
        MyGameCenterManagerGlobal::Authenticate();
}

void MManager::trophiesPressed() {
    if (MyGameCenterManagerGlobal::IsSignedIn())
        MyGameCenterManagerGlobal::showAchievements();
    else
        MyGameCenterManagerGlobal::Authenticate();
}

void MManager::moreAppsPressed() { MenuLinks::open(GeneralUtils::moreAppsPage, "the developer page"); }
void MManager::termsOfServicePressed() { MenuLinks::open(addresses_.termsOfService, "the terms of service"); }
void MManager::privacyPolicyPressed() { MenuLinks::open(addresses_.privacyPolicy, "the privacy policy"); }
void MManager::OpenAdInspector() { MyAdmobManager::OpenAdInspector(); }

void MManager::AgreeStartPressed() {
    SecureSaveGameManager::saveAgreement(true);
    if (GameObject* p = agreementPanel.get()) p->setActive(false);
}

const std::string& MManager::fallbackGame(int n) {
    // The promotion popup falls back on the first of the maker's other games, the quit
    // dialog's tiles on the second and the third.
    static const std::string none;
    const std::string& page = GeneralUtils::otherGamePages[static_cast<size_t>(n)];
    return platform::LinkAddresses::acceptable(page) ? page : none;
}

void MManager::applyAddresses() {
    if (GameObject* b = termsButton.get()) b->setActive(!addresses_.termsOfService.empty());
    if (GameObject* b = privacyButton.get()) b->setActive(!addresses_.privacyPolicy.empty());
    if (GameObject* b = moreAppsButton.get())
        b->setActive(platform::LinkAddresses::acceptable(GeneralUtils::moreAppsPage));
}

// ---------------------------------------------------------------- quit dialog

void MManager::exitPressed() {
    exitList_ = MenuPromotions::current().exitTiles();
    if (!exitList_.empty() && exitList_[0].texture && exitAd1) exitAd1->setImage(exitList_[0].texture);
    if (exitList_.size() >= 2 && exitList_[1].texture && exitAd2) exitAd2->setImage(exitList_[1].texture);
    // A tile with neither an entry nor a fallback page leads nowhere: it is not shown.
    if (GameObject* t = exitTile1.get()) t->setActive(!exitList_.empty() || !fallbackGame(1).empty());
    if (GameObject* t = exitTile2.get()) t->setActive(exitList_.size() >= 2 || !fallbackGame(2).empty());
    fadeIn(confirmExitDialog.get(), 1);
}

void MManager::exitNoPressed() { fadeOut(confirmExitDialog.get(), 0); }

void MManager::exitYesPressed() {
    log::info("menu: quitting");
    if (Engine::exists()) Engine::get().requestQuit(0);
}

void MManager::exitCross1Pressed() {
    if (!exitList_.empty())
        MenuLinks::openPromotion(exitList_[0].link, "a promoted game");
    else
        MenuLinks::open(fallbackGame(1), "another of the maker's games");
}

void MManager::exitCross2Pressed() {
    if (exitList_.size() >= 2)
        MenuLinks::openPromotion(exitList_[1].link, "a promoted game");
    else
        MenuLinks::open(fallbackGame(2), "another of the maker's games");
}

// ---------------------------------------------------------------- main promotion popup

Routine MManager::crossMainSequence() {
    MenuPromotions& promos = MenuPromotions::current();
    if (!promos.ready()) co_await WaitSeconds(CROSS_WAIT);
    if (!promos.ready()) co_await WaitSeconds(CROSS_WAIT);
    std::optional<MenuPromo> popup = MenuPromotions::current().takeMainPopup();
    if (!popup) co_return;
    if (TextureWidget* t = crossAd.get(); t && popup->texture) t->setImage(popup->texture);
    fadeIn(crossMainDialog.get(), 9);
}

void MManager::CrossMainPressed() {
    const std::string link = MenuPromotions::current().mainLink();
    if (!link.empty())
        MenuLinks::openPromotion(link, "the promoted game");
    else
        MenuLinks::open(fallbackGame(0), "another of the maker's games");
}

void MManager::CloseCrossMainPressed() {
    std::erase_if(fades_, [&](const Fade& f) { return f.panel.get() == crossMainDialog.get(); });
    if (GameObject* d = crossMainDialog.get()) d->setActive(false);
    currentMenu = 0;
}

}  // namespace dravio
