#pragma once
// MManager — the controller of the main menu ("menu", and "carselect_new", the same menu opening
// straight on the car panel). From it the player picks one of five cars, buying the locked ones
// with cash, picks one of two locations (which starts a run), earns free cash with a rewarded
// video or by rating the game, sets the volumes, signs in to the games service, follows the
// promotion tiles and quits. Its parts do the panels' fades, the car panel with the cash label,
// the free cash, the buttons that open an address, and the promotion popup with the quit dialog.
//
// The menu keeps nothing between visits: cash and cars live in the protected store and in
// Globals, the choice of car and location goes to the run through GameStateManager.
//
// Panels open and close with fades of their alpha (2 per scaled second, so 0.5 s from end to
// end); while one runs `currentMenu` is -1 and the back key does nothing. `currentMenu` tells
// which panel has the back key:
//
//   -1 fading   0 main screen   1 quit dialog   2 options   3 locations   4 cars
//    5 free cash   7 reward notice   9 main promotion popup
#include <array>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "game/menu/car_shop.hpp"
#include "game/menu/free_cash.hpp"
#include "game/menu/link_buttons.hpp"
#include "game/menu/menu_fades.hpp"
#include "game/menu/promotion_screens.hpp"

namespace dravio {

class Slider;
class SoundManager;

class MManager : public Component {
    DRAVIO_COMPONENT(MManager)
public:
    // ---- the menu's rules ----
    static constexpr float FADE_SPEED = 2.f;           // alpha per scaled second of a panel fade
    static constexpr int VIDEO_REWARD = 500;           // cash for a watched video
    static constexpr int RATE_REWARD = 2500;           // cash for rating the game, once per visit
    static constexpr float VIDEO_NOTICE_DELAY = 0.2f;  // scaled seconds from the video to its notice
    static constexpr float RATE_NOTICE_DELAY = 0.8f;   // scaled seconds from the store page to the notice
    static constexpr float CROSS_WAIT = 0.5f;          // scaled seconds per wait for the promotion list
    // The reward notice: this text followed by the amount.
    static constexpr const char* CONGRATS_TEXT = "CONGRATS!    YOU  HAVE  WON  ";

    // The five cars, button 1 to 5 (index 0 to 4 in Globals.selectedCar).
    struct CarEntry {
        int scoreMultiplier;  // points per close pass
        float carSpeed;       // speed rating
        int price;            // cash; 0 for the free first car
    };
    static const std::array<CarEntry, 5>& CARS();
    // Whether car `index` (0..4) is owned: the first always, the others by their Globals flag.
    static bool ownsCar(int index);

    // The Globals flag of car `index` (1..4); null for the free first car.
    static bool* ownershipFlag(int index);

    // ---- scene objects ----
    ObjRef carsDialog;  // fading panels
    ObjRef levelsDialog;
    ObjRef freeCoinsDialog;
    ObjRef optionsDialog;
    ObjRef agreementPanel;  // first-run panel: terms, privacy, agree
    CompRef<Slider> soundSlider;
    CompRef<Slider> musicSlider;
    CompRef<SoundManager> soundManager;  // found at the menu's start: the object "SoundManager"
    int currentMenu = 0;
    // The main screen's buttons; they give way while the car or the location panel is in front.
    ObjRef mainScreen;
    // "carselect_new": the menu opens with the car panel in front.
    bool openOnCarPanel = false;

    // ---- parts ----
    MenuFades fades{*this};
    CarShop shop{*this};
    FreeCash freeCash{*this};
    LinkButtons links;
    PromotionScreens promotions{*this};

    void fields(FieldVisitor& v) override;
    void actions(ActionBinder& a) override;
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

    // ---- the panels ----
    void playPressed();
    void carClosePressed();
    void levelClosePressed();
    void level1Pressed();
    void level2Pressed();
    void freeCoinsPressed();
    void freeCoinsClosePressed();
    void optionsPressed();
    void optionsBackPressed();
    void soundSliderChanged();
    void musicSliderChanged();
    void AgreeStartPressed();

    // ---- the games service ----
    void googleSignInPressed();
    void googleSignOutPressed();
    void scoresPressed();
    void trophiesPressed();
    void OpenAdInspector();

    // The video service reports a watched video (subscribed while the menu is enabled).
    void DidCompleteRewardedVideoEvent();
    // The back key, through the state table.
    void backPressed();

private:
    Event<>::Token videoToken_ = 0;
    bool subscribed_ = false;
};

}  // namespace dravio
