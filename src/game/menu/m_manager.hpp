#pragma once
// MManager — the controller of the main menu ("menu", and "carselect_new", the same menu opening
// straight on the car panel). From it the player picks one of five cars, buying the locked ones
// with cash, picks one of two locations (which starts a run), earns free cash with a rewarded
// video or by rating the game, sets the volumes, signs in to the games service, follows the
// promotion tiles and quits.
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
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "game/menu/menu_promotions.hpp"
#include "platform/settings/link_addresses.hpp"

namespace dravio {

class Button;
class Label;
class Slider;
class SoundManager;
class TextureWidget;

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

    // ---- scene objects ----
    CompRef<Label> totalCoinsLabelMenu;  // the cash balance
    ObjRef carsDialog;                   // fading panels
    ObjRef levelsDialog;
    ObjRef freeCoinsDialog;
    ObjRef optionsDialog;
    ObjRef confirmExitDialog;
    ObjRef crossMainDialog;
    ObjRef agreementPanel;               // first-run panel: terms, privacy, agree
    ObjRef noVidDialog;                  // no video available, with OK
    ObjRef congratsRewardDialog;         // the reward notice
    CompRef<Label> label_congrats_text;  // its text
    ObjRef buyCar2Button;                // price badges over the locked cars
    ObjRef buyCar3Button;
    ObjRef buyCar4Button;
    ObjRef buyCar5Button;
    CompRef<Button> rateMeButton;
    CompRef<Slider> soundSlider;
    CompRef<Slider> musicSlider;
    CompRef<TextureWidget> crossAd;  // picture of the main popup
    CompRef<TextureWidget> exitAd1;  // pictures of the quit dialog's tiles
    CompRef<TextureWidget> exitAd2;
    CompRef<SoundManager> soundManager;  // found at the menu's start: the object "SoundManager"
    int currentMenu = 0;

    // Buttons that open an address, hidden when their address is empty.
    ObjRef termsButton;
    ObjRef privacyButton;
    ObjRef moreAppsButton;
    ObjRef exitTile1;  // the quit dialog's tiles (the objects carrying exitAd1/2)
    ObjRef exitTile2;
    // The main screen's buttons; they give way while the car or the location panel is in front.
    ObjRef mainScreen;
    // "carselect_new": the menu opens with the car panel in front.
    bool openOnCarPanel = false;

    void fields(FieldVisitor& v) override;
    void actions(ActionBinder& a) override;
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

    // ---- handlers bound to the scene's buttons and sliders ----
    void playPressed();
    void carClosePressed();
    void car1Pressed() { carPressed(0); }
    void car2Pressed() { carPressed(1); }
    void car3Pressed() { carPressed(2); }
    void car4Pressed() { carPressed(3); }
    void car5Pressed() { carPressed(4); }
    void levelClosePressed();
    void level1Pressed();
    void level2Pressed();
    void freeCoinsPressed();
    void freeCoinsClosePressed();
    void watchVideoPressed();
    void rateMePressed();
    void noVidOkPressed();
    void congratsRewardOkPressed();
    void optionsPressed();
    void optionsBackPressed();
    void soundSliderChanged();
    void musicSliderChanged();
    void googleSignInPressed();
    void googleSignOutPressed();
    void scoresPressed();
    void trophiesPressed();
    void moreAppsPressed();
    void termsOfServicePressed();
    void privacyPolicyPressed();
    void AgreeStartPressed();
    void exitPressed();
    void exitNoPressed();
    void exitYesPressed();
    void exitCross1Pressed();
    void exitCross2Pressed();
    void CrossMainPressed();
    void CloseCrossMainPressed();
    void OpenAdInspector();

    // The video service reports a watched video (subscribed while the menu is enabled).
    void DidCompleteRewardedVideoEvent();
    // The back key, through the state table.
    void backPressed();

    // Picks car `index` (0..4) when owned, else tries to buy it.
    void carPressed(int index);
    // Writes the cash label and shows each price badge exactly while its car is locked.
    void refresh();
    // The panel fades; a new fade of a panel replaces the one it had running.
    void fadeIn(GameObject* panel, int targetState);
    void fadeOut(GameObject* panel, int targetState);
    bool fading() const { return !fades_.empty(); }
    const platform::LinkAddresses& addresses() const { return addresses_; }
    // The store page of the maker's other game n (0..2) that a promotion falls back on; empty
    // when none is set.
    static const std::string& fallbackGame(int n);

private:
    struct Fade {
        ObjRef panel;
        bool in;
        int target;
    };
    void buyCar(int index);
    void pickCar(int index);
    void showRewardNotice(int amount);
    void addCash(int amount);
    void applyAddresses();
    void coverMainScreen();
    ObjRef* badge(int index);
    Routine videoReward();
    Routine rateReward();
    Routine crossMainSequence();

    std::vector<Fade> fades_;
    std::vector<MenuPromo> exitList_;  // the quit dialog's tiles as last asked for
    platform::LinkAddresses addresses_;
    Event<>::Token videoToken_ = 0;
    bool subscribed_ = false;
    int shownCoins_ = -1;  // the balance and ownership the label and badges were last written for
    int shownOwnership_ = -1;
};

}  // namespace dravio
